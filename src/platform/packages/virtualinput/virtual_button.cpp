/*
 * Holds one named Input button while a touch or code keeps it down. Update turns the polled touch
 * into the same setDownState and setUpState calls that code makes, with down_ recording the hold.
 */
#include "platform/packages/virtualinput/virtual_button.h"

#include "platform/core/engine.h"
#include "platform/input/input.h"

namespace engine {

void VirtualButton::describe(TypeInfo<VirtualButton>& t) {
    t.name("VirtualButton")
        .field("buttonName", &VirtualButton::buttonName)
        .field("touchable", &VirtualButton::touchable)
        .method("setDownState", &VirtualButton::setDownState)
        .method("setUpState", &VirtualButton::setUpState);
}

void VirtualButton::setDownState() {
    down_ = true;
    if (auto* input = engine().findService<Input>()) input->pressButton(buttonName);
}

void VirtualButton::setUpState() {
    // Dropped before the early return, so a touch is forgotten even when the button is not down.
    touch_.cancel();
    // Makes a repeated release harmless: Input hears one only after a press from here.
    if (!down_) return;
    down_ = false;
    if (auto* input = engine().findService<Input>()) input->releaseButton(buttonName);
}

void VirtualButton::update() {
    const bool live = touchable && takesScreenInput(*this);
    if (!live) {
        if (touch_.holding()) setUpState();
        return;
    }
    const TouchStep step = touch_.poll(engine(), screenRectOfControl(*this), !down_);
    // Press is handled before release, so a step reporting both still leaves the button up.
    if (step.began) setDownState();
    if (step.ended) setUpState();
}

void VirtualButton::onDisable() {
    setUpState();
}

}  // namespace engine
