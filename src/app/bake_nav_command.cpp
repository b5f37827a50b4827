/*
 * Front end of the bake: one function registers the subcommand and binds its options to the
 * caller's struct, the other does the run once parsing has filled that struct. The run scans the
 * content folder, settles the list of scenes, takes each through sceneNavMesh and writes the
 * returned bytes under the same folder. A mesh that fails only marks the status and the loop goes
 * on, while a scene that does not load ends the run at once, with the meshes already written left
 * in place.
 */
#include "bake_nav_command.h"

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>

#include "baked_nav_mesh.h"
#include "content_location.h"
#include "platform/content/content_index.h"

namespace outrider {
namespace {

namespace content = engine::content;
namespace fs = std::filesystem;

// Writes `bytes` to `path` through a file beside it, so that a failed write leaves the old
// file as it was.
bool writeWhole(const fs::path& path, const std::string& bytes, std::string& why) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (ec) {
        why = ec.message();
        return false;
    }
    fs::path part = path;
    // Appends to the name itself, so X.navmesh becomes X.navmesh.part in the same directory, and
    // the rename below stays within one folder.
    part += ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Pushes buffered bytes out before the test below; a failure seen only when the destructor
        // closes the stream would go unnoticed. A failed open also ends in that test.
        out.flush();
        if (!out) {
            why = "cannot write " + part.string();
            out.close();
            fs::remove(part, ec);
            return false;
        }
    }
    fs::rename(part, path, ec);
    if (ec) {
        why = ec.message();
        // This reuses ec, so the rename's message has to be copied into why first.
        fs::remove(part, ec);
        return false;
    }
    return true;
}

}  // namespace

CLI::App* addBakeNavCommand(CLI::App& cli, BakeNavOptions& o) {
    CLI::App* bake = cli.add_subcommand(
        "bake-nav",
        "Bake the navigation mesh of each scene with a NavMeshSurface into the content");
    // CLI11 keeps references to these strings and fills them while parsing, so the struct must
    // outlive the parse.
    bake->add_option("--content", o.content,
                     "Content folder (default: $OUTRIDER_CONTENT, else this build's content/)");
    bake->add_option("--scene", o.scene, "Only this scene (default: every scene with a surface)");
    return bake;
}

int runBakeNav(const BakeNavOptions& options, std::ostream& out, std::ostream& err) {
    const fs::path dir = contentDir(options.content);
    std::shared_ptr<const content::ContentIndex> index;
    try {
        index = std::make_shared<content::ContentIndex>(content::ContentIndex::scan(dir));
    } catch (const content::ContentError& e) {
        err << e.problem().text() << '\n';
        return 2;
    }
    std::vector<std::string> scenes;
    if (!options.scene.empty()) {
        std::string why;
        if (!index->scene(options.scene, &why)) {
            err << "outrider bake-nav: " << why << " in " << dir.string() << '\n';
            return 2;
        }
        scenes.push_back(options.scene);
    } else {
        for (const auto* entry : index->all(content::ContentIndex::Kind::Scene))
            scenes.push_back(entry->name);
    }
    int status = 0, written = 0;
    for (const std::string& scene : scenes) {
        SceneNavMesh mesh;
        try {
            mesh = sceneNavMesh(index, scene, true);
        } catch (const content::ContentError& e) {
            err << e.problem().text() << '\n';
            return 2;
        }
        if (!mesh.hasSurface) {
            // When every scene is tried, one without a surface is ordinary and skipped; when it
            // was asked for by name, it is an error.
            if (options.scene.empty()) continue;
            err << "outrider bake-nav: scene '" << scene
                << "' has no NavMeshSurface: there is no mesh to bake\n";
            return 2;
        }
        const std::string file = bakedNavMeshFile(scene);
        // With a surface present, empty bytes mean that the build failed and mesh.error says why.
        if (mesh.bytes.empty()) {
            err << "outrider bake-nav: scene '" << scene << "': " << mesh.error << '\n';
            status = 1;
            continue;
        }
        if (std::string why; !writeWhole(dir / file, mesh.bytes, why)) {
            err << "outrider bake-nav: " << file << ": " << why << '\n';
            status = 1;
            continue;
        }
        out << fmt::format("{}: {} polygons in {} tiles\n", file, mesh.polygons, mesh.tiles);
        ++written;
    }
    // Both tests are needed: nothing written with status 1 means a surface was found but its mesh
    // failed.
    if (written == 0 && status == 0) out << "no scene has a NavMeshSurface: nothing to bake\n";
    return status;
}

}  // namespace outrider
