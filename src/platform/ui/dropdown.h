#pragma once
// A drop-down: a list of option texts and the selected index, `value`.
//
// - `value` is always an index into the options, or 0 when there are none: setting clamps it,
//   and an out-of-range value from a scene file reads clamped.
// - Setting the value from code notifies (scene calls, then code listeners, with the new
//   index), as picking an option does; setting the value it already has does not. Use
//   `setValueWithoutNotify` to change it quietly. Changing the options never notifies; the
//   value is clamped to the new list.
// - The list opens with `show()` (or a click on the drop-down) and closes with `hide()`, a
//   pick, a click outside it, or when the drop-down stops being live. `show()` does nothing
//   on a drop-down that is not live or not interactable.
// - While open, the list is on top of every canvas: option i is a row as tall as the
//   drop-down, just below it (`itemRect`). A press and release over the same row picks that
//   option and closes the list; a click anywhere else only closes it.
// - `captionText`, when set, shows the selected option's text (empty with no options).
//   `itemText` is the label of the list's row template, for scenes that style the rows.
#include <string>
#include <vector>

#include "platform/ui/selectable.h"

namespace engine {

class Dropdown final : public Selectable {
public:
    Ref<Text> captionText;
    Ref<Text> itemText;
    WidgetEvent<int> onValueChanged{"onValueChanged"};
    std::vector<PersistentCall> onValueChangedCalls;  // the field "onValueChanged"

    int value() const;
    void setValue(int index);
    void setValueWithoutNotify(int index);

    const std::vector<std::string>& options() const { return options_; }
    void setOptions(std::vector<std::string> options);
    void addOptions(const std::vector<std::string>& options);
    void clearOptions();
    // Writes the selected option's text into `captionText`.
    void refreshShownValue();

    void show();
    void hide();
    bool isExpanded() const { return expanded_; }
    // Row `index` of the open list, in reference pixels.
    Rect itemRect(int index) const;
    // The row under `point` (reference pixels), or -1.
    int itemAt(glm::vec2 point) const;

    void awake() override;
    void onDisable() override;

    static void describe(TypeInfo<Dropdown>& t);

protected:
    void performClick() override;

private:
    friend ClickResult clickOption(Dropdown& dropdown, int index);
    int clamped(int index) const;
    void pick(int index);

    std::vector<std::string> options_;
    int value_ = 0;
    bool expanded_ = false;
};

}  // namespace engine
