/*
 * Runs a companion each frame: when a think is due it keeps, drops or picks a foe, then it fights
 * if it has one, and otherwise it steers after its master. A foe still held after the fight call
 * ends the frame, so following happens only without one. Nothing runs until start has set ready_,
 * and joined_ pairs each directory join with one leave.
 */
#include "platform/packages/rpg/companion_ai.h"

#include <glm/geometric.hpp>
#include <string>

#include "platform/core/engine.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/packages/rpg/character_status.h"

namespace engine {

namespace {

constexpr float kGiveUpFactor = 1.5f;  // of detectRange
constexpr float kFollowStop = 0.5f;    // of followDistance: where it stops behind its master

// Ignores height, so a master straight above on a ledge is not far: (0,0,0) to (3,7,4) gives 5.
float flatDistance(glm::vec3 a, glm::vec3 b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

// Content rule: a companion walks on its own agent and has a status to fight with.
void checkCompanion(const CompanionAI& self, RuleReport& report) {
    const std::string who = "CompanionAI on '" + self.gameObject().name() + "'";
    if (!self.getComponent<NavMeshAgent>())
        report.problem("", who + " has no NavMeshAgent to walk with");
    if (!self.getComponent<CharacterStatus>())
        report.problem("", who + " has no CharacterStatus beside it");
    if (self.followDistance < 0)
        report.problem("followDistance", who + " has a negative followDistance");
}

}  // namespace

void CompanionAI::describe(TypeInfo<CompanionAI>& t) {
    t.name("CompanionAI")
        .field("master", &CompanionAI::master)
        .field("followDistance", &CompanionAI::followDistance)
        .field("detectRange", &CompanionAI::detectRange)
        .field("mode", &CompanionAI::mode)
        .rule(checkCompanion);
}

void CompanionAI::setMaster(Transform& newMaster) {
    master = newMaster;
}

Transform* CompanionAI::currentTarget() const {
    return brain_.target();
}

void CompanionAI::onEnable() {
    if (!joined_) ai::Directory::join(engine());
    joined_ = true;
}

void CompanionAI::onDisable() {
    if (joined_) ai::Directory::leave(engine());
    joined_ = false;
    brain_.interrupt();
}

void CompanionAI::start() {
    ready_ = brain_.begin(*this, "CompanionAI");
}

void CompanionAI::update() {
    if (!ready_ || !brain_.canAct()) return;
    const float dt = engine().time().deltaTime();
    const Transform* lead = master.get();
    const glm::vec3 here = transform().position();
    if (brain_.thinkDue(dt)) {
        // It fights near its master: a master running off ends the fight and starts none.
        const float masterAway = lead ? glm::distance(lead->position(), here) : 0.f;
        // Leaving takes more distance than starting: with detectRange 10 a fight ends once the
        // master is beyond 15 m, but a new one needs 10 m or less. Without the gap a master near
        // the limit would toggle fights. With no master, masterAway is 0 and neither test holds it
        // back.
        if (brain_.target() && (masterAway > kGiveUpFactor * detectRange ||
                                !brain_.keepTarget(kGiveUpFactor * detectRange)))
            brain_.dropTarget();
        if (!brain_.target() && masterAway <= detectRange)
            brain_.acquire(ai::Side::Friend, detectRange);
    }
    if (brain_.target()) {
        brain_.fight(&mode, 1, ai::Side::Friend, dt);
        // The fight itself can end with no target; the companion then follows in this same frame.
        if (brain_.target()) return;
    }
    // Nothing to fight: keep near the master.
    if (!lead) {
        if (brain_.state() != AiState::Idle) brain_.stand();
        return;
    }
    const glm::vec3 to = lead->position();
    // With followDistance 3 it sets off beyond 3 m and keeps walking until 1.5 m, so small steps
    // by the master do not restart it. The goal is renewed every frame because the master moves.
    if (brain_.state() == AiState::Following) {
        brain_.walkTo(to, mode.speed, followDistance * kFollowStop, AiState::Following);
        if (brain_.arrived()) brain_.stand();
    } else if (flatDistance(here, to) > followDistance) {
        brain_.walkTo(to, mode.speed, followDistance * kFollowStop, AiState::Following);
    } else if (brain_.state() != AiState::Idle) {
        brain_.stand();
    }
}

}  // namespace engine
