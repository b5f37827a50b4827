// The virtual axis: a steering slider that writes a named axis from the held point's
// horizontal offset, and the same axis set from code.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "pad_scene.h"
#include "platform/packages/virtualinput/virtual_axis.h"

namespace {

using engine::Rect;
using engine::VirtualAxis;
using padtest::PadScene;
using padtest::TouchPhase;

constexpr Rect kSliderRect{100, 800, 400, 100};  // centre x 300, half-width 200

// -1 at the left edge, 1 at the right, clamped past the edges once held; 0 when let go.
// "Horizontal" reads the slider's value, plus the keys.
TEST(VirtualAxis, HeldPointSetsTheValueFromItsOffset) {
    struct Case {
        const char* name;
        float beginX;
        float dragX;
        float expected;   // after the drag
        const char* key;  // also held, or empty
        float horizontal;
    };
    const Case cases[] = {
        {"centre", 300, 300, 0.f, "", 0.f},
        {"left edge", 300, 100, -1.f, "", -1.f},
        {"right half", 300, 400, 0.5f, "", 0.5f},
        {"left quarter", 300, 250, -0.25f, "", -0.25f},
        {"past the right edge", 300, 900, 1.f, "", 1.f},
        {"past the left edge", 150, -50, -1.f, "", -1.f},
        {"keys add to it", 300, 400, 0.5f, "a", -0.5f},
        {"the sum is clamped", 300, 400, 0.5f, "d", 1.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PadScene s;
        auto& steer = s.control<VirtualAxis>("Steer", kSliderRect);
        if (*c.key) s.w.pressKey(c.key);
        s.touch(3, {c.beginX, 850}, TouchPhase::Began);
        EXPECT_TRUE(steer.isHeld());
        EXPECT_FLOAT_EQ(steer.value(), (c.beginX - 300.f) / 200.f);
        s.touch(3, {c.dragX, 1000}, TouchPhase::Moved);  // below the slider: still held
        EXPECT_FLOAT_EQ(steer.value(), c.expected);
        EXPECT_FLOAT_EQ(s.input.getAxis("Horizontal"), c.horizontal);
        s.touch(3, {c.dragX, 1000}, TouchPhase::Ended);
        EXPECT_FALSE(steer.isHeld());
        EXPECT_FLOAT_EQ(steer.value(), 0.f);
        EXPECT_FLOAT_EQ(s.input.getAxis("Horizontal"),
                        *c.key ? (c.key[0] == 'a' ? -1.f : 1.f) : 0.f);
    }
}

TEST(VirtualAxis, ATouchThatBeganElsewhereDoesNotMoveIt) {
    PadScene s;
    auto& steer = s.control<VirtualAxis>("Steer", kSliderRect);
    steer.axisName = "Steering";
    s.touch(1, {700, 850}, TouchPhase::Began);
    s.touch(1, {450, 850}, TouchPhase::Moved);
    EXPECT_FALSE(steer.isHeld());
    EXPECT_FLOAT_EQ(s.input.getAxis("Steering"), 0.f);
    EXPECT_EQ(s.w.errorCount(), 1u);  // reading "Steering" before anything set it is logged
}

// From code: clamped, a value that is not a number is 0, and Input reads what was set.
TEST(VirtualAxis, SetValueClamps) {
    struct Case {
        float set;
        float expected;
    };
    const Case cases[] = {
        {0.3f, 0.3f},
        {2.f, 1.f},
        {-3.f, -1.f},
        {std::numeric_limits<float>::quiet_NaN(), 0.f},
        {std::numeric_limits<float>::infinity(), 1.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        testworld::TestWorld w;
        auto& axis = w.make("Axis").addComponent<VirtualAxis>();
        axis.axisName = "Vertical";
        axis.setValue(c.set);
        EXPECT_FLOAT_EQ(axis.value(), c.expected);
        EXPECT_FLOAT_EQ(w.input().getAxis("Vertical"), c.expected);
        w.step(3);  // a value from code stays
        EXPECT_FLOAT_EQ(w.input().getAxis("Vertical"), c.expected);
    }
}

// Switched off while held (or after a value from code), the axis goes back to 0.
TEST(VirtualAxis, SwitchedOffGoesBackToZero) {
    PadScene s;
    auto& steer = s.control<VirtualAxis>("Steer", kSliderRect);
    s.touch(1, {450, 850}, TouchPhase::Began);
    ASSERT_FLOAT_EQ(s.input.getAxis("Horizontal"), 0.75f);
    s.canvas.setEnabled(false);
    s.w.step();
    EXPECT_FALSE(steer.isHeld());
    EXPECT_FLOAT_EQ(s.input.getAxis("Horizontal"), 0.f);
    s.canvas.setEnabled(true);
    s.touch(1, {400, 850}, TouchPhase::Moved);  // the same finger does not take it again
    EXPECT_FLOAT_EQ(s.input.getAxis("Horizontal"), 0.f);

    steer.setValue(-0.4f);
    steer.gameObject().setActive(false);
    EXPECT_FLOAT_EQ(s.input.getAxis("Horizontal"), 0.f);
}

}  // namespace
