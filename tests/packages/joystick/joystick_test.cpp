// The on-screen joystick: its value from the held point (clamping, dead zone, y up), the axes
// Input then reports, the knob and the alpha, and letting go.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "../virtualinput/pad_scene.h"
#include "platform/core/type_registry.h"
#include "platform/packages/joystick/joystick.h"
#include "platform/packages/joystick/joystick_types.h"
#include "platform/packages/virtualinput/virtual_axis.h"
#include "platform/packages/virtualinput/virtual_button.h"
#include "platform/ui/graphic.h"

namespace {

using engine::Image;
using engine::Joystick;
using engine::Rect;
using engine::RectTransform;
using padtest::PadScene;
using padtest::TouchPhase;

constexpr Rect kStickRect{100, 640, 300, 300};  // left-hand thumb area
constexpr glm::vec2 kCentre{250, 790};

// A stick as a HUD has it: a background image, and a knob with its own image at the centre.
struct StickScene : PadScene {
    Joystick& stick = control<Joystick>("Stick", kStickRect);
    Image& background = stick.gameObject().addComponent<Image>();
    engine::GameObject& knob = w.make("Knob", &stick.gameObject());
    RectTransform& knobRect = knob.addComponent<RectTransform>();
    Image& knobImage = knob.addComponent<Image>();

