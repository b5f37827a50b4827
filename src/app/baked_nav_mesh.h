#pragma once
// Baked navigation meshes in the content folder: scene "X" keeps its mesh as the asset
// "navmesh/X" (assets/navmesh/X.navmesh, platform/nav/nav_mesh_file.h). `outrider bake-nav`
// writes them, a run loads them as the scene's surface wakes, and `outrider check` tells
// whether each still matches its scene.
//
// What a mesh is made from is known only once the scene has woken (a component that wakes
// before the surface may switch colliders off), so both the bake and the check load the scene
// in an engine of their own, with the game attached and an empty store in memory, and run its
// first frame, as a run that starts in that scene does.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/problem.h"

namespace engine {
class Navigation;
namespace content {
class ContentIndex;
}
}  // namespace engine

namespace outrider {

// "navmesh/MainScene"
std::string bakedNavMeshAsset(std::string_view scene);
// Where `bake-nav` writes it, relative to the content folder: "assets/navmesh/MainScene.navmesh".
std::string bakedNavMeshFile(std::string_view scene);

// Makes `navigation` load the content's baked meshes where they match.
void useBakedNavMeshes(engine::Navigation& navigation,
                       std::shared_ptr<const engine::content::ContentIndex> index);

// One scene's mesh as its first frame makes it.
struct SceneNavMesh {
    bool hasSurface = false;   // false: the scene has no NavMeshSurface that wakes
    std::uint64_t inputs = 0;  // what the mesh is made from (navInputHash)
    std::string bytes;         // the baked file (when asked for the mesh, and it was built)
    std::size_t polygons = 0;
    int tiles = 0;
    std::string error;  // why no mesh was built (when asked for it)
};
// Loads scene `scene` of `index` and runs its first frame; with `build`, the mesh is built and
// encoded, otherwise only its inputs are taken. Throws ContentError for a scene that does not
// load.
SceneNavMesh sceneNavMesh(std::shared_ptr<const engine::content::ContentIndex> index,
                          std::string_view scene, bool build);

// The check's part: a baked mesh that is stale, cannot be read, or belongs to no scene with a
// surface is a problem; a scene with a surface and no baked mesh is a warning. Scenes that do
// not load are skipped (their faults are the checker's).
std::vector<engine::content::Problem> bakedNavMeshProblems(
    const engine::content::ContentIndex& index);

}  // namespace outrider
