/*
 * Feeds hand-made SDL events to an SdlInput and reads the result from the engine's Input, as the
 * game would. The fixture's helpers build one event each and pass it on with the pointer space;
 * nothing is read back until a frame has been run. Keys, mouse and fingers are checked for names,
 * pixel positions and edges, and controllers for the keys they hold and the axes they write.
 * Several tests also expect an empty log, since input the engine cannot name should be dropped
 * silently.
 */
#include <gtest/gtest.h>

#include "client/input/controller_map.h"
#include "client/input/sdl_input.h"
#include "platform/core/log.h"
#include "platform/input/input.h"

namespace {

using engine::TouchPhase;

// An Input fed by an SdlInput, on a window of 640x360 points drawn at 1280x720 pixels.
class SdlInputTest : public ::testing::Test {
protected:
    // The order of these members matters: the Input is built on the log and the SdlInput on the
    // Input, and they are destroyed in reverse.
    engine::Log log;
    engine::Input input{log};
    client::SdlInput sdl{input};
    // Twice as many pixels as points each way, so mouse positions and movement double. Tests set
    // the locked flag directly.
    client::PointerSpace space{{640, 360}, {1280, 720}, false};

    void send(const SDL_Event& e) { sdl.handle(e, space); }
    // The SdlInput goes first so that what it writes for the controllers belongs to the frame that
    // then begins. It needs the frame length because stick look is a speed.
    void frame() {
        sdl.beforeFrame(1.f / 60.f);
        input.beginFrame();
    }

    void key(SDL_Keycode k, bool down, bool repeat = false) {
        // Zeroing the event keeps fields a helper does not set from holding stray values.
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = k;
        e.key.repeat = repeat;
        send(e);
    }
    void motion(int x, int y, int dx = 0, int dy = 0, Uint32 which = 0) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
        e.motion.xrel = dx;
        e.motion.yrel = dy;
        send(e);
    }
    void click(Uint8 button, bool down, int x = 0, int y = 0, Uint32 which = 0) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.which = which;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        send(e);
    }
    // SDL gives finger positions as fractions of the window, not as points.
    void finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 1) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = device;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        send(e);
    }
    // The pad number is arbitrary, but a removal event has to name the same one.
    void padButton(SDL_GameControllerButton b, bool down, SDL_JoystickID pad = 7) {
        SDL_Event e{};
        e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.which = pad;
        e.cbutton.button = static_cast<Uint8>(b);
        send(e);
    }
    void padAxis(SDL_GameControllerAxis a, Sint16 value, SDL_JoystickID pad = 7) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.which = pad;
        e.caxis.axis = static_cast<Uint8>(a);
        e.caxis.value = value;
        send(e);
    }
};

