/*
 * Keeps a selected index in step with a list of option texts, and tracks whether that list is
 * open. Edits to the options end in setValueWithoutNotify, which clamps the index and rewrites the
 * caption; setValue adds the notifications on top. Row positions are derived from the drop-down's
 * own screen rectangle on each call.
 */
#include "platform/ui/dropdown.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"

namespace engine {

void Dropdown::describe(TypeInfo<Dropdown>& t) {
    t.name("Dropdown")
        .base<Selectable>()
        .field("options", &Dropdown::options_)
        .field("value", &Dropdown::value_)
        .field("captionText", &Dropdown::captionText)
        .field("itemText", &Dropdown::itemText)
        .field("onValueChanged", &Dropdown::onValueChangedCalls)
        .method("setValue", &Dropdown::setValue)
        .method("show", &Dropdown::show)
        .method("hide", &Dropdown::hide);
}

int Dropdown::clamped(int index) const {
    // Without options the upper bound would be -1, below the lower one, which std::clamp does not
    // allow.
    if (options_.empty()) return 0;
    return std::clamp(index, 0, static_cast<int>(options_.size()) - 1);
}

int Dropdown::value() const {
    return clamped(value_);
}

void Dropdown::setValueWithoutNotify(int index) {
    value_ = clamped(index);
    refreshShownValue();
}

void Dropdown::setValue(int index) {
    const int next = clamped(index);
    // Compares with the clamped reading: a stored 7 with three options already counts as 2, so
    // setValue(2) only tidies the stored number and tells no one.
    if (next == value()) {
        value_ = next;
        return;
    }
    setValueWithoutNotify(next);
    // The scene calls can run code that destroys this drop-down, so the Ref is tested before the
    // listeners are touched.
    const Ref<Dropdown> self(*this);
    invokePersistentCalls(*this, onValueChanged.name(), onValueChangedCalls, Value(next));
    if (self) onValueChanged.invoke(*this, next);
}

void Dropdown::setOptions(std::vector<std::string> options) {
    options_ = std::move(options);
    setValueWithoutNotify(value_);
}

void Dropdown::addOptions(const std::vector<std::string>& options) {
    options_.insert(options_.end(), options.begin(), options.end());
    setValueWithoutNotify(value_);
}

void Dropdown::clearOptions() {
    options_.clear();
    setValueWithoutNotify(0);
}

void Dropdown::refreshShownValue() {
    if (Text* caption = captionText.get())
        caption->text =
            options_.empty() ? std::string() : options_[static_cast<std::size_t>(value())];
}

void Dropdown::show() {
    if (isActiveAndEnabled() && interactable) expanded_ = true;
}

void Dropdown::hide() {
    expanded_ = false;
}

Rect Dropdown::itemRect(int index) const {
    const Rect r = screenRectOf(gameObject());
    // Row 0 starts at the bottom edge: for a drop-down at y 100 and 30 tall, row 2 starts at 130 +
    // 60 = 190.
    return {r.x, r.yMax() + r.height * static_cast<float>(index), r.width, r.height};
}

int Dropdown::itemAt(glm::vec2 point) const {
    const Rect r = screenRectOf(gameObject());
    // The row is found by dividing by this height, so a flat rectangle has no rows.
    if (r.height <= 0.f) return -1;
    const Rect list{r.x, r.yMax(), r.width, r.height * static_cast<float>(options_.size())};
    if (!list.contains(point)) return -1;
    const int row = static_cast<int>((point.y - list.y) / r.height);
    // Rounding near the bottom edge could give one row too many, hence the cap. An empty list has
    // no height and has already returned -1.
    return std::min(row, static_cast<int>(options_.size()) - 1);
}

void Dropdown::awake() {
    refreshShownValue();
}

void Dropdown::onDisable() {
    Selectable::onDisable();
    // Without this the list would still be open when the drop-down is enabled again.
    hide();
}

void Dropdown::performClick() {
    if (expanded_)
        hide();
    else
        show();
}

void Dropdown::pick(int index) {
    // Closing first lets listeners see a closed list, and leaves no member access after setValue,
    // whose listeners may destroy the drop-down.
    hide();
    setValue(index);
}

}  // namespace engine
