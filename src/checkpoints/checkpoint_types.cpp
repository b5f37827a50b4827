/*
 * Fills the global type registry with the checkpoint components. Each add names its type at
 * compile time, so the header that defines the type has to be included here. A component's name,
 * fields and callable methods are set out in its own static describe function, not in this list.
 */
#include "checkpoints/checkpoint_types.h"

#include "checkpoints/check_point_system.h"
#include "checkpoints/checkpoint_chain.h"
#include "checkpoints/control_objectives.h"
#include "checkpoints/cutscene_cameras.h"
#include "checkpoints/cutscene_manager.h"
#include "checkpoints/dialogue_text.h"
#include "checkpoints/global_condition.h"
#include "checkpoints/level_npc.h"
#include "checkpoints/level_zones.h"
#include "checkpoints/moving_looking_event.h"
#include "checkpoints/path_movers.h"
#include "checkpoints/player_activate_event.h"
#include "checkpoints/screen_items.h"
#include "checkpoints/transponder.h"
#include "platform/core/game_object.h"
#include "platform/core/type_registry.h"

namespace outrider {

void registerCheckpointTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::global();
    // A new component needs its own line here as well as a describe function; writing the class
    // alone does not put it in the registry.
    r.add<LevelNPC>();
    r.add<startNavmesh>();
    r.add<NM_MoveToDes>();
    r.add<NM_Patrol>();
    r.add<CheckPointSystem>();
    r.add<SetActiveObjects>();
    r.add<LevelStartCutscene>();
    r.add<EventCamera>();
    r.add<MovingLookingEvent>();
    r.add<CutsceneItem>();
    r.add<CutSceneManager>();
    r.add<DialogueManager>();
    r.add<PlayerActivateEvent>();
    r.add<AnimateText>();
    r.add<ShowTip>();
    r.add<TextDialogue>();
    r.add<MoveImage>();
    r.add<SimpleCheckpoint>();
    r.add<ObjectiveComplete>();
    r.add<ArrowPointer>();
    r.add<GlobalConditionC>();
    r.add<GlobalEventRaiser>();
    r.add<RaceDestination>();
    r.add<changeenv>();
    r.add<Transponder>();
    r.add<ControlObjectives>();
}

}  // namespace outrider
