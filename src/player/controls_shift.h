#pragma once
// ControlsShift: shows or hides a sit-in button from scene wiring (a trigger's calls, an event
// step). The two canvases are level content that nothing here switches.
#include "platform/core/behaviour.h"
#include "platform/core/type_registry.h"
#include "platform/ui/canvas.h"
#include "platform/ui/selectable.h"

namespace outrider {

class ControlsShift : public engine::Behaviour {
public:
    engine::Ref<engine::Button> SitIn;
    engine::Ref<engine::Canvas> PersonControl;
    engine::Ref<engine::Canvas> Travone_Canvas;

    // Shows / hides the SitIn button's object (nothing when it is not set).
    void ShowButton();
    void HideButton();

    static void describe(engine::TypeInfo<ControlsShift>& t);
};

}  // namespace outrider
