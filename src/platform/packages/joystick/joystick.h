#pragma once
// The on-screen joystick: a stick that a thumb (or the mouse) drags, writing two of Input's
// axes ("Horizontal" and "Vertical" by default), so that walking, riding and driving read it
// exactly as they read the keys.
//
// The stick's rest point is the centre of its object's rectangle (reference pixels). Held at a
// point, its raw deflection is the offset from the centre divided by `radius`, x right and
// y up (screen y grows downward), clamped to length 1. Within `deadZone` of the centre the
// value is 0; beyond it the length is rescaled so that it grows from 0 at the dead zone's edge
// to 1 at full deflection, the direction unchanged. While held it writes both axes every
// frame; when let go it writes 0 to both, once.
//
// Held from the screen: while the stick takes screen input (screen_touch.h: live, with a
// RectTransform under an enabled canvas), a touch or click that begins inside its rectangle
// takes it and drags it until that touch ends. From code (tests, scripts): `press` at a point
// (reference pixels; ignored while the stick does not take screen input), `drag` to another
// point, `release`. A code press takes the stick over from a touch.
//
// Looks: `handle` (the knob, optional) is moved with the held point, clamped to the radius,
// by its anchoredPosition, and goes back to where it was when let go. `background` (optional)
// and the handle's own Image (if it has one) get alpha `alphaControll.pressedAlpha` while
// held and `idleAlpha` otherwise, from the stick's start (before the first frame is drawn).
//
// Switched off (disabled, deactivated, under a disabled canvas) while held, it lets go at once.
#include <string>

#include <glm/vec2.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/type_info.h"
#include "platform/packages/virtualinput/screen_touch.h"

namespace engine {

class Image;
class RectTransform;

// The joystick images' alpha when idle and while held.
struct AlphaControll {
    float idleAlpha = 0.5f;
    float pressedAlpha = 1.f;

    static void describe(TypeInfo<AlphaControll>& t);
    friend bool operator==(const AlphaControll&, const AlphaControll&) = default;
};

class Joystick : public Behaviour {
public:
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    float radius = 120.f;  // reference pixels of full deflection
    float deadZone = 0.1f;
    Ref<RectTransform> handle;
    Ref<Image> background;
    AlphaControll alphaControll;

    void press(glm::vec2 referencePoint);
    void drag(glm::vec2 referencePoint);
    void release();
    bool isHeld() const { return held_; }
    // x right, y up, length <= 1; 0 while not held.
    glm::vec2 value() const { return value_; }

    void start() override;
    void update() override;
    void onDisable() override;

    static void describe(TypeInfo<Joystick>& t);

private:
    void moveTo(glm::vec2 referencePoint);
    void writeAxes() const;
    void showAlpha() const;

    ScreenTouch touch_;
    bool held_ = false;
    glm::vec2 value_{0.f};
    glm::vec2 handleHome_{0.f};
};

}  // namespace engine
