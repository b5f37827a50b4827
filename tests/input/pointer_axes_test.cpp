// Pointer, axes and touches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/input/input.h"

namespace {

using engine::Input;
using engine::Log;
using engine::TouchPhase;

TEST(InputAxes, KeyAxesFromHeldKeysAndCode) {
    struct Case {
        std::vector<std::string> held;
        float joystick;  // value set from code
        float horizontal;
        float vertical;
    };
    const Case cases[] = {
        {{}, 0.0f, 0.0f, 0.0f},
        {{"d"}, 0.0f, 1.0f, 0.0f},
        {{"left"}, 0.0f, -1.0f, 0.0f},
        {{"a", "d"}, 0.0f, 0.0f, 0.0f},
        {{"a", "left"}, 0.0f, -1.0f, 0.0f},
        {{"w"}, 0.0f, 0.0f, 1.0f},
        {{"down", "d"}, 0.0f, 1.0f, -1.0f},
        {{}, 0.25f, 0.25f, 0.25f},
        {{"d", "up"}, 0.5f, 1.0f, 1.0f},  // clamped
        {{"a"}, 0.5f, -0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        std::string label;
        for (const std::string& k : c.held) label += k + " ";
        SCOPED_TRACE(label + "joystick " + std::to_string(c.joystick));
        Log log;
        Input in(log);
        for (const std::string& k : c.held) in.queueKeyDown(k);
        // The values are set before beginFrame and still count after it. Both axes get the same
        // number, so the row with only "a" held also shows the bare code value, 0.5, on Vertical.
        in.setAxis("Horizontal", c.joystick);
        in.setAxis("Vertical", c.joystick);
        in.beginFrame();
        EXPECT_FLOAT_EQ(in.getAxis("Horizontal"), c.horizontal);
        EXPECT_FLOAT_EQ(in.getAxis("Vertical"), c.vertical);
        // Reading defined axes must log nothing; an undefined name does log, as
        // CodeAxesAndUnknownNames checks.
        EXPECT_TRUE(log.lines().empty());
    }
}

// A mouse axis is the frame's pointer movement times the sensitivity, which starts at 0.1 here: 10
// pixels read as 1. Screen y grows downward but Mouse Y grows upward, so going from y 100 to 90
// reads +1.
TEST(InputAxes, MouseAxesFollowThisFramesMovement) {
    Log log;
    Input in(log);
    in.queuePointerMove(100, 100);  // the first position only places the pointer
    in.beginFrame();
    EXPECT_FLOAT_EQ(in.getAxis("Mouse X"), 0.0f);

    in.queuePointerMove(104, 96);
    // Moves queued in the same frame add up: 4 + 6 to the right and 4 + 6 up.
    in.queuePointerMove(110, 90);  // right 10, up 10 in all
    in.beginFrame();
    EXPECT_FLOAT_EQ(in.getAxis("Mouse X"), 1.0f);
    EXPECT_FLOAT_EQ(in.getAxis("Mouse Y"), 1.0f);

    // Mouse Y is -2 because 20 is down the screen. The position stays at (110, 90), since a bare
    // delta moves the view and not the pointer.
    in.queuePointerDelta(-30, 20);  // locked pointer: movement only
    in.beginFrame();
    EXPECT_FLOAT_EQ(in.getAxis("Mouse X"), -3.0f);
    EXPECT_FLOAT_EQ(in.getAxis("Mouse Y"), -2.0f);
    EXPECT_EQ(in.pointerPosition(), glm::vec2(110, 90));

    // A frame with no movement reads 0, so the last frame's movement must not linger.
    in.beginFrame();
    EXPECT_FLOAT_EQ(in.getAxis("Mouse X"), 0.0f);
    in.setMouseSensitivity(1.0f);
    // The move is measured from the kept position, 110, so it gives 2; had the delta of -30
    // shifted the pointer to 80, this would read 32.
    in.queuePointerMove(112, 90);
    in.beginFrame();
    EXPECT_FLOAT_EQ(in.getAxis("Mouse X"), 2.0f);
}

TEST(InputAxes, APointerFreeToClickLooksNowhereAndInvertedLookTurnsMouseY) {
    Log log;
    Input in(log);
    in.setMouseSensitivity(1.0f);
    in.queuePointerMove(100, 100);
    in.beginFrame();
    // With looking switched off, the move of 800 right and 60 up must not reach the axes, which at
    // sensitivity 1 would read 800 and 60.
    in.setPointerLooks(false);  // the client's free mouse pointer, moved to a button
    in.queuePointerMove(900, 40);
    in.beginFrame();
    EXPECT_FLOAT_EQ(in.getAxis("Mouse X"), 0.0f);
    EXPECT_FLOAT_EQ(in.getAxis("Mouse Y"), 0.0f);
    EXPECT_EQ(in.pointerPosition(), glm::vec2(900, 40));  // it still points for the UI
    in.setAxis("Mouse X", 0.5f);                          // a stick still looks
    EXPECT_FLOAT_EQ(in.getAxis("Mouse X"), 0.5f);
    // A value set from code stays until it is replaced, so the stick has to be put back to rest by
    // hand.
    in.setAxis("Mouse X", 0.0f);

    in.setPointerLooks(true);
    in.setLookInverted(true);
    in.queuePointerDelta(0, -4);  // up the screen
    // Inversion turns the sum of both sources: 4 from the pointer plus 0.5 from the stick is 4.5,
    // read as -4.5. Unlike the key axes, this one is not held to -1..1.
    in.setAxis("Mouse Y", 0.5f);  // and a stick up
    in.beginFrame();
    EXPECT_FLOAT_EQ(in.getAxis("Mouse Y"), -4.5f);
}

TEST(InputAxes, CodeAxesAndUnknownNames) {
    Log log;
    Input in(log);
    in.setAxis("Throttle", 3.5f);
    EXPECT_FLOAT_EQ(in.getAxis("Throttle"), 3.5f);  // own axes are not clamped
    in.beginFrame();
    EXPECT_FLOAT_EQ(in.getAxis("Throttle"), 3.5f);  // stays until code changes it
    // Axis names are case sensitive, so "horizontal" is unknown and reads 0. Three reads leave one
    // log line, which keeps a per-frame read from flooding the log.
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(in.getAxis("horizontal"), 0.0f);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.mentions("axis \"horizontal\" is not defined"));
}

TEST(InputPointer, MouseButtonsScrollAndPosition) {
    Log log;
    Input in(log);
    in.queuePointerMove(5, 7);
    in.queueMouseButton(1, true);
    in.queueMouseButton(2, true);
    // Button 2 goes down and up within one frame. Both edges must be reported although the button
    // is no longer held, or a quick click would be lost.
    in.queueMouseButton(2, false);
    in.queueScroll(0, 1);
    in.queueScroll(0, 2);
    in.beginFrame();
    EXPECT_EQ(in.pointerPosition(), glm::vec2(5, 7));
    EXPECT_TRUE(in.getMouseButtonDown(1));
    EXPECT_TRUE(in.getMouseButton(1));
    EXPECT_TRUE(in.getMouseButtonDown(2));
    EXPECT_TRUE(in.getMouseButtonUp(2));
    EXPECT_FALSE(in.getMouseButton(2));
    EXPECT_FALSE(in.getMouseButton(0));
    EXPECT_EQ(in.scrollDelta(), glm::vec2(0, 3));

    in.queueMouseButton(1, false);
    in.beginFrame();
    EXPECT_TRUE(in.getMouseButtonUp(1));
    EXPECT_FALSE(in.getMouseButtonDown(2));
    EXPECT_EQ(in.scrollDelta(), glm::vec2(0, 0));
    EXPECT_TRUE(log.lines().empty());

    // Button 3 is used once and button -1 three times, yet two lines are logged: a repeated bad
    // read is not logged again.
    in.queueMouseButton(3, true);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(in.getMouseButton(-1));
    in.beginFrame();
    EXPECT_EQ(log.lines().size(), 2u);
}

// What a touch reads over the frames: its phase and position, or absent.
TEST(InputTouches, PhasesOverFrames) {
    Log log;
    Input in(log);
    in.queueTouch(7, 10, 20, TouchPhase::Began);
    // Both events belong to one touch, so the frame lists a single entry, at the last position.
    in.queueTouch(7, 11, 21, TouchPhase::Moved);
    in.beginFrame();
    ASSERT_EQ(in.touches().size(), 1u);
    EXPECT_EQ(in.touches()[0].id, 7);
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Began);  // began wins over moved
    EXPECT_EQ(in.touches()[0].position, glm::vec2(11, 21));

