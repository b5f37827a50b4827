/*
 * Scans a content folder into one name-to-entry map per kind, then answers lookups by name from
 * those maps without touching the disk. scan checks the root, lists the scenes, prefabs and assets
 * folders in sorted order, and cuts each file's suffix to get its name. The same name check guards
 * both scan and find. Filled asset records are cached beside the maps, keyed by the entry's
 * address, so changing an entry has to empty that cache.
 */
#include "platform/content/content_index.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "platform/content/problem.h"

namespace engine::content {

namespace {

namespace fs = std::filesystem;
using Kind = ContentIndex::Kind;

constexpr std::string_view kSceneSuffix = ".scene.json";
constexpr std::string_view kPrefabSuffix = ".prefab.json";

// The enum's own value is the index into entries_, so each kind has a separate map and a scene and
// a prefab may share a name.
std::size_t slot(Kind kind) {
    return static_cast<std::size_t>(kind);
}

// Common failures get fixed wording, the same on each platform. Other system messages lose their
// leading capital because the text is placed after a colon.
std::string reasonFor(const std::error_code& error) {
    if (error == std::errc::no_such_file_or_directory) return "no such folder";
    if (error == std::errc::not_a_directory) return "it is not a folder";
    if (error == std::errc::permission_denied) return "permission denied";
    std::string text = error.message();
    if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z')
        text[0] = static_cast<char>(text[0] - 'A' + 'a');
    return text;
}

// A name as it appears in a message: bytes that would not print (NUL, line breaks) as \xNN.
std::string shown(std::string_view name) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (char c : name) {
        // Plain char may be signed: a UTF-8 byte such as 0xC3 would then be negative, pass the <
        // 0x20 test and be escaped. As unsigned it is copied through, while a line feed (0x0A)
        // becomes \x0a.
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7f) {
            out += "\\x";
            out += digits[b >> 4];
            out += digits[b & 0xF];
        } else {
            out += c;
        }
    }
    return out;
}

bool hidden(std::string_view part) {
    return !part.empty() && part[0] == '.';
}

bool endsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// One file found under a kind's folder: its path below that folder ("effects/spark.prefab.json").
struct Found {
    std::string below;
    fs::path path;
};

// The regular files under `folder` (below it when `recursive`), hidden ones and anything under
// a hidden folder left out, and symbolic links neither followed nor listed, so nothing outside
// the content folder can be reached through it. A missing folder holds nothing; one that
// cannot be read throws, because what it holds would otherwise silently go missing.
std::vector<Found> listFiles(const fs::path& root, const std::string& folder, bool recursive) {
    std::vector<Found> out;
    const fs::path base = root / folder;
    std::error_code error;
    // symlink_status does not follow links, so a kind's folder that is itself a link is not a
    // directory here and lists nothing.
    const fs::file_status status = fs::symlink_status(base, error);
    if (error || !fs::is_directory(status)) return out;

    auto failed = [&](const fs::path& where, const std::error_code& why) {
        const std::string below = where.lexically_relative(root).generic_string();
        throw ContentError(Problem{below, "", "cannot read the folder: " + reasonFor(why)});
    };
    fs::recursive_directory_iterator it(base, fs::directory_options::none, error);
    if (error) failed(base, error);
    // What a failed step was reading: the folder last entered, or else the one being listed.
    fs::path reading = base;
    for (; it != fs::recursive_directory_iterator(); it.increment(error)) {
        if (error) failed(reading, error);
        const fs::directory_entry& entry = *it;
        const std::string part = entry.path().filename().string();
        const fs::file_status type = entry.symlink_status(error);
        if (error) failed(entry.path(), error);
        if (hidden(part) || fs::is_symlink(type)) {
            // A hidden folder must also be kept from being entered, since skipping its entry alone
            // would still list its contents. A link needs no such call: the iterator's default
            // options do not follow it.
            if (fs::is_directory(type)) it.disable_recursion_pending();
            continue;
        }
        if (fs::is_directory(type)) {
            if (!recursive) it.disable_recursion_pending();
            reading = entry.path();
            continue;
        }
        reading = entry.path().parent_path();
        if (!fs::is_regular_file(type)) continue;
        // generic_string writes '/' on each platform, so names cut from this path are the same
        // everywhere.
        out.push_back({entry.path().lexically_relative(base).generic_string(), entry.path()});
    }
    // A failed increment turns the iterator into the end iterator, so the loop stops before its
    // own check can run. Without this test a half-read folder would pass as complete.
    if (error) failed(reading, error);
    // Directory order is the file system's; name order makes "the first" well defined.
    std::sort(out.begin(), out.end(),
              [](const Found& a, const Found& b) { return a.below < b.below; });
    return out;
}

}  // namespace

