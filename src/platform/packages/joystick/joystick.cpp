/*
 * Turns a finger, or calls from code, into two input axes and a moving handle. Touches polled in
 * update() and points given to press() and drag() both end in moveTo(), which places the handle,
 * works out value_ and writes the axes. release() undoes all of it, and is also the way out when
 * the stick is disabled or stops taking screen input. held_ marks the span between the two, and
 * handleHome_ is valid only within it.
 */
#include "platform/packages/joystick/joystick.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"

namespace engine {

void AlphaControll::describe(TypeInfo<AlphaControll>& t) {
    t.name("AlphaControll")
        .field("idleAlpha", &AlphaControll::idleAlpha)
        .field("pressedAlpha", &AlphaControll::pressedAlpha);
}

void Joystick::describe(TypeInfo<Joystick>& t) {
    t.name("Joystick")
        .field("horizontalAxis", &Joystick::horizontalAxis)
        .field("verticalAxis", &Joystick::verticalAxis)
        .field("radius", &Joystick::radius)
        .field("deadZone", &Joystick::deadZone)
        .field("handle", &Joystick::handle)
        .field("background", &Joystick::background)
        .field("alphaControll", &Joystick::alphaControll)
        .method("release", &Joystick::release);
}

void Joystick::start() {
    showAlpha();
}

void Joystick::press(glm::vec2 referencePoint) {
    if (!takesScreenInput(*this)) return;
    // A press from code takes the stick over from a finger that may be holding it.
    touch_.cancel();
    if (!held_) {
        held_ = true;
        // The home position is recorded only when a hold begins; on a repeated press the handle is
        // already displaced, and home would drift.
        if (handle) handleHome_ = handle->anchoredPosition;
        showAlpha();
    }
    moveTo(referencePoint);
}

void Joystick::drag(glm::vec2 referencePoint) {
    if (held_) moveTo(referencePoint);
}

void Joystick::release() {
    touch_.cancel();
    // update() calls this every frame while input is not taken, so an idle stick must return here
    // and not write zeros over axes set by others.
    if (!held_) return;
    held_ = false;
    value_ = glm::vec2(0.f);
    if (RectTransform* h = handle.get()) h->anchoredPosition = handleHome_;
    writeAxes();
    showAlpha();
}

void Joystick::moveTo(glm::vec2 referencePoint) {
    // Screen offset (y down) in units of the radius, clamped to the unit circle.
    const glm::vec2 centre = screenRectOfControl(*this).center();
    // Keeps a zero or negative radius from dividing by zero or turning the direction round.
    const float r = std::max(radius, 1e-3f);
    glm::vec2 raw = (referencePoint - centre) / r;
    const float length = glm::length(raw);
    if (!std::isfinite(length)) {
        raw = glm::vec2(0.f);
    } else if (length > 1.f) {
        raw /= length;
    }
    const float clamped = std::min(length, 1.f);
    if (RectTransform* h = handle.get()) h->anchoredPosition = handleHome_ + raw * r;

    const float dz = std::clamp(deadZone, 0.f, 1.f);
    // This also catches the cases that would divide by zero below: a dead zone of 1, and a point
    // exactly at the centre.
    if (!std::isfinite(length) || clamped <= dz) {
        value_ = glm::vec2(0.f);
    } else {
        // Stretches what lies beyond the dead zone to 0..1, so the value does not jump at its
        // edge. With radius 100, dead zone 0.2 and a point 60 to the right, clamped is 0.6, scaled
        // is 0.4 / 0.8 = 0.5 and the value (0.5, 0). The y sign is flipped so that up is positive.
        const float scaled = (clamped - dz) / (1.f - dz);
        value_ = glm::vec2(raw.x, -raw.y) * (scaled / clamped);
    }
    writeAxes();
}

void Joystick::writeAxes() const {
    Input* input = engine().findService<Input>();
    if (!input) return;
    input->setAxis(horizontalAxis, value_.x);
    input->setAxis(verticalAxis, value_.y);
}

void Joystick::showAlpha() const {
    const float alpha = held_ ? alphaControll.pressedAlpha : alphaControll.idleAlpha;
    if (Image* b = background.get()) b->color.a = alpha;
    if (RectTransform* h = handle.get())
        if (Image* knob = h->gameObject().getComponent<Image>()) knob->color.a = alpha;
}

void Joystick::update() {
    if (!takesScreenInput(*this)) {
        release();
        return;
    }
    if (held_ && !touch_.holding()) {  // held from code: keep the axes written
        writeAxes();
        return;
    }
    const TouchStep step = touch_.poll(engine(), screenRectOfControl(*this), !held_);
    if (step.began) {
        held_ = true;
        if (handle) handleHome_ = handle->anchoredPosition;
        showAlpha();
    }
    if (held_) moveTo(step.point);
    // Comes after the move, so the step that ends a touch leaves the axes at zero and the handle
    // at home.
    if (step.ended) release();
}

// Without this, a stick disabled while held would stay held, with its handle displaced.
void Joystick::onDisable() {
    release();
}

}  // namespace engine
