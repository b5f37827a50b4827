#pragma once
// The scene builder behind SceneLoader: objects, components and prefab instances from their
// JSON into a DetachedScene, in two passes per file (every object first, then the references
// between them). Internal to the content module; scene_loader.h is the public face.
//
// One `Build` is one load: the scene being filled, the prefab files read so far (each parsed
// once), the templates made so far (one per prefab) and the chain of prefab instances being
// built, which is how a prefab that contains itself is caught. One `FileBuild` is one file
// (or one prefab instance): its ids, which no other file sees, and its pending references.
//
// Recursion follows the JSON, whose depth the parser bounds, and prefab instances inside
// instances, which `kMaxObjectDepth` bounds; templates are filled from a queue, never by
// recursion.
#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/content/field_reader.h"
#include "platform/content/id_table.h"
#include "platform/content/json_document.h"
#include "platform/content/scene_loader.h"

namespace engine::content::detail {

// Thrown out of a build whose progress was cancelled; the loader returns quietly.
struct BuildCancelled {};

struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept {
        return std::hash<std::string_view>{}(s);
    }
};

class Build;

class FileBuild final : public FieldContext {
public:
    FileBuild(Build& build, const JsonDocument& document, BuildRecord* record);

    // The object at `value` (the current pointer) and everything under it, under `parent`
    // (null: a root), or into `into` (a template root made before its file was read).
    // Null when nothing could be built.
    GameObject* buildObject(simdjson::dom::element value, Transform* parent, GameObject* into);
    // Second pass: every reference of the file to its object or component.
    void resolveReferences();
    // Counts objects built for the load's progress.
    void countProgress(bool on) { counting_ = on; }
    // Room for about `count` ids and as many references, so that neither grows as it goes.
    void expectObjects(std::size_t count) {
        ids_.reserve(count);
        pending_.reserve(count);
    }

    bool reference(const FieldCodec& codec, void* field, std::string_view id,
                   std::string_view component, bool bare) override;
    GameObject* prefabTemplate(std::string_view name) override;

private:
    struct IdEntry {
        GameObject* object;  // null: that object is at fault; references to it stay null
    };
    struct PendingReference {
        const FieldCodec* codec;
        void* field;
        std::string_view id, component;  // `id` points into the document: it finds the place
        bool bare;                       // "id" rather than {"ref": "id"}
        ObjectId owner;                  // the component holding the field
    };

    void registerId(simdjson::dom::element value, GameObject* object);
    void buildComponent(GameObject& object, simdjson::dom::element value);
    void readTransform(Transform& transform, simdjson::dom::element value);
    void resolve(const PendingReference& ref);
    // The pointer of the string at `data` in this file, less its last `trim` steps.
    std::string pointerOf(const char* data, std::size_t trim) const;
    bool failAt(const PendingReference& ref, std::string message);
    void markFaulty(ObjectId component);

    Build& build_;
    BuildRecord* record_;
    IdTable<IdEntry> ids_;
    std::vector<PendingReference> pending_;
    const JsonDocument& document_;
    ObjectId currentComponent_;
    bool counting_ = false;
};

class Build {
public:
    static constexpr int kMaxObjectDepth = 256;
    // Prefabs holding many instances of prefabs that hold many instances multiply: a few
    // small files could ask for billions of objects. A load stops making copies past this.
    static constexpr std::size_t kMaxObjects = 1'000'000;

    Build(const ContentIndex& index, DetachedScene& scene, Faults& faults, LoadProgress* progress);

    // A scene file: its objects as the scene's roots, then the templates its fields name.
    void buildScene(const JsonDocument& document, BuildRecord* record);
    // A prefab on its own, as a template of the scene (the checker).
    void buildPrefab(const ContentIndex::Entry& prefab, BuildRecord* record);

private:
    friend class FileBuild;
    struct PrefabFile {
        std::optional<JsonDocument> document;
        simdjson::dom::element object;
    };
    struct QueuedTemplate {
        const ContentIndex::Entry* prefab;
        GameObject* root;
        BuildRecord* record;
    };

    // The prefab's file, read and checked once per load; null after a fault.
    const PrefabFile* prefabFile(const ContentIndex::Entry& prefab);
    // A copy of prefab `name` built from its file (`from` is where it is asked for).
    GameObject* instantiate(FileBuild& from, std::string_view name, Transform* parent,
                            GameObject* into);
    GameObject* templateFor(FieldContext& from, std::string_view name,
                            BuildRecord* record = nullptr);
    void buildTemplates();
    void objectBuilt();
    // The registry's type of that name (null: none), remembered for the load: a scene names
    // a few types over and over.
    const TypeDesc* componentType(std::string_view name);

    const ContentIndex& index_;
    DetachedScene& scene_;
    Faults& faults_;
    LoadProgress* progress_;
    std::unordered_map<std::string_view, std::unique_ptr<PrefabFile>, NameHash, std::equal_to<>>
        prefabFiles_;
    std::unordered_map<std::string_view, GameObject*, NameHash, std::equal_to<>> templates_;
    std::vector<QueuedTemplate> queue_;
    std::vector<std::string_view> chain_;  // prefab instances being built, outermost first
    AssetCache assets_;
    std::vector<std::pair<std::string, const TypeDesc*>> types_;
    int depth_ = 0;
    std::size_t total_ = 0, built_ = 0, chunk_ = 1;
};

// Objects in a scene file's hierarchy (prefab instances count one each), for progress.
std::size_t countObjects(simdjson::dom::element objects);

}  // namespace engine::content::detail
