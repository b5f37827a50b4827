#pragma once
// The pointer event pass (frame phase 2) and clicks from code.
//
// `UiEvents` is a service. Each frame it reads Input's pointer position and mouse button 0
// (with touch-as-mouse on, the first touch drives both) and:
//   - on a press, finds what is under the pointer (ui_snapshot.h) and remembers it;
//   - on a release, clicks the widget pressed if the pointer is over that same widget now,
//     and the widget still takes clicks (selectable.h). A press on one widget and a release
//     on another, or on nothing, is no click; neither is a press on a widget that stopped
//     being live before the release. A press and a release in the same frame count, both at
//     the frame's pointer position (Input keeps one position per frame).
//   - while a drop-down's list is open it takes every press: a press and release on the same
//     row picks it, a press and release outside the list closes it; nothing beneath gets it.
// Pointer positions are window pixels, which are the pixels widgets are laid out in (canvas.h),
// so a point needs no mapping. Without an Input service the pass does nothing.
//
// `click`, `clickOption` make the same checks from code (tests, tools, the test world).
#include <glm/vec2.hpp>

#include "platform/core/object.h"
#include "platform/core/service.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_snapshot.h"

namespace engine {

enum class ClickResult {
    Clicked,
    Inactive,         // the widget is not live: object inactive, or the component disabled
    CanvasDisabled,   // a canvas on or above it is disabled
    NotInteractable,  // `interactable` is off
    ListClosed,       // an option was picked on a drop-down whose list is not open
    NoSuchOption,     // the option index is outside the options
};
const char* clickResultName(ClickResult result);

// Why `widget` would refuse a click now; Clicked when it would take one.
ClickResult clickRefusal(const Selectable& widget);
// Clicks `widget` if it takes clicks (what a press and release over it do).
ClickResult click(Selectable& widget);
// Picks option `index` of `dropdown`'s open list (what a click on that row does).
ClickResult clickOption(Dropdown& dropdown, int index);

class UiEvents : public Service {
public:
    void uiEvents(Engine& engine) override;

    // The window's size in pixels, which pointer positions are given in.
    void setScreenSize(int width, int height);
    glm::ivec2 screenSize() const { return screen_; }

    // What the pass does for a press or a release at `point`, in screen pixels.
    void pointerDown(Engine& engine, glm::vec2 point);
    void pointerUp(Engine& engine, glm::vec2 point);

    // The widget held down now, or null.
    Selectable* pressedWidget() const { return pressed_.get(); }

private:
    UiSnapshot snapshot_;
    Ref<Selectable> pressed_;
    Ref<Dropdown> list_;  // the open list a press went to
    int row_ = -1;        // the row pressed, or -1 for a press outside the list
    glm::ivec2 screen_{static_cast<int>(kReferenceWidth), static_cast<int>(kReferenceHeight)};
};

}  // namespace engine
