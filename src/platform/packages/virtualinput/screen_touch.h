#pragma once
// What on-screen controls (virtual buttons, axes, the joystick) share: whether a control
// takes screen input now, and the hold of one touch that began on it.
//
// A control takes screen input while it is live (object active, component enabled), its
// object has a RectTransform under a canvas, and no canvas on it or above it is disabled.
//
// `ScreenTouch` follows one finger. Polled once a frame from the control's `update`, it looks
// at Input's touches and, while no touch is down at all, at the pointer and mouse button 0
// (with touch-as-mouse on, the mouse button comes from the first touch, which is then read as
// that touch, not twice). A touch that begins inside the rectangle is taken and followed until
// it ends or is canceled, wherever it goes; touches that began elsewhere are left to the other
// controls, so a thumb on the joystick and another on a button hold both. A touch that began
// and ended within one frame is a tap: it begins and ends in the same poll (poll every frame
// for this; after a gap, a touch found ended is not taken). Positions are
// window pixels mapped onto reference pixels by UiEvents when there is such a service; without
// one they are taken as reference pixels.
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/ui/rect.h"

namespace engine {

class Behaviour;
class Engine;

// True while `control` reacts to the screen (see above).
bool takesScreenInput(const Behaviour& control);
// The rectangle `control` covers on the reference screen.
Rect screenRectOfControl(const Behaviour& control);

// What one poll saw.
struct TouchStep {
    bool began = false;    // a touch or click was taken this poll
    bool ended = false;    // the held one ended this poll (it may also have begun: a tap)
    bool holding = false;  // still held after this poll
    glm::vec2 point{0.f};  // the held point (its last point when it ended), reference pixels
};

class ScreenTouch {
public:
    // Follows the held touch, or takes a new one that begins inside `rect` when `canBegin`.
    TouchStep poll(Engine& engine, const Rect& rect, bool canBegin);
    // Lets go without waiting for the touch to end; that touch is not taken again.
    void cancel();
    bool holding() const { return source_ != Source::None; }

private:
    enum class Source { None, Touch, Mouse };
    Source source_ = Source::None;
    int touchId_ = 0;
    // Touch ids down at the last poll and its frame, to tell a one-frame tap from the end of a
    // touch that began before the control was polled.
    std::vector<int> seen_;
    std::uint64_t seenFrame_ = 0;
    std::vector<int> scratch_;
};

}  // namespace engine
