#pragma once
// What the content folder holds, by name: scenes ("MainScene" is scenes/MainScene.scene.json),
// prefabs by path ("effects/spark" is prefabs/effects/spark.prefab.json), assets by path
// without extension ("audio/win" is assets/audio/win.wav) and settings.json.
//
// A name never becomes a path: every lookup is in the index made by `scan`, and a name that
// is not a plain name is refused before any lookup. A scene name is one part; prefab and asset
// names are parts joined by "/". A part is not empty, not "." or "..", and holds no "\" or NUL;
// a name never starts with "/". Names are case-sensitive. Immutable once made, so it may be
// shared between threads.
//
// A scan lists scenes directly in scenes/, prefabs and assets anywhere below prefabs/ and
// assets/. It ignores files that fit no pattern, hidden files and folders (names starting with
// "."). A symbolic link is followed only to a regular file inside the root (never to a folder),
// so nothing outside the root is ever reached through it. What the scan skipped where a file
// may be (a link it does not follow, a fifo, socket or device, a folder named like a scene or
// prefab file) is kept as a warning each, in `skipped()`.
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/problem.h"

namespace engine {
class TypeDesc;
}

namespace engine::content {

class ContentIndex {
public:
    enum class Kind { Scene, Prefab, Asset };
    struct Entry {
        std::string name;  // "effects/spark"
        // Relative to the root, for messages: "prefabs/effects/spark.prefab.json".
        std::string file;
        std::filesystem::path path;  // the file on disk
    };

    // Scans `root`. Throws ContentError (file = the root as given) when it is not a readable
    // folder, and (file = the folder, relative to the root) when a folder below it cannot be
    // read. Files that fit no pattern are ignored; two assets with one name (a.wav, a.ogg)
    // keep the first in name order.
    static ContentIndex scan(const std::filesystem::path& root);
    // An index of nothing, for tests that add entries themselves.
    ContentIndex() = default;

    const std::filesystem::path& root() const { return root_; }
    // The entry, or null. `whyNot` (when given) gets the reason for a null:
    // "'../x' is not a scene name" or "there is no scene 'Menu2'".
    const Entry* find(Kind kind, std::string_view name, std::string* whyNot = nullptr) const;
    const Entry* scene(std::string_view name, std::string* whyNot = nullptr) const {
        return find(Kind::Scene, name, whyNot);
    }
    const Entry* prefab(std::string_view name, std::string* whyNot = nullptr) const {
        return find(Kind::Prefab, name, whyNot);
    }
    const Entry* asset(std::string_view name, std::string* whyNot = nullptr) const {
        return find(Kind::Asset, name, whyNot);
    }
    // Every entry of a kind, in name order.
    std::vector<const Entry*> all(Kind kind) const;
    const Entry* settings() const { return settings_ ? &*settings_ : nullptr; }
    // Warnings (file: the path met, relative to the root; pointer "") for what the scan met and
    // skipped, by path: "skipped: it is a fifo, not a regular file".
    const std::vector<Problem>& skipped() const { return skipped_; }

    // Whether `name` is a plain name of that kind (see the top of this file).
    static bool isPlainName(Kind kind, std::string_view name);
    // For tests: adds an entry as if it had been scanned (replacing one of that name), or
    // gives the index a settings file.
    void add(Kind kind, Entry entry);
    void setSettings(Entry entry);

    // Records filled from asset files ({"asset": "audio/win"}), kept for every load over this
    // index: it is a snapshot of the folder, so an asset's fill is the same for all of them.
    // Null when none is kept. Safe on any thread; what is kept is never changed.
    std::shared_ptr<const void> filledAsset(const Entry& asset, const TypeDesc& type) const;
    void keepFilledAsset(const Entry& asset, const TypeDesc& type,
                         std::shared_ptr<const void> record) const;

private:
    // A copy of an index starts with nothing kept (its entries are others).
    class FillCache {
    public:
        FillCache() = default;
        FillCache(const FillCache&) {}
        FillCache& operator=(const FillCache&) {
            clear();
            return *this;
        }
        void clear();
        std::shared_ptr<const void> find(const void* entry, const void* type) const;
        void keep(const void* entry, const void* type, std::shared_ptr<const void> record);

    private:
        mutable std::mutex mutex_;
        std::map<std::pair<const void*, const void*>, std::shared_ptr<const void>> records_;
    };

    std::filesystem::path root_;
    std::map<std::string, Entry, std::less<>> entries_[3];
    std::optional<Entry> settings_;
    std::vector<Problem> skipped_;
    mutable FillCache fills_;
};

const char* kindName(ContentIndex::Kind kind);  // "scene", "prefab", "asset"

}  // namespace engine::content
