/*
 * Describes the cutscene holders to the type system, which is all the code they have.
 */
#include "checkpoints/cutscene_manager.h"

#include "platform/core/game_object.h"
#include "platform/render/camera.h"

namespace outrider {

void CutsceneItem::describe(engine::TypeInfo<CutsceneItem>& t) {
    t.name("CutsceneItem")
        .field("cutsceneCameras", &CutsceneItem::cutsceneCameras)
        .field("CutsceneObject", &CutsceneItem::CutsceneObject)
        .field("CutsceneTime", &CutsceneItem::CutsceneTime)
        .field("isSkipable", &CutsceneItem::isSkipable);
}

void CutSceneManager::describe(engine::TypeInfo<CutSceneManager>& t) {
    // The list's elements are CutsceneItem records, whose own fields are described separately
    // above.
    t.name("CutSceneManager").field("CutsceneItems", &CutSceneManager::CutsceneItems);
}

void DialogueManager::describe(engine::TypeInfo<DialogueManager>& t) {
    // Name only, since the component has no fields.
    t.name("DialogueManager");
}

}  // namespace outrider
