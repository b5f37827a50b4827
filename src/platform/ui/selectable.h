#pragma once
// Widgets that take clicks: the shared base, buttons and toggles (drop-downs: dropdown.h).
//
// A widget takes a click only while it is live (its object active in the hierarchy and the
// component enabled), `interactable`, and no canvas on or above it is disabled. Clicks come
// from the pointer pass (ui_events.h: press and release over the same widget) or from code
// through `click()` there, which makes the same checks. What a click does:
//   Button   runs its scene calls ("onClick"), then its code listeners (`onClick`).
//   Toggle   flips `isOn`.
//   Dropdown opens its list, or closes it when open.
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/ui/graphic.h"
#include "platform/ui/widget_event.h"

namespace engine {

enum class ClickResult;

class Selectable : public Behaviour {
public:
    bool interactable = true;
    Ref<Image> targetGraphic;  // the widget's own picture (its background)

    // Held down by the pointer right now, for a pressed look.
    bool isPressed() const { return pressed_; }

    void onDisable() override;

    static void describe(TypeInfo<Selectable>& t);

protected:
    Selectable() = default;
    // The widget's answer to a click that passed the checks.
    virtual void performClick() = 0;

private:
    friend class UiEvents;
    friend ClickResult click(Selectable& widget);
    bool pressed_ = false;
};

class Button final : public Selectable {
public:
    // Code listeners. The scene's calls are `onClickCalls`, the field "onClick".
    WidgetEvent<> onClick{"onClick"};
    std::vector<PersistentCall> onClickCalls;

    static void describe(TypeInfo<Button>& t);

protected:
    void performClick() override;
};

class Toggle final : public Selectable {
public:
    Ref<Image> graphic;  // the checkmark: shown (fade alpha 1) exactly while on
    // Code listeners get the new state. The scene's calls are `onValueChangedCalls`, the
    // field "onValueChanged".
    WidgetEvent<bool> onValueChanged{"onValueChanged"};
    std::vector<PersistentCall> onValueChangedCalls;

    bool isOn() const { return isOn_; }
    // Changing the state from code notifies, as a click does; setting the same state does not.
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on);

    void awake() override;

    static void describe(TypeInfo<Toggle>& t);

protected:
    void performClick() override;

private:
    void showCheckmark() const;
    bool isOn_ = false;
};

}  // namespace engine
