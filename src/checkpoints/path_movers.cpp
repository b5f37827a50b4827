#include "checkpoints/path_movers.h"

#include "game_common/content_rules.h"
#include "mission/game_manager.h"
#include "mission/hud_popup_manager.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/ui/selectable.h"

namespace outrider {

namespace {

void feedAnimator(engine::Animator* anim, const engine::NavMeshAgent& agent) {
    if (!anim) return;
    const glm::vec3 v = agent.velocity();
    anim->setFloat("x", v.x);
    anim->setFloat("y", v.z);
}

// Content rules shared by both movers: they walk on their own agent, stay still until their
// level starts, and only a startNavmesh beside them can start them.
template <class Mover>
void checkMover(const Mover& self, std::string_view type, engine::RuleReport& report) {
    const std::string who = std::string(type) + " on '" + self.gameObject().name() + "'";
    if (!self.template getComponent<engine::NavMeshAgent>())
        report.problem("", who + " has no NavMeshAgent to walk with");
    if (!self.template getComponent<startNavmesh>())
        report.problem("", who + " has no startNavmesh beside it, so nothing ever starts it");
    if (self.enabled())
        report.problem("", who +
                               " is enabled in the scene; path movers start disabled and "
                               "walk once their level's start button is pressed");
}

void checkPatrol(const NM_Patrol& self, engine::RuleReport& report) {
    checkMover(self, "NM_Patrol", report);
    if (self.points.empty()) report.problem("points", "a patrol needs at least one point");
    for (std::size_t i = 0; i < self.points.size(); ++i)
        rules::assigned(self.points[i], rules::elementPath("points", i), report);
}

void checkMoveToDes(const NM_MoveToDes& self, engine::RuleReport& report) {
    checkMover(self, "NM_MoveToDes", report);
    rules::assigned(self.goal, "goal", report);
}

}  // namespace

void startNavmesh::describe(engine::TypeInfo<startNavmesh>& t) {
    t.name("startNavmesh").method("startNM", &startNavmesh::startNM);
}

void NM_MoveToDes::describe(engine::TypeInfo<NM_MoveToDes>& t) {
    t.name("NM_MoveToDes").field("goal", &NM_MoveToDes::goal).rule(checkMoveToDes);
}

void NM_Patrol::describe(engine::TypeInfo<NM_Patrol>& t) {
    t.name("NM_Patrol")
        .field("points", &NM_Patrol::points)
        .field("MoveToStart", &NM_Patrol::MoveToStart)
        .field("isRandom", &NM_Patrol::isRandom)
        .rule(checkPatrol);
}

// ---- startNavmesh ----

void startNavmesh::start() {
    GM = GameManager::find(engine());
    HUD_PopupManager* hud = GM ? GM->hudPopupManager.get() : nullptr;
    engine::Button* button = hud ? hud->StartOKButton.get() : nullptr;
    if (!button) {
        engine().log().warning("startNavmesh on '" + name() +
                               "' found no start button; its path movers never start");
        return;
    }
    button->onClick.addListener(*this, &startNavmesh::startNM);
}

void startNavmesh::startNM() {
    if (auto* patrol = getComponent<NM_Patrol>()) patrol->setEnabled(true);
    if (auto* mover = getComponent<NM_MoveToDes>()) mover->setEnabled(true);
}

// ---- NM_MoveToDes ----

void NM_MoveToDes::start() {
    agent = getComponent<engine::NavMeshAgent>();
    if (agent && goal) agent->setDestination(goal->position());
    anim = getComponent<engine::Animator>();
}

void NM_MoveToDes::update() {
    engine::NavMeshAgent* a = agent.get();
    if (!a) return;
    if (goal) a->setDestination(goal->position());
    feedAnimator(anim.get(), *a);
}

// ---- NM_Patrol ----

void NM_Patrol::start() {
    agent = getComponent<engine::NavMeshAgent>();
    anim = getComponent<engine::Animator>();
    GotoNextPoint();
}

void NM_Patrol::GotoNextPoint() {
    const int count = static_cast<int>(points.size());
    if (count == 0) return;
    // At random the last point is never drawn (a single point is always drawn).
    const int index = isRandom ? engine().random().range(0, count - 1) : destPoint;
    if (index < count && points[static_cast<std::size_t>(index)] && agent)
        agent->setDestination(points[static_cast<std::size_t>(index)]->position());
    // Past the end no new destination is set: the agent stays at the point it reached last.
    if (MoveToStart) destPoint = (destPoint + 1) % count;
}

void NM_Patrol::update() {
    engine::NavMeshAgent* a = agent.get();
    if (!a) return;
    // An agent off the mesh has no path and no distance left: it reaches nothing.
    if (a->isOnNavMesh() && !a->pathPending() && a->remainingDistance() < kPatrolPointReached) {
        // Looping patrols advance once per arrival, where the next point is chosen; counting
        // here as well would skip every second point and let the index run off the end.
        if (!MoveToStart && destPoint < static_cast<int>(points.size())) ++destPoint;
        GotoNextPoint();
    }
    feedAnimator(anim.get(), *a);
}

}  // namespace outrider
