#pragma once
// A virtual axis: writes one of Input's named axes (Input::setAxis), from code or from an
// on-screen slider.
//
// `setValue` clamps to -1..1 (a value that is not a number is 0) and writes the axis at once.
// On screen: while `touchable` and the axis takes screen input (screen_touch.h), a touch, or
// the mouse's left button, that begins inside its rectangle sets the value every frame from
// the held point's horizontal offset from the rectangle's centre: -1 at the left edge, 1 at
// the right edge, clamped beyond them (a steering slider). When that touch ends the value
// goes back to 0. Switched off (disabled, deactivated, under a disabled canvas, made
// untouchable) while held, it lets go at once; disabling also sets a value from code back to 0.
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/type_info.h"
#include "platform/packages/virtualinput/screen_touch.h"

namespace engine {

class VirtualAxis : public Behaviour {
public:
    std::string axisName = "Horizontal";
    bool touchable = true;

    void setValue(float v);
    float value() const { return value_; }
    // Held by a touch or click now.
    bool isHeld() const { return touch_.holding(); }

    void update() override;
    void onDisable() override;

    static void describe(TypeInfo<VirtualAxis>& t);

private:
    ScreenTouch touch_;
    float value_ = 0.f;
};

}  // namespace engine
