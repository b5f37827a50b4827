/*
 * Holds two components that act on the player once, around their start. GainEXPC finds the player
 * by tag and passes on its experience immediately. IgnorePlayerCollisionC starts a routine that
 * waits a moment, then pairs its own collider with that of the main player named in the engine's
 * GlobalConditions record.
 */
#include "combat/player_effects.h"

#include <string>

#include "checkpoints/global_condition.h"
#include "platform/core/engine.h"
#include "platform/packages/rpg/character_status.h"
#include "platform/physics/physics.h"

namespace outrider {

void GainEXPC::describe(engine::TypeInfo<GainEXPC>& t) {
    t.name("GainEXPC").field("expGain", &GainEXPC::expGain);
}

void GainEXPC::start() {
    player = engine().findWithTag("Player");
    // Tested before any use, since both the status lookup and the warning below go through player.
    if (!player) return;
    if (auto* status = player->getComponent<engine::CharacterStatus>())
        status->gainEXP(expGain);
    else
        engine().log().warning("GainEXPC on '" + name() + "': the player '" + player->name() +
                               "' has no CharacterStatus to take the experience");
}

namespace {

// How long after the start the pair is ignored: the main player is usually set by then.
constexpr float kIgnoreAfter = 0.2f;

// Content rule: an object without a collider has nothing to keep the player from.
void checkIgnorePlayerCollision(const IgnorePlayerCollisionC& self, engine::RuleReport& report) {
    if (!self.gameObject().getComponent<engine::Collider>())
        report.problem("", "IgnorePlayerCollisionC on '" + self.gameObject().name() +
                               "' has no collider; there is no collision to ignore");
}

}  // namespace

void IgnorePlayerCollisionC::describe(engine::TypeInfo<IgnorePlayerCollisionC>& t) {
    t.name("IgnorePlayerCollisionC").rule(checkIgnorePlayerCollision);
}

void IgnorePlayerCollisionC::start() {
    // The wait needs a routine, so start itself returns without delay.
    startRoutine(ignoreLater());
}

engine::Routine IgnorePlayerCollisionC::ignoreLater() {
    co_await engine::wait(kIgnoreAfter);
    // Read after the wait and not in start, so a main player set during the first 0.2 seconds is
    // still found.
    engine::GameObject* mainPlayer = engine().record<GlobalConditions>().mainPlayer.get();
    if (!mainPlayer) co_return;
    auto* physics = engine().findService<engine::Physics>();
    engine::Collider* playerCollider = mainPlayer->getComponent<engine::Collider>();
    engine::Collider* own = getComponent<engine::Collider>();
    // Both colliders are dereferenced below, so a missing one ends the routine here, as does an
    // engine without a physics service.
    if (!physics || !playerCollider || !own) co_return;
    physics->ignoreCollision(*playerCollider, *own);
}

}  // namespace outrider
