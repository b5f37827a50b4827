/*
 * Puts the mission subsystem's six component classes into the global type registry, where scene
 * loading can find them.
 */
#include "mission/mission_types.h"

#include "mission/audio_manager.h"
#include "mission/game_manager.h"
#include "mission/hud_popup_manager.h"
#include "mission/level_manager.h"
#include "mission/lvl.h"
#include "mission/objective_manager.h"
#include "platform/core/type_registry.h"

namespace outrider {

void registerMissionTypes() {
    // Held by reference, so the adds below reach the shared registry, not a local copy.
    engine::TypeRegistry& r = engine::TypeRegistry::global();
    r.add<ObjectiveManager>();
    r.add<LevelManager>();
    r.add<HUD_PopupManager>();
    r.add<AudioManager>();
    r.add<GameManager>();
    r.add<lvl>();
}

}  // namespace outrider