TEST_F(SdlInputTest, KeysReachTheGameByName) {
    key(SDLK_w, true);
    frame();
    EXPECT_TRUE(input.getKeyDown("w"));
    EXPECT_FLOAT_EQ(input.getAxis("Vertical"), 1.f);
    key(SDLK_w, false);
    frame();
    EXPECT_TRUE(input.getKeyUp("w"));
    // A key the engine has no name for is dropped here, not reported as an unknown name.
    key(SDLK_AUDIOPLAY, true);
    frame();
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(SdlInputTest, F1AsksForTheOverlayOncePerPressAndNeverReachesTheGame) {
    key(SDLK_F1, true);
    key(SDLK_F1, true, /*repeat=*/true);
    frame();
    EXPECT_FALSE(input.getKey("f1"));
    EXPECT_TRUE(sdl.overlayToggleRequested());
    // Reading the request clears it. The repeat above left no second request behind.
    EXPECT_FALSE(sdl.overlayToggleRequested());
    key(SDLK_F1, false);
    key(SDLK_F1, true);
    // No frame was run since the new press, so the request is raised while the event is handled.
    EXPECT_TRUE(sdl.overlayToggleRequested());
}

TEST_F(SdlInputTest, MousePositionsAreDrawablePixels) {
    motion(100, 50);
    frame();
    EXPECT_EQ(input.pointerPosition(), glm::vec2(200, 100));
    // A click lands where it was made, even without motion before it.
    click(SDL_BUTTON_LEFT, true, 320, 180);
    frame();
    // The click's own position is used: (320, 180) points doubled.
    EXPECT_EQ(input.pointerPosition(), glm::vec2(640, 360));
    EXPECT_TRUE(input.getMouseButtonDown(0));
}

TEST_F(SdlInputTest, ALockedPointerReportsMovementOnly) {
    motion(100, 50);
    frame();
    space.locked = true;
    motion(400, 400, 3, -2);
    frame();
    // The movement (3, -2) is doubled, while the event's position (400, 400) is ignored and the
    // pointer stays at its last place.
    EXPECT_EQ(input.pointerDelta(), glm::vec2(6, -4));
    EXPECT_EQ(input.pointerPosition(), glm::vec2(200, 100));
}

TEST_F(SdlInputTest, MouseButtonsAreLeftRightMiddle) {
    struct Case {
        Uint8 sdlButton;
        int engineButton;  // -1: ignored
    };
    // SDL counts left, middle, right from 1, but the engine counts left, right, middle from 0.
    // Subtracting one would swap the last two.
    const Case cases[] = {
        {SDL_BUTTON_LEFT, 0}, {SDL_BUTTON_RIGHT, 1}, {SDL_BUTTON_MIDDLE, 2}, {SDL_BUTTON_X1, -1}};
    for (const Case& c : cases) {
        click(c.sdlButton, true);
        frame();
        for (int b = 0; b < 3; ++b)
            EXPECT_EQ(input.getMouseButton(b), b == c.engineButton) << int(c.sdlButton);
        // Let go before the next case, or the earlier button would still read as held.
        click(c.sdlButton, false);
        frame();
    }
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(SdlInputTest, TouchesAreDrawablePixelsAndTheFirstDrivesThePointer) {
    finger(SDL_FINGERDOWN, 501, 0.5f, 0.25f);
    finger(SDL_FINGERDOWN, 502, 0.1f, 0.9f);
    frame();
    ASSERT_EQ(input.touches().size(), 2u);
    const engine::Touch first = input.touches()[0];
    const engine::Touch second = input.touches()[1];
    // 0.5 of 1280 is 640 and 0.25 of 720 is 180.
    EXPECT_EQ(first.position, glm::vec2(640, 180));
    EXPECT_EQ(first.phase, TouchPhase::Began);
    EXPECT_NE(first.id, second.id);
    EXPECT_TRUE(input.getMouseButton(0));  // touch-as-mouse, as on a phone
    EXPECT_EQ(input.pointerPosition(), glm::vec2(640, 180));

    finger(SDL_FINGERMOTION, 502, 0.2f, 0.9f);
    finger(SDL_FINGERUP, 501, 0.5f, 0.25f);
    frame();
    // A lifted finger stays in the list for the frame that reports its end, so the second touch is
    // still at index 1.
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Ended);
    EXPECT_EQ(input.touches()[1].phase, TouchPhase::Moved);
    EXPECT_EQ(input.touches()[1].position, glm::vec2(256, 648));
    EXPECT_FALSE(input.getMouseButton(0));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(SdlInputTest, MouseEventsMadeUpFromTouchesAndTouchesMadeUpFromTheMouseAreDropped) {
    motion(5, 5);
    frame();
    click(SDL_BUTTON_LEFT, true, 10, 10, SDL_TOUCH_MOUSEID);
    motion(30, 30, 0, 0, SDL_TOUCH_MOUSEID);
    finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID);
    frame();
    EXPECT_FALSE(input.getMouseButton(0));
    EXPECT_TRUE(input.touches().empty());
    // Still the real motion, (5, 5) doubled. The made-up click would have moved it to (20, 20) and
    // the made-up motion to (60, 60).
    EXPECT_EQ(input.pointerPosition(), glm::vec2(10, 10));
}

TEST_F(SdlInputTest, ControllerButtonsHoldKeysWithTheirEdges) {
    padButton(SDL_CONTROLLER_BUTTON_A, true);
    frame();
    EXPECT_TRUE(input.getButtonDown("Jump"));
    padButton(SDL_CONTROLLER_BUTTON_A, false);
    frame();
    EXPECT_TRUE(input.getButtonUp("Jump"));

    // X and the right trigger both fire: the key goes up when the last one lets go.
    padButton(SDL_CONTROLLER_BUTTON_X, true);
    // About 0.92 of the full pull, well past the point where a trigger counts as held.
    padAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000);
    frame();
    padButton(SDL_CONTROLLER_BUTTON_X, false);
    frame();
    EXPECT_TRUE(input.getButton("Fire1"));
    padAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
    frame();
    EXPECT_TRUE(input.getButtonUp("Fire1"));
}

TEST_F(SdlInputTest, SticksWriteAxesAndLeaveThemToOthersAtRest) {
    padAxis(SDL_CONTROLLER_AXIS_LEFTY, -32768);  // pushed up
    padAxis(SDL_CONTROLLER_AXIS_RIGHTX, 32767);
    frame();
    EXPECT_FLOAT_EQ(input.getAxis("Vertical"), 1.f);
    // Full deflection for one sixtieth of a second gives a sixtieth of the speed per second.
    EXPECT_NEAR(input.getAxis("Mouse X"), client::kLookUnitsPerSecond / 60.f, 1e-4f);

    padAxis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    padAxis(SDL_CONTROLLER_AXIS_RIGHTX, 0);
    frame();
    EXPECT_FLOAT_EQ(input.getAxis("Vertical"), 0.f);
    EXPECT_FLOAT_EQ(input.getAxis("Mouse X"), 0.f);
    // The on-screen stick takes the axis over; a resting controller does not write it back.
    input.setAxis("Vertical", 0.5f);
    // The stick went back to rest in an earlier frame, and its zero was written then. Writing it
    // in each frame would wipe out the 0.5.
    frame();
    EXPECT_FLOAT_EQ(input.getAxis("Vertical"), 0.5f);
}

TEST_F(SdlInputTest, ARemovedControllerLetsGoOfEverything) {
    padButton(SDL_CONTROLLER_BUTTON_A, true);
    padAxis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    frame();
    // No event announced this controller; its first button event was enough to make it known.
    EXPECT_EQ(sdl.controllerCount(), 1u);
    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    removed.cdevice.which = 7;
    send(removed);
    frame();
    EXPECT_EQ(sdl.controllerCount(), 0u);
    // The button was never released by an event, so the up edge comes from the removal itself.
    EXPECT_TRUE(input.getButtonUp("Jump"));
    EXPECT_FLOAT_EQ(input.getAxis("Horizontal"), 0.f);
}

TEST_F(SdlInputTest, LosingTheFocusLetsGoOfHeldKeysAndButtons) {
    key(SDLK_LSHIFT, true);
    click(SDL_BUTTON_RIGHT, true);
    padButton(SDL_CONTROLLER_BUTTON_A, true);
    frame();
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    send(focus);
    // No release events were sent. The held keys and buttons must still end with an up edge, or
    // the game would see them stay down after the window lost them.
    frame();
    EXPECT_TRUE(input.getKeyUp("left shift"));
    EXPECT_TRUE(input.getMouseButtonUp(1));
    EXPECT_TRUE(input.getButtonUp("Jump"));
}

}  // namespace