    in.beginFrame();
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Stationary);
    in.queueTouch(7, 15, 25, TouchPhase::Moved);
    in.queueTouch(8, 1, 1, TouchPhase::Began);
    in.beginFrame();
    ASSERT_EQ(in.touches().size(), 2u);
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Moved);
    EXPECT_EQ(in.touches()[1].phase, TouchPhase::Began);

    // An ended or canceled touch stays listed for one frame so that readers can see how it
    // finished, and is gone in the next.
    in.queueTouch(7, 15, 25, TouchPhase::Ended);
    in.queueTouch(8, 1, 1, TouchPhase::Canceled);
    in.beginFrame();
    ASSERT_EQ(in.touches().size(), 2u);
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Ended);
    EXPECT_EQ(in.touches()[1].phase, TouchPhase::Canceled);
    in.beginFrame();
    EXPECT_TRUE(in.touches().empty());
    EXPECT_TRUE(log.lines().empty());

    in.queueTouch(9, 0, 0, TouchPhase::Moved);  // never began: dropped, logged
    in.beginFrame();
    EXPECT_TRUE(in.touches().empty());
    EXPECT_TRUE(log.mentions("touch 9"));
}

TEST(InputTouches, FirstTouchDrivesThePointerWhenTouchIsMouse) {
    Log log;
    Input in(log);
    in.queueTouch(1, 10, 10, TouchPhase::Began);  // option off: a touch is only a touch
    in.beginFrame();
    EXPECT_FALSE(in.getMouseButton(0));
    EXPECT_EQ(in.pointerPosition(), glm::vec2(0, 0));
    // The touch is ended before the option is turned on, so that no finger is already down when
    // touches start to act as the mouse.
    in.queueTouch(1, 10, 10, TouchPhase::Ended);
    in.beginFrame();

    in.setTouchAsMouse(true);
    in.queueTouch(2, 50, 60, TouchPhase::Began);
    in.queueTouch(3, 300, 300, TouchPhase::Began);  // second finger: not the mouse
    in.beginFrame();
    EXPECT_TRUE(in.getMouseButtonDown(0));
    EXPECT_TRUE(in.getButtonDown("Fire1"));
    EXPECT_EQ(in.pointerPosition(), glm::vec2(50, 60));

    // Finger 3 is queued first but the pointer still follows finger 2: the touch that took the
    // pointer keeps it, whatever the order of events.
    in.queueTouch(3, 310, 310, TouchPhase::Moved);
    in.queueTouch(2, 55, 60, TouchPhase::Moved);
    in.beginFrame();
    EXPECT_EQ(in.pointerPosition(), glm::vec2(55, 60));
    EXPECT_EQ(in.pointerDelta(), glm::vec2(5, 0));
    EXPECT_TRUE(in.getMouseButton(0));

    in.queueTouch(3, 310, 310, TouchPhase::Ended);  // the second finger lifts: no release
    in.beginFrame();
    EXPECT_TRUE(in.getMouseButton(0));
    in.queueTouch(2, 56, 61, TouchPhase::Ended);
    // One finger lifts and another lands in the same frame, so button 0 reports up, down and held
    // together. The delta is (56, 61) - (55, 60) = (1, 1), without the jump to (90, 90).
    in.queueTouch(4, 90, 90, TouchPhase::Began);  // the next touch takes over
    in.beginFrame();
    EXPECT_TRUE(in.getMouseButtonUp(0));
    EXPECT_TRUE(in.getMouseButtonDown(0));
    EXPECT_TRUE(in.getMouseButton(0));
    EXPECT_EQ(in.pointerPosition(), glm::vec2(90, 90));
    // Taking the pointer somewhere else is not a swipe: a tap on a button turns no view.
    EXPECT_EQ(in.pointerDelta(), glm::vec2(1, 1));  // only the lifted finger's last move
    in.queueTouch(4, 90, 90, TouchPhase::Ended);
    in.beginFrame();
    // The pointer jumps from (90, 90) to (700, 20), yet the delta stays 0, because a new finger
    // only places it.
    in.queueTouch(5, 700, 20, TouchPhase::Began);
    in.beginFrame();
    EXPECT_EQ(in.pointerDelta(), glm::vec2(0, 0));
    EXPECT_EQ(in.pointerPosition(), glm::vec2(700, 20));
}

}  // namespace
