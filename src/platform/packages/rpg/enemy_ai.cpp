/*
 * Runs an enemy that guards the spot where it started: on a due think it checks its current target
 * or looks for one, then fights, and with no target it walks back to its post. start stores the
 * post and sets ready_, without which update does nothing. The brain's state carries the way home
 * from frame to frame, and joined_ keeps directory joins and leaves in pairs.
 */
#include "platform/packages/rpg/enemy_ai.h"

#include <glm/geometric.hpp>
#include <string>

#include "platform/core/engine.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/packages/rpg/character_status.h"

namespace engine {

namespace {

constexpr float kGiveUpFactor = 1.5f;  // of detectRange
constexpr float kAtPost = 0.3f;        // metres from its post that count as being there

// Content rule: an enemy walks on its own agent, has a status to fight with, and at least
// one way to attack.
void checkEnemy(const EnemyAI& self, RuleReport& report) {
    const std::string who = "EnemyAI on '" + self.gameObject().name() + "'";
    if (!self.getComponent<NavMeshAgent>())
        report.problem("", who + " has no NavMeshAgent to walk with");
    if (!self.getComponent<CharacterStatus>())
        report.problem("", who + " has no CharacterStatus beside it");
    if (self.modes.empty()) report.problem("modes", who + " has no attack mode");
    // The negated test also catches a NaN range, which a plain <= 0 would let through.
    if (!(self.detectRange > 0))
        report.warning("detectRange", who + " has a detect range of 0 or less: it never notices");
}

}  // namespace

void EnemyAI::describe(TypeInfo<EnemyAI>& t) {
    t.name("EnemyAI")
        .field("detectRange", &EnemyAI::detectRange)
        .field("modes", &EnemyAI::modes)
        .rule(checkEnemy);
}

Transform* EnemyAI::currentTarget() const {
    return brain_.target();
}

void EnemyAI::onEnable() {
    if (!joined_) ai::Directory::join(engine());
    joined_ = true;
}

void EnemyAI::onDisable() {
    if (joined_) ai::Directory::leave(engine());
    joined_ = false;
    brain_.interrupt();
}

void EnemyAI::start() {
    post_ = transform().position();
    ready_ = brain_.begin(*this, "EnemyAI");
}

void EnemyAI::update() {
    if (!ready_ || !brain_.canAct()) return;
    const float dt = engine().time().deltaTime();
    if (brain_.thinkDue(dt)) {
        if (brain_.target()) brain_.keepTarget(kGiveUpFactor * detectRange);
        // Looked up again after the check above, so a target lost in this think can be replaced at
        // once.
        if (!brain_.target()) brain_.acquire(ai::Side::Enemy, detectRange);
    }
    if (brain_.target()) {
        brain_.fight(modes.data(), modes.size(), ai::Side::Enemy, dt);
        if (brain_.target()) return;
    }
    // Nothing to fight: back to the post, then stand guard there.
    switch (brain_.state()) {
        case AiState::Idle:
            return;
        case AiState::Returning:
            // Asked again each frame until the brain reports arrival; standing then moves the
            // state on, which ends the return.
            brain_.walkTo(post_, brain_.ownSpeed(), brain_.ownStoppingDistance(),
                          AiState::Returning);
            if (brain_.arrived()) brain_.stand();
            return;
        // Reached in the first frame without a target after some other activity. It stands first,
        // then leaves only if it is more than 0.3 m from the post, measured flat: 0.3 m east and
        // 0.4 m north is 0.5 m, so it walks. Closer than that, it stays where it is.
        default: {
            brain_.stand();
            const glm::vec3 p = transform().position();
            if (glm::length(glm::vec2(p.x - post_.x, p.z - post_.z)) > kAtPost)
                brain_.walkTo(post_, brain_.ownSpeed(), brain_.ownStoppingDistance(),
                              AiState::Returning);
            return;
        }
    }
}

}  // namespace engine
