/*
 * Registers the game's component types by calling each subsystem's own function in turn, mission
 * first and frontend last.
 */
#include "game/game_types.h"

#include "checkpoints/checkpoint_types.h"
#include "combat/combat_types.h"
#include "frontend/frontend_types.h"
#include "mission/mission_types.h"
#include "player/player_types.h"

namespace outrider {

void registerGameTypes() {
    registerMissionTypes();
    registerCheckpointTypes();
    registerPlayerTypes();
    registerCombatTypes();
    registerFrontendTypes();
}

}  // namespace outrider
