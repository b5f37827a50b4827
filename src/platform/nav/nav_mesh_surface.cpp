/*
 * Checks a surface's settings for the content checker and ties its life to the Navigation service.
 * The surface holds no mesh, only the numbers to build one from: awake and direct calls both go
 * through buildNavMesh, which hands the surface to the service, and onDestroy asks the service to
 * drop the mesh.
 */
#include "platform/nav/nav_mesh_surface.h"

#include <string>

#include "platform/core/engine.h"
#include "platform/core/number_text.h"
#include "platform/nav/navigation.h"

namespace engine {

namespace {

void checkSurface(const NavMeshSurface& self, RuleReport& report) {
    const std::string who = "NavMeshSurface on '" + self.gameObject().name() + "': ";
    const std::pair<const char*, float> positive[] = {
        {"cellSize", self.cellSize},
        {"cellHeight", self.cellHeight},
        {"agentRadius", self.agentRadius},
        {"agentHeight", self.agentHeight},
    };
    // The test is negated so that NaN, which fails any comparison, is reported along with 0 and
    // negative values.
    for (const auto& [field, value] : positive)
        if (!(value > 0))
            report.problem(field,
                           who + field + " is " + shortNumber(value) + "; it must be above 0");
    if (self.agentMaxClimb < 0)
        report.problem(
            "agentMaxClimb",
            who + "agentMaxClimb is " + shortNumber(self.agentMaxClimb) + "; it must be 0 or more");
    if (!(self.agentMaxSlope > 0 && self.agentMaxSlope < 90))
        report.problem("agentMaxSlope", who + "agentMaxSlope is " +
                                            shortNumber(self.agentMaxSlope) +
                                            "; it must be between 0 and 90 degrees");

    // One mesh per scene: the second surface and any after it are reported.
    const std::vector<GameObject*>* roots = report.sceneRoots();
    // Without a scene to search there is nothing to compare with, so only the field checks above
    // apply.
    if (!roots) return;
    for (const GameObject* root : *roots) {
        // Only the first surface found matters. With A, B and C in that order, A meets itself and
        // returns silently, while B and C each meet A first and report themselves.
        for (const NavMeshSurface* s : root->getComponentsInChildren<NavMeshSurface>(true)) {
            if (s == &self) return;
            report.problem("", who + "a second NavMeshSurface in this scene (the first is on '" +
                                   s->gameObject().name() +
                                   "'); a scene has one navigation mesh, remove this one");
            return;
        }
    }
}

}  // namespace

void NavMeshSurface::describe(TypeInfo<NavMeshSurface>& t) {
    t.name("NavMeshSurface")
        .field("agentRadius", &NavMeshSurface::agentRadius)
        .field("agentHeight", &NavMeshSurface::agentHeight)
        .field("agentMaxClimb", &NavMeshSurface::agentMaxClimb)
        .field("agentMaxSlope", &NavMeshSurface::agentMaxSlope)
        .field("cellSize", &NavMeshSurface::cellSize)
        .field("cellHeight", &NavMeshSurface::cellHeight)
        .method("buildNavMesh", &NavMeshSurface::buildNavMesh)
        .rule(checkSurface);
}

bool NavMeshSurface::buildNavMesh() {
    Navigation* nav = engine().findService<Navigation>();
    if (!nav) {
        engine().log().error("NavMeshSurface on '" + name() +
                             "': the engine has no Navigation service; there is no navigation "
                             "mesh");
        return false;
    }
    return nav->build(engine(), *this);
}

// The result can be ignored because each failure has already been logged.
void NavMeshSurface::awake() {
    buildNavMesh();
}

void NavMeshSurface::onDestroy() {
    // An ignored second surface also gets here; drop leaves the mesh alone unless this surface
    // owns it.
    if (Navigation* nav = engine().findService<Navigation>()) nav->drop(*this);
}

}  // namespace engine
