#pragma once
// Builds scenes and prefabs from their files into a detached tree (see content/README.md for
// the format). The whole file is checked while it is built: a fault stops the load with one
// ContentError naming the file, the JSON pointer and the fault, and the tree is then thrown
// away, so nothing half-built ever becomes the active scene. In collecting mode (the checker)
// the builder notes every fault, skips what is at fault and goes on.
//
// Safe on a worker thread (the background load): it uses only the index, the type registry
// (filled before any load begins) and the detached tree.
#include <memory>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/content/content_index.h"
#include "platform/content/json_document.h"
#include "platform/content/problem.h"
#include "platform/core/detached_scene.h"
#include "platform/core/scene_load.h"

namespace engine {
class SceneManager;
}

namespace engine::content {

// Where each built component came from, for rules reported by the checker. Only components
// written in the file itself are listed: those of prefab instances and templates belong to
// their prefab's file, which the checker checks on its own.
struct BuildRecord {
    std::string file;
    std::unordered_map<ObjectId, std::string> componentPointers;  // component id -> JSON pointer
    // Components whose own entries (type, fields, references) had faults: the checker does
    // not run their rules, which would only restate those faults through defaults.
    std::unordered_set<ObjectId> componentsWithFaults;
    // The prefabs the file itself names (instances and templates), in the order met: the
    // checker reports a prefab's own faults before those of the files that use it.
    std::vector<std::string> prefabsNamed;
};

class SceneLoader {
public:
    explicit SceneLoader(std::shared_ptr<const ContentIndex> index);

    // Builds scene `name` into `scene` (its roots, and a template for every prefab its fields
    // name). Reports progress from 0 to 1 when given one, and stops early when it is
    // cancelled. Throws ContentError on the first fault.
    void loadScene(std::string_view name, DetachedScene& scene,
                   LoadProgress* progress = nullptr) const;
    // The same from a document already parsed (tests, the fuzzer); prefabs it names come
    // from the index.
    void loadSceneDocument(const JsonDocument& document, DetachedScene& scene,
                           LoadProgress* progress = nullptr) const;

    // The checker's way: builds every fault-free part and returns every problem found
    // (a problem of the JSON text itself ends the file). `record` says where components came
    // from. `prefab` builds a prefab file on its own (as a template of `scene`).
    std::vector<Problem> collectScene(std::string_view name, DetachedScene& scene,
                                      BuildRecord* record = nullptr) const;
    std::vector<Problem> collectPrefab(std::string_view name, DetachedScene& scene,
                                       BuildRecord* record = nullptr) const;
    // Collecting from a document already parsed (tests, the fuzzer).
    std::vector<Problem> collectSceneDocument(const JsonDocument& document, DetachedScene& scene,
                                              BuildRecord* record = nullptr) const;

private:
    std::shared_ptr<const ContentIndex> index_;
};

// Registers every scene of the index with the scene manager as a source, so that scenes load
// by name, at once or in the background.
void registerScenes(std::shared_ptr<const ContentIndex> index, SceneManager& scenes);

}  // namespace engine::content
