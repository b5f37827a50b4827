#include "checkpoints/checkpoint_types.h"

#include "platform/core/game_object.h"
#include "platform/core/type_registry.h"
// <dispatch-includes>
#include "checkpoints/check_point_system.h"
// </dispatch-includes>
// <cutscene-includes>
#include "checkpoints/cutscene_manager.h"
#include "checkpoints/event_camera.h"
#include "checkpoints/level_start_cutscene.h"
#include "checkpoints/moving_looking_event.h"
// </cutscene-includes>
// <events-includes>
#include "checkpoints/animate_text.h"
#include "checkpoints/move_image.h"
#include "checkpoints/player_activate_event.h"
#include "checkpoints/show_tip.h"
#include "checkpoints/text_dialogue.h"
// </events-includes>
// <props-includes>
#include "checkpoints/arrow_pointer.h"
#include "checkpoints/changeenv.h"
#include "checkpoints/control_objectives.h"
#include "checkpoints/global_condition.h"
#include "checkpoints/global_event_raiser.h"
#include "checkpoints/race_destination.h"
#include "checkpoints/simple_checkpoint.h"
#include "checkpoints/transponder.h"
// </props-includes>

namespace outrider {

void registerCheckpointTypes() {
    [[maybe_unused]] engine::TypeRegistry& r = engine::TypeRegistry::global();
    // <dispatch>
    r.add<CheckPointSystem>();
    r.add<SetActiveObjects>();
    // </dispatch>
    // <cutscene>
    r.add<LevelStartCutscene>();
    r.add<EventCamera>();
    r.add<MovingLookingEvent>();
    r.add<CutsceneItem>();
    r.add<CutSceneManager>();
    r.add<DialogueManager>();
    // </cutscene>
    // <events>
    r.add<PlayerActivateEvent>();
    r.add<AnimateText>();
    r.add<ShowTip>();
    r.add<TextDialogue>();
    r.add<MoveImage>();
    // </events>
    // <props>
    r.add<SimpleCheckpoint>();
    r.add<ObjectiveComplete>();
    r.add<ArrowPointer>();
    r.add<GlobalConditionC>();
    r.add<GlobalEventRaiser>();
    r.add<RaceDestination>();
    r.add<changeenv>();
    r.add<Transponder>();
    r.add<ControlObjectives>();
    // </props>
}

}  // namespace outrider
