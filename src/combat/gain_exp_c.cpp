/*
 * Grants experience once at start: the tag lookup fills `player`, and the award goes through that
 * object's CharacterStatus.
 */
#include "combat/gain_exp_c.h"

#include "platform/core/engine.h"
#include "platform/packages/rpg/character_status.h"

namespace outrider {

void GainEXPC::describe(engine::TypeInfo<GainEXPC>& t) {
    t.name("GainEXPC").field("expGain", &GainEXPC::expGain);
}

void GainEXPC::start() {
    player = engine().findWithTag("Player");
    // A missing player passes silently, while a player without a status is logged as a content
    // mistake.
    if (!player) return;
    if (auto* status = player->getComponent<engine::CharacterStatus>())
        status->gainEXP(expGain);
    else
        engine().log().warning("GainEXPC on '" + name() + "': the player '" + player->name() +
                               "' has no CharacterStatus to take the experience");
}

}  // namespace outrider
