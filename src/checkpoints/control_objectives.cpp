#include "checkpoints/control_objectives.h"

#include "platform/core/engine.h"
#include "platform/ui/graphic.h"

namespace outrider {

void ControlObjectives::describe(engine::TypeInfo<ControlObjectives>& t) {
    t.name("ControlObjectives")
        .field("ObjectiveList", &ControlObjectives::ObjectiveList)
        .field("objectivesList", &ControlObjectives::objectivesList)
        .field("objectives", &ControlObjectives::objectives)
        .field("sp", &ControlObjectives::sp)
        .method("closeObjectivePopUp", &ControlObjectives::closeObjectivePopUp);
}

void ControlObjectives::start() {
    engine::Dropdown* list = ObjectiveList.get();
    if (!list) return;
    // The first row's background: the first child of the row template that holds the item
    // text. Any piece of that path may be missing; then the image step is skipped.
    const engine::Text* itemText = list->itemText.get();
    const engine::Transform* row = itemText ? itemText->transform().parent() : nullptr;
    const engine::Transform* background = row && row->childCount() > 0 ? row->child(0) : nullptr;
    if (engine::Image* image =
            background ? background->gameObject().getComponent<engine::Image>() : nullptr)
        image->sprite = sp;
    list->show();
}

void ControlObjectives::update() {
    if (ObjectiveList && !ObjectiveList->isExpanded()) ObjectiveList->show();
}

void ControlObjectives::closeObjectivePopUp() {
    gameObject().setActive(false);
}

}  // namespace outrider
