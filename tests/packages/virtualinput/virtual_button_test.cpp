// The virtual button: held from code and from the screen by the touch (or click) that began
// on it, and let go when that touch ends or the button is switched off.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "pad_scene.h"
#include "platform/core/type_registry.h"
#include "platform/packages/virtualinput/virtual_button.h"
#include "platform/packages/virtualinput/virtual_input_types.h"
#include "platform/ui/ui_types.h"

namespace {

using engine::Rect;
using engine::VirtualButton;
using padtest::PadScene;
using padtest::TouchPhase;

constexpr Rect kFireRect{1600, 700, 200, 200};  // right-hand thumb area

// A touch or the mouse presses it where it begins, and keeps it until it ends, wherever it
// goes in between; one that begins outside never presses it.
TEST(VirtualButton, TheTouchThatBeganInsideHoldsItUntilItEnds) {
    struct Case {
        const char* name;
        bool mouse;
        bool touchAsMouse;
        glm::ivec2 window;  // window size in pixels
        glm::vec2 begin;    // window pixels
        glm::vec2 then;
        bool heldAtBegin;
        bool heldAfterMove;
    };
    const Case cases[] = {
        {"touch inside", false, false, {1920, 1080}, {1700, 800}, {1650, 750}, true, true},
        {"touch slides off", false, false, {1920, 1080}, {1700, 800}, {200, 200}, true, true},
        {"touch outside", false, false, {1920, 1080}, {1500, 800}, {1500, 800}, false, false},
        {"touch slides on", false, false, {1920, 1080}, {1500, 800}, {1700, 800}, false, false},
        {"first touch drives the mouse",
         false,
         true,
         {1920, 1080},
         {1700, 800},
         {10, 10},
         true,
         true},
        {"half-size window", false, false, {960, 540}, {850, 400}, {850, 400}, true, true},
        {"half-size window, outside",
         false,
         false,
         {960, 540},
         {1700, 800},
         {1700, 800},
         false,
         false},
        {"mouse inside", true, false, {1920, 1080}, {1700, 800}, {100, 100}, true, true},
        {"mouse outside", true, false, {1920, 1080}, {100, 100}, {1700, 800}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PadScene s;
        engine::setUiScreenSize(s.w.engine(), c.window.x, c.window.y);
        s.input.setTouchAsMouse(c.touchAsMouse);
        auto& fire = s.control<VirtualButton>("Fire", kFireRect);
        fire.buttonName = "Action";  // "Fire1" is also mouse button 0 itself
        s.input.defineButton("Action", {});
        const auto begin = [&] {
            c.mouse ? s.mouse(c.begin, true) : s.touch(1, c.begin, TouchPhase::Began);
        };
        const auto move = [&] {
            if (c.mouse) {
                s.input.queuePointerMove(c.then.x, c.then.y);
                s.w.step();
            } else {
                s.touch(1, c.then, TouchPhase::Moved);
            }
        };
        const auto end = [&] {
            c.mouse ? s.mouse(c.then, false) : s.touch(1, c.then, TouchPhase::Ended);
        };

        begin();
        EXPECT_EQ(fire.isDown(), c.heldAtBegin);
        EXPECT_EQ(s.input.getButton("Action"), c.heldAtBegin);
        EXPECT_EQ(s.input.getButtonDown("Action"), c.heldAtBegin);
        move();
        EXPECT_EQ(fire.isDown(), c.heldAfterMove);
        EXPECT_EQ(s.input.getButton("Action"), c.heldAfterMove);
        EXPECT_FALSE(s.input.getButtonDown("Action"));
        end();
        EXPECT_FALSE(fire.isDown());
        EXPECT_FALSE(s.input.getButton("Action"));
        EXPECT_EQ(s.input.getButtonUp("Action"), c.heldAfterMove);
        EXPECT_EQ(s.w.errorCount(), 0u);
    }
}

// A tap that begins and ends within one frame still reaches the game: down and up in that
// frame. A touch that was already down before the button could see it is no tap when it ends.
TEST(VirtualButton, AOneFrameTapPressesAndReleasesInThatFrame) {
    PadScene s;
    auto& fire = s.control<VirtualButton>("Fire", kFireRect);
    s.w.step();
    s.input.queueTouch(4, 1700, 800, TouchPhase::Began);
    s.input.queueTouch(4, 1700, 800, TouchPhase::Ended);
    s.w.step();
    EXPECT_TRUE(s.input.getButtonDown("Fire1"));
    EXPECT_TRUE(s.input.getButtonUp("Fire1"));
    EXPECT_FALSE(s.input.getButton("Fire1"));
    EXPECT_FALSE(fire.isDown());

    fire.setEnabled(false);
    s.touch(5, {1700, 800}, TouchPhase::Began);
    fire.setEnabled(true);
    s.touch(5, {1700, 800}, TouchPhase::Ended);
    EXPECT_FALSE(s.input.getButtonDown("Fire1"));
}

// Each button follows its own touch: two thumbs hold two buttons, and lifting one lets go of
// that one only, whichever began first.
TEST(VirtualButton, TwoTouchesHoldTwoButtons) {
    PadScene s;
    auto& fire = s.control<VirtualButton>("Fire", kFireRect);
    auto& jump = s.control<VirtualButton>("Jump", {1300, 800, 200, 200});
    jump.buttonName = "Jump";
    s.touch(1, {1700, 800}, TouchPhase::Began);
    s.touch(2, {1400, 900}, TouchPhase::Began);
    EXPECT_TRUE(fire.isDown());
    EXPECT_TRUE(jump.isDown());
    EXPECT_TRUE(s.input.getButton("Jump"));

    s.touch(2, {1700, 800}, TouchPhase::Moved);  // the second thumb slides onto Fire
    s.touch(1, {1700, 800}, TouchPhase::Ended);
    EXPECT_FALSE(fire.isDown());
    EXPECT_FALSE(s.input.getButton("Fire1"));
    EXPECT_TRUE(jump.isDown());
    s.touch(2, {1700, 800}, TouchPhase::Ended);
    EXPECT_FALSE(s.input.getButton("Jump"));
}

// Switched off while held, it lets go at once and does not come back when switched on again
// while that finger is still down.
TEST(VirtualButton, SwitchedOffWhileHeldLetsGo) {
    struct Case {
        const char* name;
        std::function<void(PadScene&, VirtualButton&, bool on)> set;
        bool atOnce;  // through onDisable, before the next frame
    };
    const Case cases[] = {
        {"disabled", [](PadScene&, VirtualButton& b, bool on) { b.setEnabled(on); }, true},
        {"deactivated", [](PadScene&, VirtualButton& b, bool on) { b.gameObject().setActive(on); },
         true},
        {"canvas disabled", [](PadScene& s, VirtualButton&, bool on) { s.canvas.setEnabled(on); },
         false},
        {"hud deactivated", [](PadScene& s, VirtualButton&, bool on) { s.hud.setActive(on); },
         true},
        {"untouchable", [](PadScene&, VirtualButton& b, bool on) { b.touchable = on; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PadScene s;
        auto& fire = s.control<VirtualButton>("Fire", kFireRect);
        s.touch(1, {1700, 800}, TouchPhase::Began);
        ASSERT_TRUE(s.input.getButton("Fire1"));
        c.set(s, fire, false);
        EXPECT_EQ(!s.input.getButton("Fire1"), c.atOnce);
        s.w.step();
        EXPECT_FALSE(s.input.getButton("Fire1"));
        EXPECT_FALSE(fire.isDown());
        c.set(s, fire, true);
        s.touch(1, {1710, 800}, TouchPhase::Moved);
        EXPECT_FALSE(s.input.getButton("Fire1"));
        s.touch(1, {1710, 800}, TouchPhase::Ended);
        s.touch(2, {1700, 800}, TouchPhase::Began);  // a new touch works again
        EXPECT_TRUE(s.input.getButton("Fire1"));
    }
}

// From code and by name: scripts and button wiring press it, off screen too (no canvas, no
// rectangle). Input reads the button by this component's name, which it makes on first use.
TEST(VirtualButton, CodePressesItByName) {
    engine::registerVirtualInputTypes();
    const engine::TypeDesc* type = engine::TypeRegistry::global().find("VirtualButton");
    ASSERT_NE(type, nullptr);

    testworld::TestWorld w;
    auto& pedal = w.make("Pedal").addComponent<VirtualButton>();
    pedal.buttonName = "Throttle";
    EXPECT_TRUE(w.engine().sendMessage(pedal.gameObject(), "setDownState"));
    EXPECT_TRUE(pedal.isDown());
    EXPECT_TRUE(w.input().getButton("Throttle"));
    w.input().queueTouch(1, 960, 540, TouchPhase::Began);
    w.input().queueTouch(1, 960, 540, TouchPhase::Ended);
    w.step(2);  // a touch anywhere does nothing to a button off the screen
    EXPECT_TRUE(w.input().getButton("Throttle"));
    EXPECT_TRUE(w.engine().sendMessage(pedal.gameObject(), "setUpState"));
    EXPECT_FALSE(w.input().getButton("Throttle"));
    EXPECT_TRUE(w.input().getButtonUp("Throttle"));

    pedal.setDownState();
    pedal.setEnabled(false);  // a disabled button lets go of a press from code as well
    EXPECT_FALSE(w.input().getButton("Throttle"));
    EXPECT_EQ(w.errorCount(), 0u);
}

}  // namespace
