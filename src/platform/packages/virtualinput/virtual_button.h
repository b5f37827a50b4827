#pragma once
// A virtual button: holds one of Input's named buttons, from code or from an on-screen
// control.
//
// From code (and by name, for button wiring and scripts): `setDownState` presses the button
// (Input::pressButton) and `setUpState` lets it go (Input::releaseButton). On screen: while
// `touchable` and the button takes screen input (screen_touch.h: live, with a RectTransform
// under an enabled canvas), a touch, or the mouse's left button, that begins inside its
// rectangle presses it, and it is held until that touch ends, wherever the finger goes.
// A button that is disabled, deactivated, put under a disabled canvas or made untouchable
// while held lets go at once (an on-screen hold at its next update; a switch-off through
// onDisable, which also lets go of a press from code).
//
// `isDown` is this component's own hold; Input's button may be held by its keys as well.
// Input keeps one code press per button name, so two virtual buttons with one name share it.
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/type_info.h"
#include "platform/packages/virtualinput/screen_touch.h"

namespace engine {

class VirtualButton : public Behaviour {
public:
    std::string buttonName = "Fire1";
    bool touchable = true;

    void setDownState();
    void setUpState();
    bool isDown() const { return down_; }

    void update() override;
    void onDisable() override;

    static void describe(TypeInfo<VirtualButton>& t);

private:
    ScreenTouch touch_;
    bool down_ = false;
};

}  // namespace engine
