/*
 * Carries out accepted clicks for buttons and toggles, and drops a press when a widget is
 * disabled. Toggle clicks go through setIsOn, so a click and a change from code notify alike.
 */
#include "platform/ui/selectable.h"

#include "platform/core/game_object.h"

namespace engine {

void Selectable::describe(TypeInfo<Selectable>& t) {
    t.name("Selectable")
        .field("interactable", &Selectable::interactable)
        .field("targetGraphic", &Selectable::targetGraphic);
}

void Selectable::onDisable() {
    // UiEvents::pointerUp ignores a widget whose flag is down, so being disabled cancels the press
    // even if the widget is enabled again before the release.
    pressed_ = false;
}

void Button::describe(TypeInfo<Button>& t) {
    t.name("Button").base<Selectable>().field("onClick", &Button::onClickCalls);
}

void Button::performClick() {
    // A scene call may destroy the button, so `onClick` is reached only if the Ref still holds.
    const Ref<Button> self(*this);
    invokePersistentCalls(*this, onClick.name(), onClickCalls);
    if (self) onClick.invoke(*this);
}

void Toggle::describe(TypeInfo<Toggle>& t) {
    t.name("Toggle")
        .base<Selectable>()
        .field("isOn", &Toggle::isOn_)
        .field("graphic", &Toggle::graphic)
        .field("onValueChanged", &Toggle::onValueChangedCalls)
        .method("setIsOn", &Toggle::setIsOn);
}

void Toggle::awake() {
    // describe exposes the raw state without setIsOn, so the checkmark is matched to it here.
    showCheckmark();
}

void Toggle::setIsOnWithoutNotify(bool on) {
    isOn_ = on;
    showCheckmark();
}

void Toggle::setIsOn(bool on) {
    if (on == isOn_) return;
    // The state changes before anyone is told, so a listener that sets the same state again stops
    // at the test above instead of looping.
    setIsOnWithoutNotify(on);
    const Ref<Toggle> self(*this);
    invokePersistentCalls(*this, onValueChanged.name(), onValueChangedCalls, Value(on));
    if (self) onValueChanged.invoke(*this, on);
}

void Toggle::performClick() {
    setIsOn(!isOn_);
}

void Toggle::showCheckmark() const {
    if (Image* mark = graphic.get()) mark->setFadeAlpha(isOn_ ? 1.f : 0.f);
}

}  // namespace engine
