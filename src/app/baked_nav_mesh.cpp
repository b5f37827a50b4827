/*
 * Makes, looks up and checks the baked meshes, all by way of one mapping from scene name to asset
 * name. sceneNavMesh does the central work: it runs a scene in a runtime of its own and returns
 * the hash of the mesh's inputs and, on request, the encoded mesh with that hash inside.
 * bakedNavMeshProblems later takes the hash again without building and compares it with the one in
 * the file, so bake and check must keep going through the same steps. useBakedNavMeshes gives a
 * running game's navigation the lookup from scene to file.
 */
#include "baked_nav_mesh.h"

#include <DetourNavMesh.h>
#include <fmt/format.h>

#include <set>

#include "game/attach_game.h"
#include "game/game_types.h"
#include "platform/content/content_index.h"
#include "platform/content/scene_loader.h"
#include "platform/nav/nav_mesh_file.h"
#include "platform/nav/nav_mesh_surface.h"
#include "platform/nav/navigation.h"
#include "platform/runtime/runtime.h"

namespace outrider {
namespace {

namespace content = engine::content;
using Kind = content::ContentIndex::Kind;

// The trailing slash counts: the check cuts exactly this prefix off an asset name to get the scene
// back.
constexpr std::string_view kFolder = "navmesh/";

// Tells only that a surface exists in the tree; whether one wakes is settled after the frame in
// sceneNavMesh.
bool hasSurface(const engine::DetachedScene& scene) {
    for (const engine::GameObject* root : scene.roots())
        if (!root->getComponentsInChildren<engine::NavMeshSurface>(true).empty()) return true;
    return false;
}

// Aliases an empty owner: the pointer is usable but nothing is counted or deleted, so the index
// must outlive every copy made from it.
std::shared_ptr<const content::ContentIndex> unowned(const content::ContentIndex& index) {
    return {std::shared_ptr<void>(), &index};
}

std::string remedy(std::string_view scene) {
    return fmt::format("outrider bake-nav --scene {} makes it again", scene);
}

}  // namespace

std::string bakedNavMeshAsset(std::string_view scene) {
    return std::string(kFolder) + std::string(scene);
}

std::string bakedNavMeshFile(std::string_view scene) {
    return "assets/" + bakedNavMeshAsset(scene) + ".navmesh";
}

void useBakedNavMeshes(engine::Navigation& navigation,
                       std::shared_ptr<const content::ContentIndex> index) {
    // The lambda owns a share of the index, which keeps it alive for as long as navigation holds
    // the callback.
    navigation.setBakedMeshes(
        [index =
             std::move(index)](std::string_view scene) -> std::optional<engine::BakedNavMeshFile> {
            // A name that is not plain is turned away before it is joined into an asset name, and
            // counts as having no baked mesh.
            if (!content::ContentIndex::isPlainName(Kind::Scene, scene)) return std::nullopt;
            const content::ContentIndex::Entry* entry = index->asset(bakedNavMeshAsset(scene));
            if (!entry) return std::nullopt;
            return engine::BakedNavMeshFile{entry->path, entry->file};
        });
}

SceneNavMesh sceneNavMesh(std::shared_ptr<const content::ContentIndex> index,
                          std::string_view scene, bool build) {
    registerGameTypes();
    engine::RuntimeOptions options;
    options.store = engine::RuntimeOptions::StoreKind::Memory;
    engine::Runtime rt = engine::makeRuntime(options);
    engine::Engine& e = *rt.engine;
    attachGame(e);
    // hasSurface starts out false, so the early returns before it is set all report a scene
    // without a surface.
    SceneNavMesh out;
    // Built here first, so that a scene without a surface costs no frame.
    auto detached = std::make_shared<engine::DetachedScene>(e);
    content::SceneLoader(index).loadScene(scene, *detached);
    if (!hasSurface(*detached)) return out;
    // Loading by name now takes the tree built above instead of reading the scene again. The tree
    // is moved out, so this source serves a single load.
    e.scenes().registerSource(std::string(scene),
                              [detached](engine::DetachedScene& into, engine::LoadProgress&) {
                                  into = std::move(*detached);
                              });
    // Has to be set before the frame runs, since that is when the surface wakes and would build.
    rt.navigation->setInputsOnly(!build);
    e.scenes().loadScene(scene);
    e.runFrame(1.0 / 60.0);
    // Refers into the runtime, so what the caller needs is copied into out before rt goes. Empty
    // here means that a surface was in the tree but none took its inputs during the frame.
    const std::optional<engine::NavBuildInputs>& inputs = rt.navigation->lastBuildInputs();
    if (!inputs) return out;
    out.hasSurface = true;
    out.inputs = inputs->hash;
    if (!build) return out;
    const dtNavMesh* mesh = rt.navigation->detourMesh();
    if (!mesh) {
        // The surface's own error line says why.
        for (const engine::LogLine& line : e.log().lines())
            if (line.text.find("there is no navigation mesh") != std::string::npos)
                out.error = line.text;
        // Keeps the error from being empty, as bake-nav prints it as the only reason.
        if (out.error.empty()) out.error = "no navigation mesh was built";
        return out;
    }
    out.polygons = rt.navigation->polygonCount();
    // getMaxTiles is the capacity, not the number in use; a free slot has no header. With 64 slots
    // and 25 filled, tiles becomes 25.
    for (int i = 0; i < mesh->getMaxTiles(); ++i)
        if (const dtMeshTile* t = mesh->getTile(i); t && t->header) ++out.tiles;
    out.bytes = engine::encodeNavMeshFile(*mesh, {inputs->hash, out.polygons, inputs->colliders});
    return out;
}

std::vector<content::Problem> bakedNavMeshProblems(const content::ContentIndex& index) {
    std::vector<content::Problem> problems;
    // Asset names the second loop must not call unused; it is complete only once every scene has
    // been through the first loop.
    std::set<std::string, std::less<>> used;
    for (const content::ContentIndex::Entry* scene : index.all(Kind::Scene)) {
        SceneNavMesh now;
        try {
            now = sceneNavMesh(unowned(index), scene->name, false);
        } catch (const content::ContentError&) {
            used.insert(bakedNavMeshAsset(scene->name));  // not known to be unused
            continue;                                     // the checker reports the fault
        }
        // The name is not added to used, so a mesh left over from a scene that lost its surface is
        // reported by the second loop.
        if (!now.hasSurface) continue;
        const content::ContentIndex::Entry* baked = index.asset(bakedNavMeshAsset(scene->name));
        if (!baked) {
            problems.push_back(
                {scene->file, "",
                 fmt::format("no baked navigation mesh: it is built as the scene starts, which "
                             "stalls that frame (outrider bake-nav --scene {} makes {})",
                             scene->name, bakedNavMeshFile(scene->name)),
                 true});
            continue;
        }
        // Marked before the file is read, so a stale or unreadable mesh is reported once and not
        // again as unused.
        used.insert(baked->name);
        const engine::NavMeshFileRead read = engine::readNavMeshFile(baked->path);
        // Tested before the hash, because the file's info is worth comparing only if the mesh
        // could be read.
        if (!read.mesh)
            problems.push_back(
                {baked->file, "", fmt::format("{}; {}", read.error, remedy(scene->name))});
        else if (read.info.inputHash != now.inputs)
            problems.push_back({baked->file, "",
                                fmt::format("out of date: the colliders or the NavMeshSurface "
                                            "settings of scene '{}' changed since it was baked; "
                                            "{}",
                                            scene->name, remedy(scene->name))});
    }
    for (const content::ContentIndex::Entry* asset : index.all(Kind::Asset)) {
        // rfind from position 0 can match only at the start, so this is a prefix test that passes
        // over other assets.
        if (asset->name.rfind(kFolder, 0) != 0 || used.count(asset->name)) continue;
        // "navmesh/Old" gives "Old". If that scene exists it must have loaded without a surface,
        // since scenes that failed to load were put in used; that decides between the two
        // messages.
        const std::string scene = asset->name.substr(kFolder.size());
        problems.push_back({asset->file, "",
                            index.scene(scene)
                                ? fmt::format("scene '{}' has no NavMeshSurface, so this baked "
                                              "navigation mesh is never used: remove it",
                                              scene)
                                : fmt::format("there is no scene '{}', so this baked navigation "
                                              "mesh is never used: remove it",
                                              scene),
                            true});
    }
    return problems;
}

}  // namespace outrider
