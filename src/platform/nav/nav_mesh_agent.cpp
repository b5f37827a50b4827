/*
 * Gives game code the face of an agent while the Navigation service does the work. Enabling and
 * disabling register the agent with the service and take it out again, and the other calls look
 * the service up and forward to it. Every call copes with a missing service by returning false or
 * zero or doing nothing, so scripts run unchanged in a scene without a mesh. The private fields
 * are state the service reads and writes through its friendship.
 */
#include "platform/nav/nav_mesh_agent.h"

#include <string>

#include "platform/core/engine.h"
#include "platform/core/number_text.h"
#include "platform/nav/nav_mesh_surface.h"
#include "platform/nav/navigation.h"

namespace engine {

namespace {

// Content rules: sizes and speeds that make no sense, and an agent in a scene with nothing to
// walk on.
void checkAgent(const NavMeshAgent& self, RuleReport& report) {
    const std::string who = "NavMeshAgent on '" + self.gameObject().name() + "': ";
    // Zero passes for all of these. `baseOffset` is not in the list, so it may be negative and
    // lower the object below its crowd position.
    const std::pair<const char*, float> notNegative[] = {
        {"speed", self.speed},
        {"acceleration", self.acceleration},
        {"angularSpeed", self.angularSpeed},
        {"stoppingDistance", self.stoppingDistance},
        {"radius", self.radius},
        {"height", self.height},
    };
    for (const auto& [field, value] : notNegative)
        if (value < 0)
            report.problem(field,
                           who + field + " is " + shortNumber(value) + "; it must be 0 or more");
    const std::vector<GameObject*>* roots = report.sceneRoots();
    // Without a list of roots there is no scene to search, so only the field checks apply. One
    // surface under any root is enough to end the check.
    if (!roots) return;
    for (const GameObject* root : *roots)
        if (root->getComponentInChildren<NavMeshSurface>(true)) return;
    report.problem("", who +
                           "this scene has no NavMeshSurface, so there is no navigation mesh to "
                           "walk on");
}

}  // namespace

void NavMeshAgent::describe(TypeInfo<NavMeshAgent>& t) {
    t.name("NavMeshAgent")
        .field("speed", &NavMeshAgent::speed)
        .field("angularSpeed", &NavMeshAgent::angularSpeed)
        .field("acceleration", &NavMeshAgent::acceleration)
        .field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .field("radius", &NavMeshAgent::radius)
        .field("height", &NavMeshAgent::height)
        .field("baseOffset", &NavMeshAgent::baseOffset)
        .field("autoBraking", &NavMeshAgent::autoBraking)
        .field("updateRotation", &NavMeshAgent::updateRotation)
        .field("isStopped", &NavMeshAgent::isStopped)
        .method("resetPath", &NavMeshAgent::resetPath)
        .rule(checkAgent);
}

Navigation* NavMeshAgent::navigation() const {
    // Looked up on each call and not cached, so an agent holds no pointer that could outlive the
    // service.
    return engine().findService<Navigation>();
}

void NavMeshAgent::onEnable() {
    if (Navigation* nav = navigation()) {
        nav->agentEnabled(*this);
    } else if (!reportedNoMesh_) {
        reportedNoMesh_ = true;
        engine().log().error("NavMeshAgent on '" + name() +
                             "': the scene has no navigation mesh; it stays where it is");
    }
}

void NavMeshAgent::onDisable() {
    if (Navigation* nav = navigation()) nav->agentDisabled(*this);
}

bool NavMeshAgent::setDestination(glm::vec3 target) {
    Navigation* nav = navigation();
    return nav && nav->setDestination(*this, target);
}

glm::vec3 NavMeshAgent::destination() const {
    // With no destination a distance measured from the agent to this point is 0, so it cannot be
    // used alone to tell that the agent arrived; `hasPath` tells the two apart.
    return hasDestination_ ? destination_ : transform().position();
}

bool NavMeshAgent::pathPending() const {
    const Navigation* nav = navigation();
    return nav && nav->pathPending(*this);
}

float NavMeshAgent::remainingDistance() const {
    const Navigation* nav = navigation();
    // The 0 for a missing service looks like arrival too, so test `hasPath` first where that
    // matters.
    return nav ? nav->remainingDistance(*this) : 0.f;
}

glm::vec3 NavMeshAgent::velocity() const {
    const Navigation* nav = navigation();
    return nav ? nav->velocity(*this) : glm::vec3(0.f);
}

bool NavMeshAgent::hasPath() const {
    const Navigation* nav = navigation();
    return nav && nav->hasPath(*this);
}

bool NavMeshAgent::isOnNavMesh() const {
    // Slot 0 is a valid slot, which is why only negative values mean off the mesh.
    return crowdIndex_ >= 0;
}

bool NavMeshAgent::warp(glm::vec3 position) {
    Navigation* nav = navigation();
    return nav && nav->warp(*this, position);
}

void NavMeshAgent::resetPath() {
    if (Navigation* nav = navigation()) nav->resetPath(*this);
}

}  // namespace engine
