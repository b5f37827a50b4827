/*
 * Drives one named Input axis from a held touch or from code. Each update polls the touch and
 * passes the result to setValue, which stores it and writes the axis.
 */
#include "platform/packages/virtualinput/virtual_axis.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/input/input.h"

namespace engine {

void VirtualAxis::describe(TypeInfo<VirtualAxis>& t) {
    t.name("VirtualAxis")
        .field("axisName", &VirtualAxis::axisName)
        .field("touchable", &VirtualAxis::touchable)
        .method("setValue", &VirtualAxis::setValue);
}

void VirtualAxis::setValue(float v) {
    // NaN is tested first because clamp's comparisons with it are false and would let it through.
    value_ = std::isnan(v) ? 0.f : std::clamp(v, -1.f, 1.f);
    if (auto* input = engine().findService<Input>()) input->setAxis(axisName, value_);
}

void VirtualAxis::update() {
    const bool live = touchable && takesScreenInput(*this);
    if (!live) {
        // Only a touch hold is reset here; a value set from code stays.
        if (touch_.holding()) {
            touch_.cancel();
            setValue(0.f);
        }
        return;
    }
    const Rect rect = screenRectOfControl(*this);
    const TouchStep step = touch_.poll(engine(), rect, true);
    if (step.holding) {
        const float half = rect.width * 0.5f;
        // With a rectangle 200 wide centred at x 300, a touch at 350 gives 50 / 100 = 0.5. Zero
        // width gives 0 instead of a division by zero.
        setValue(half > 0.f ? (step.point.x - rect.center().x) / half : 0.f);
    } else if (step.ended) {
        setValue(0.f);
    }
}

void VirtualAxis::onDisable() {
    touch_.cancel();
    // An axis already at 0 is not written again, so disabling it leaves Input's value alone.
    if (value_ != 0.f) setValue(0.f);
}

}  // namespace engine