    StickScene() {
        knobRect.sizeDelta = {80, 80};  // centred on the stick by the default anchors
        stick.handle = knobRect;
        stick.background = background;
        w.step();
    }
    glm::vec2 axes() { return {input.getAxis("Horizontal"), input.getAxis("Vertical")}; }
};

void expectNear(glm::vec2 got, glm::vec2 want) {
    EXPECT_NEAR(got.x, want.x, 1e-5f);
    EXPECT_NEAR(got.y, want.y, 1e-5f);
}

// Offset / radius, y up, clamped to length 1; inside the dead zone 0, beyond it rescaled from
// 0 at its edge to 1 at full deflection. Input's axes read exactly the value.
TEST(Joystick, ValueFromTheHeldPoint) {
    struct Case {
        const char* name;
        float deadZone;
        glm::vec2 offset;  // screen pixels from the centre, y down
        glm::vec2 value;
    };
    const Case cases[] = {
        {"centre", 0.f, {0, 0}, {0, 0}},
        {"half right", 0.f, {60, 0}, {0.5f, 0}},
        {"full up", 0.f, {0, -120}, {0, 1}},
        {"down left", 0.f, {-36, 48}, {-0.3f, -0.4f}},
        {"past the rim", 0.f, {240, 0}, {1, 0}},
        {"past the rim, slanted", 0.f, {300, -400}, {0.6f, 0.8f}},
        {"inside the dead zone", 0.1f, {6, 6}, {0, 0}},
        {"on the dead zone's edge", 0.2f, {0, 24}, {0, 0}},
        {"beyond the dead zone", 0.2f, {72, 0}, {0.5f, 0}},
        {"full with a dead zone", 0.2f, {0, 500}, {0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StickScene s;
        s.stick.deadZone = c.deadZone;
        s.stick.press(kCentre + c.offset);
        EXPECT_TRUE(s.stick.isHeld());
        expectNear(s.stick.value(), c.value);
        expectNear(s.axes(), c.value);  // written at once, not a frame later
        s.w.step();
        expectNear(s.axes(), c.value);
        s.stick.release();
        expectNear(s.stick.value(), {0, 0});
        expectNear(s.axes(), {0, 0});
    }
}

// A thumb: begins on the stick, drags it past the rim, lets go. The knob follows within the
// radius and goes home; the images show the pressed alpha while held, the idle one otherwise
// (from the start). Both axes are written every frame while held, so a value overwritten
// between frames comes back.
TEST(Joystick, ThumbDragsTheStickAndTheKnob) {
    StickScene s;
    s.stick.alphaControll = {0.3f, 0.9f};
    EXPECT_FLOAT_EQ(s.background.color.a, 0.5f);  // the defaults, set when it woke
    EXPECT_FLOAT_EQ(s.knobImage.color.a, 0.5f);

    s.touch(1, kCentre + glm::vec2(30, 0), TouchPhase::Began);
    EXPECT_TRUE(s.stick.isHeld());
    EXPECT_FLOAT_EQ(s.background.color.a, 0.9f);
    EXPECT_FLOAT_EQ(s.knobImage.color.a, 0.9f);
    expectNear(s.knobRect.anchoredPosition, {30, 0});
    EXPECT_NEAR(s.axes().x, (0.25f - 0.1f) / 0.9f, 1e-5f);

    s.touch(1, kCentre + glm::vec2(0, 600), TouchPhase::Moved);  // far below the stick
    expectNear(s.axes(), {0, -1});
    expectNear(s.knobRect.anchoredPosition, {0, 120});
    s.input.setAxis("Vertical", 0.f);
    s.w.step();
    expectNear(s.axes(), {0, -1});

    s.touch(1, kCentre + glm::vec2(0, 600), TouchPhase::Ended);
    EXPECT_FALSE(s.stick.isHeld());
    expectNear(s.axes(), {0, 0});
    expectNear(s.knobRect.anchoredPosition, {0, 0});
    EXPECT_FLOAT_EQ(s.background.color.a, 0.3f);
    EXPECT_FLOAT_EQ(s.knobImage.color.a, 0.3f);

    s.touch(2, {600, 790}, TouchPhase::Began);  // outside: nothing
    EXPECT_FALSE(s.stick.isHeld());
}

// The game reads the stick through Input, with the keys added: "Horizontal" is the stick's x
// alone, or plus "d", clamped.
TEST(Joystick, InputAddsKeysToTheStick) {
    StickScene s;
    s.touch(1, kCentre + glm::vec2(-60, -60), TouchPhase::Began);
    const glm::vec2 v = s.stick.value();
    expectNear(s.axes(), v);
    s.w.pressKey("d");
    s.w.step();
    EXPECT_NEAR(s.input.getAxis("Horizontal"), 1.f + v.x, 1e-5f);
    EXPECT_NEAR(s.input.getAxis("Vertical"), v.y, 1e-5f);
    s.w.pressKey("w");
    s.w.step();
    EXPECT_FLOAT_EQ(s.input.getAxis("Vertical"), 1.f);
}

// A thumb on the stick and another on a button: each follows its own touch.
TEST(Joystick, StickAndButtonHeldByTwoThumbs) {
    StickScene s;
    auto& fire = s.control<engine::VirtualButton>("Fire", {1600, 700, 200, 200});
    s.touch(1, kCentre + glm::vec2(60, 0), TouchPhase::Began);
    s.touch(2, {1700, 800}, TouchPhase::Began);
    EXPECT_TRUE(s.stick.isHeld());
    EXPECT_TRUE(fire.isDown());
    s.touch(2, {1750, 750}, TouchPhase::Moved);  // the other thumb does not move the stick
    expectNear(s.stick.value(), {(0.5f - 0.1f) / 0.9f, 0});
    s.touch(2, {1750, 750}, TouchPhase::Ended);
    EXPECT_FALSE(s.input.getButton("Fire1"));
    EXPECT_TRUE(s.stick.isHeld());
    s.touch(1, kCentre + glm::vec2(0, -120), TouchPhase::Moved);
    expectNear(s.axes(), {0, 1});
}

// Switched off while held: the axes go to 0, the knob home, the alpha to idle. A press from
// code on a stick that is switched off does nothing.
TEST(Joystick, SwitchedOffWhileHeldLetsGo) {
    struct Case {
        const char* name;
        std::function<void(StickScene&, bool on)> set;
        bool atOnce;
    };
    const Case cases[] = {
        {"disabled", [](StickScene& s, bool on) { s.stick.setEnabled(on); }, true},
        {"deactivated", [](StickScene& s, bool on) { s.stick.gameObject().setActive(on); }, true},
        {"canvas disabled", [](StickScene& s, bool on) { s.canvas.setEnabled(on); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StickScene s;
        s.touch(1, kCentre + glm::vec2(120, 0), TouchPhase::Began);
        ASSERT_FLOAT_EQ(s.axes().x, 1.f);
        c.set(s, false);
        EXPECT_EQ(s.axes().x == 0.f, c.atOnce);
        s.w.step();
        EXPECT_FALSE(s.stick.isHeld());
        expectNear(s.axes(), {0, 0});
        expectNear(s.knobRect.anchoredPosition, {0, 0});
        EXPECT_FLOAT_EQ(s.background.color.a, s.stick.alphaControll.idleAlpha);

        s.stick.press(kCentre + glm::vec2(120, 0));
        EXPECT_FALSE(s.stick.isHeld());
        c.set(s, true);
        s.touch(1, kCentre + glm::vec2(0, 120), TouchPhase::Moved);  // that finger is done
        EXPECT_FALSE(s.stick.isHeld());
    }
}

// An idle stick writes nothing: another control on the same axis keeps its value.
TEST(Joystick, AnIdleStickLeavesTheAxesAlone) {
    StickScene s;
    auto& steer = s.control<engine::VirtualAxis>("Steer", {1400, 900, 400, 100});
    steer.setValue(-0.6f);
    s.w.step(3);
    EXPECT_FLOAT_EQ(s.input.getAxis("Horizontal"), -0.6f);
    s.stick.release();
    EXPECT_FLOAT_EQ(s.input.getAxis("Horizontal"), -0.6f);
}

TEST(Joystick, FindableByNameWithItsFields) {
    engine::registerJoystickTypes();
    const auto& registry = engine::TypeRegistry::global();
    const engine::TypeDesc* stick = registry.find("Joystick");
    const engine::TypeDesc* alpha = registry.find("AlphaControll");
    ASSERT_NE(stick, nullptr);
    ASSERT_NE(alpha, nullptr);
    for (const char* field : {"horizontalAxis", "verticalAxis", "radius", "deadZone", "handle",
                              "background", "alphaControll"})
        EXPECT_NE(stick->field(field), nullptr) << field;
    EXPECT_NE(alpha->field("pressedAlpha"), nullptr);
}

}  // namespace
