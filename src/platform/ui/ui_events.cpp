/*
 * Turns presses and releases of mouse button 0 into clicks. A press stores either the topmost open
 * list and a row, or the widget under the pointer; the release takes that target back, looks at
 * the scene afresh and acts only if the pointer is still on the same one. Widget and option
 * clicks, from the pointer or from code, go through clickRefusal.
 */
#include "platform/ui/ui_events.h"

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/dropdown.h"

namespace engine {

const char* clickResultName(ClickResult result) {
    switch (result) {
        case ClickResult::Clicked:
            return "clicked";
        case ClickResult::Inactive:
            return "inactive";
        case ClickResult::CanvasDisabled:
            return "canvas disabled";
        case ClickResult::NotInteractable:
            return "not interactable";
        case ClickResult::ListClosed:
            return "list closed";
        case ClickResult::NoSuchOption:
            return "no such option";
    }
    return "?";
}

// The first failing check names the reason, so a widget that is both inactive and not interactable
// reports Inactive.
ClickResult clickRefusal(const Selectable& widget) {
    if (!widget.isActiveAndEnabled()) return ClickResult::Inactive;
    if (disabledCanvasAbove(widget.gameObject())) return ClickResult::CanvasDisabled;
    if (!widget.interactable) return ClickResult::NotInteractable;
    return ClickResult::Clicked;
}

ClickResult click(Selectable& widget) {
    const ClickResult r = clickRefusal(widget);
    if (r == ClickResult::Clicked) widget.performClick();
    return r;
}

ClickResult clickOption(Dropdown& dropdown, int index) {
    const ClickResult r = clickRefusal(dropdown);
    if (r != ClickResult::Clicked) return r;
    if (!dropdown.isExpanded()) return ClickResult::ListClosed;
    if (index < 0 || static_cast<std::size_t>(index) >= dropdown.options().size())
        return ClickResult::NoSuchOption;
    dropdown.pick(index);
    return ClickResult::Clicked;
}

// Both sizes must be positive or neither is taken: (0, 1080) leaves the old size whole.
void UiEvents::setScreenSize(int width, int height) {
    if (width > 0 && height > 0) screen_ = {width, height};
}

void UiEvents::uiEvents(Engine& engine) {
    const Input* input = engine.findService<Input>();
    if (!input) return;
    const bool down = input->getMouseButtonDown(0);
    const bool up = input->getMouseButtonUp(0);
    if (!down && !up) return;
    const glm::vec2 point = input->pointerPosition();
    // The press goes first because a release in the same frame needs the target it stores.
    if (down) pointerDown(engine, point);
    if (up) pointerUp(engine, point);
}

void UiEvents::pointerDown(Engine& engine, glm::vec2 point) {
    // A press can arrive while an earlier one is still held; the old widget must lose its pressed
    // look before it is forgotten.
    if (Selectable* held = pressed_.get()) held->pressed_ = false;
    pressed_.reset();
    list_.reset();
    row_ = -1;
    snapshot_.take(engine);
    if (!snapshot_.openLists().empty()) {
        Dropdown* open = snapshot_.openLists().back();
        list_ = open;
        row_ = open->itemAt(point);
        return;
    }
    if (Selectable* widget = snapshot_.widgetAt(point)) {
        pressed_ = widget;
        widget->pressed_ = true;
    }
}

void UiEvents::pointerUp(Engine& engine, glm::vec2 point) {
    // The press is copied out and cleared before anything runs, so every early return below leaves
    // none pending, and code run by the click sees no pressed widget.
    const Ref<Dropdown> list = list_;
    const Ref<Selectable> pressed = pressed_;
    const int row = row_;
    list_.reset();
    pressed_.reset();
    row_ = -1;
    if (list || pressed) snapshot_.take(engine);
    if (Dropdown* d = list.get()) {
        // Only while that list is still the one on top.
        const auto& open = snapshot_.openLists();
        if (open.empty() || open.back() != d) return;
        // Outside counts as row -1, so pressing and releasing outside closes the list, while
        // pressing row 2 and releasing on row 3 leaves it open.
        if (d->itemAt(point) != row) return;
        if (row >= 0)
            clickOption(*d, row);
        else
            d->hide();
        return;
    }
    Selectable* widget = pressed.get();
    // A widget that stopped being live since the press lost it (onDisable clears the flag).
    if (!widget || !widget->pressed_) return;
    widget->pressed_ = false;
    // A list that opened since the press also blocks the click.
    if (snapshot_.openLists().empty() && snapshot_.widgetAt(point) == widget) click(*widget);
}

}  // namespace engine