ContentIndex ContentIndex::scan(const fs::path& root) {
    auto refuse = [&](const std::string& reason) {
        throw ContentError(Problem{root.string(), "", "cannot read the content folder: " + reason});
    };
    std::error_code error;
    // status follows links, so the root itself may be one, unlike the folders below it.
    const fs::file_status status = fs::status(root, error);
    if (error) refuse(reasonFor(error));
    if (!fs::is_directory(status)) refuse("it is not a folder");
    // Opened only to learn whether the root can be listed; a folder without read permission still
    // passes the status check above.
    fs::directory_iterator probe(root, error);
    if (error) refuse(reasonFor(error));

    ContentIndex index;
    index.root_ = root;
    auto addFound = [&](Kind kind, const std::string& folder, const Found& found,
                        std::string_view suffix) {
        // "effects/spark.prefab.json" has 25 characters and its suffix 12, so the first 13 remain:
        // "effects/spark".
        std::string name = found.below.substr(0, found.below.size() - suffix.size());
        if (!isPlainName(kind, name)) return;  // ".scene.json", "a\b.prefab.json", ...
        // emplace keeps the entry already there: the first in name order wins.
        index.entries_[slot(kind)].emplace(name,
                                           Entry{name, folder + "/" + found.below, found.path});
    };
    for (const Found& found : listFiles(root, "scenes", false))
        if (endsWith(found.below, kSceneSuffix))
            addFound(Kind::Scene, "scenes", found, kSceneSuffix);
    for (const Found& found : listFiles(root, "prefabs", true))
        if (endsWith(found.below, kPrefabSuffix))
            addFound(Kind::Prefab, "prefabs", found, kPrefabSuffix);
    for (const Found& found : listFiles(root, "assets", true)) {
        const std::size_t slash = found.below.rfind('/');
        // Only the last extension is cut: "audio/win.old.wav" is named "audio/win.old". In
        // "v1.2/readme" the last dot (2) lies before the last slash (4), so it belongs to the
        // folder and the file is skipped. "audio/win.ogg" and "audio/win.wav" share a name, and
        // the .ogg is kept because it sorts first.
        const std::size_t dot = found.below.rfind('.');
        if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) continue;
        addFound(Kind::Asset, "assets", found, std::string_view(found.below).substr(dot));
    }

    const fs::path settings = root / "settings.json";
    const fs::file_status settingsType = fs::symlink_status(settings, error);
    // A missing settings file, or one that is a link, is no error; settings_ is simply not set.
    if (!error && fs::is_regular_file(settingsType))
        index.settings_ = Entry{"settings", "settings.json", settings};
    return index;
}

const ContentIndex::Entry* ContentIndex::find(Kind kind, std::string_view name,
                                              std::string* whyNot) const {
    // Checked before the lookup so that a malformed name gets its own message instead of "there is
    // no ...". On success whyNot is left untouched.
    if (!isPlainName(kind, name)) {
        if (whyNot) {
            const char* article = kind == Kind::Asset ? "an " : "a ";
            *whyNot = "'" + shown(name) + "' is not " + article + kindName(kind) + " name";
        }
        return nullptr;
    }
    const auto& entries = entries_[slot(kind)];
    const auto it = entries.find(name);
    if (it == entries.end()) {
        if (whyNot)
            *whyNot = "there is no " + std::string(kindName(kind)) + " '" + shown(name) + "'";
        return nullptr;
    }
    return &it->second;
}

std::vector<const ContentIndex::Entry*> ContentIndex::all(Kind kind) const {
    std::vector<const Entry*> out;
    for (const auto& [name, entry] : entries_[slot(kind)]) out.push_back(&entry);
    return out;
}

// Walks the parts between slashes and refuses the name at the first bad one. "a//b" fails on the
// empty part between its slashes, and "a/" on the empty part after its last one.
bool ContentIndex::isPlainName(Kind kind, std::string_view name) {
    if (name.empty() || name.front() == '/') return false;
    if (kind == Kind::Scene && name.find('/') != std::string_view::npos) return false;
    std::size_t start = 0;
    while (true) {
        // With no further slash, find gives npos and min turns it into the name's length, which
        // marks the last part.
        const std::size_t end = std::min(name.find('/', start), name.size());
        const std::string_view part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (part.find('\\') != std::string_view::npos) return false;
        if (part.find('\0') != std::string_view::npos) return false;
        if (end == name.size()) return true;
        start = end + 1;
    }
}

void ContentIndex::add(Kind kind, Entry entry) {
    // insert_or_assign keeps the address of an entry it replaces, so a record cached under that
    // address would otherwise be returned for the new file.
    fills_.clear();  // an entry replaced in place may be another file
    std::string name = entry.name;
    entries_[slot(kind)].insert_or_assign(std::move(name), std::move(entry));
}

void ContentIndex::setSettings(Entry entry) {
    settings_ = std::move(entry);
}

std::shared_ptr<const void> ContentIndex::filledAsset(const Entry& asset,
                                                      const TypeDesc& type) const {
    // The key is the entry's address, not its name, so pass an entry obtained from this index; a
    // copy of it finds nothing.
    return fills_.find(&asset, &type);
}

void ContentIndex::keepFilledAsset(const Entry& asset, const TypeDesc& type,
                                   std::shared_ptr<const void> record) const {
    fills_.keep(&asset, &type, std::move(record));
}

void ContentIndex::FillCache::clear() {
    std::lock_guard lock(mutex_);
    records_.clear();
}

std::shared_ptr<const void> ContentIndex::FillCache::find(const void* entry,
                                                          const void* type) const {
    std::lock_guard lock(mutex_);
    const auto it = records_.find({entry, type});
    // The shared_ptr is copied while the lock is held, so the caller's record survives a later
    // clear().
    return it == records_.end() ? nullptr : it->second;
}

void ContentIndex::FillCache::keep(const void* entry, const void* type,
                                   std::shared_ptr<const void> record) {
    std::lock_guard lock(mutex_);
    records_.try_emplace({entry, type}, std::move(record));  // the first one kept stays
}

const char* kindName(ContentIndex::Kind kind) {
    switch (kind) {
        case ContentIndex::Kind::Scene:
            return "scene";
        case ContentIndex::Kind::Prefab:
            return "prefab";
        case ContentIndex::Kind::Asset:
            return "asset";
    }
    // Reached only for a value that none of the cases names.
    return "content";
}

}  // namespace engine::content
