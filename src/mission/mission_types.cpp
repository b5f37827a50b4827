#include "mission/mission_types.h"

#include "checkpoints/checkpoint_types.h"
#include "checkpoints/level_npc.h"
#include "checkpoints/path_movers.h"
#include "combat/combat_types.h"
#include "frontend/charactere.h"
#include "frontend/levelmanager.h"
#include "frontend/loading_bar_script.h"
#include "frontend/menu.h"
#include "frontend/play_when_owned.h"
#include "frontend/scene_buttons.h"
#include "frontend/share.h"
#include "mission/audio_manager.h"
#include "mission/game_manager.h"
#include "mission/hud_popup_manager.h"
#include "mission/level_manager.h"
#include "mission/lvl.h"
#include "mission/objective_manager.h"
#include "player/player_types.h"

namespace outrider {

void registerMissionTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::global();
    r.add<ObjectiveManager>();
    r.add<LevelManager>();
    r.add<HUD_PopupManager>();
    r.add<AudioManager>();
    r.add<GameManager>();
    r.add<lvl>();
    r.add<LevelNPC>();
    r.add<startNavmesh>();
    r.add<NM_MoveToDes>();
    r.add<NM_Patrol>();
    registerCheckpointTypes();
    registerPlayerTypes();
    registerCombatTypes();
    r.add<LoadingBarScript>();
    r.add<levelmanager>();
    r.add<Charactere>();
    r.add<PlayWhenOwned>();
    r.add<share>();
    r.add<menu>();
    r.add<MainCamScene1>();
    r.add<MainCamScene2>();
    r.add<TitleCanvasC>();
    r.add<SettingManager>();
}

}  // namespace outrider
