/*
 * Sets the active flag of the object that holds the SitIn button, through two methods registered
 * by name; the canvases are only registered as fields.
 */
#include "player/controls_shift.h"

#include "platform/core/game_object.h"

namespace outrider {

void ControlsShift::describe(engine::TypeInfo<ControlsShift>& t) {
    t.name("ControlsShift")
        .field("SitIn", &ControlsShift::SitIn)
        .field("PersonControl", &ControlsShift::PersonControl)
        .field("Travone_Canvas", &ControlsShift::Travone_Canvas)
        .method("ShowButton", &ControlsShift::ShowButton)
        .method("HideButton", &ControlsShift::HideButton);
}

void ControlsShift::ShowButton() {
    // Sets the state instead of flipping it, so repeated calls do no harm.
    if (engine::Button* b = SitIn.get()) b->gameObject().setActive(true);
}

void ControlsShift::HideButton() {
    if (engine::Button* b = SitIn.get()) b->gameObject().setActive(false);
}

}  // namespace outrider
