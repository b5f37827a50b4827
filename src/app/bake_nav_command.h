#pragma once
// `outrider bake-nav [--content DIR] [--scene NAME]`: bakes the navigation mesh of every scene
// with a NavMeshSurface (or of the one named) into assets/navmesh/<Scene>.navmesh, as the
// scene's first frame would build it, so that the scene loads it instead of building it as it
// starts. One line per mesh written: "assets/navmesh/MainScene.navmesh: 2112 polygons in 25
// tiles". A file is replaced whole (written beside it, then renamed), never left half written.
//
// Exit status: 0 when every mesh was written; 1 when a scene's mesh cannot be built or a file
// cannot be written (each said on standard error); 2 when the folder cannot be read, the
// scene named is not there or has no surface, or a scene does not load.
#include <ostream>
#include <string>

namespace CLI {
class App;
}

namespace outrider {

struct BakeNavOptions {
    std::string content;  // empty: defaultContentDir()
    std::string scene;    // empty: every scene with a surface
};

CLI::App* addBakeNavCommand(CLI::App& cli, BakeNavOptions& options);
int runBakeNav(const BakeNavOptions& options, std::ostream& out, std::ostream& err);

}  // namespace outrider
