/*
 * Checks the tables and curves that turn a game controller into engine input. Buttons and triggers
 * are given key names, which are fed through a real Input to see that the expected virtual button
 * goes down. Sticks and triggers are checked as plain functions from raw SDL values to directions,
 * held states and look movement.
 */
#include <cmath>
#include <set>
#include <utility>

#include <gtest/gtest.h>

#include "player/ride_on_off.h"

#include "client/input/controller_map.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/input/key_names.h"
#include "platform/packages/car/car_settings.h"

namespace {

using client::PadControlKind;

TEST(InputControllerMap, EveryBindingHoldsAKnownKeyAndNoControlIsBoundTwice) {
    std::set<std::pair<PadControlKind, int>> seen;
    for (const client::PadBinding& b : client::padBindings()) {
        EXPECT_GE(engine::keyIndex(b.key), 0) << b.key;
        // The kind is part of the pair, so a button and an axis that share a number do not clash.
        // A failed insert means the pair was already there.
        EXPECT_TRUE(seen.emplace(b.kind, b.control).second) << "control bound twice: " << b.key;
    }
}

// Checked against the game's own defaults: the controls must press what the game reads.
TEST(InputControllerMap, ControlsReachTheButtonsTheGameReads) {
    struct Case {
        std::string_view key;
        const char* button;  // the virtual button that key holds
    };
    const Case cases[] = {
        {client::padButtonKey(SDL_CONTROLLER_BUTTON_A), "Jump"},
        {client::padButtonKey(SDL_CONTROLLER_BUTTON_X), "Fire1"},
        {client::padTriggerKey(SDL_CONTROLLER_AXIS_TRIGGERRIGHT), "Fire1"},
        {client::padTriggerKey(SDL_CONTROLLER_AXIS_TRIGGERLEFT), "Fire2"},
        {client::padButtonKey(SDL_CONTROLLER_BUTTON_LEFTSHOULDER), "Sprint"},
        {client::padButtonKey(SDL_CONTROLLER_BUTTON_START), "Cancel"},
    };
    // Each case gets a fresh Input, so a key left down by one case cannot satisfy the next; two of
    // the cases expect Fire1.
    for (const Case& c : cases) {
        engine::Log log;
        engine::Input input(log);
        input.queueKeyDown(c.key);
        // The queued key takes effect when the frame begins, and the down edge is read in that
        // same frame.
        input.beginFrame();
        EXPECT_TRUE(input.getButtonDown(c.button)) << c.key << " should press " << c.button;
    }
    // These two keys are read by name from the settings of the car and the ride, so they are
    // compared with those defaults instead of with a virtual button.
    const engine::CarSettings carDefaults;
    EXPECT_EQ(client::padButtonKey(SDL_CONTROLLER_BUTTON_B), carDefaults.enterExitKey);
    EXPECT_EQ(client::padButtonKey(SDL_CONTROLLER_BUTTON_Y), outrider::RideOnOff().rideKey);
    // A control without a binding gives an empty name.
    EXPECT_EQ(client::padButtonKey(SDL_CONTROLLER_BUTTON_GUIDE), "");
}

TEST(InputControllerMap, SticksHaveARoundDeadZoneAndPointUpForward) {
    struct Case {
        Sint16 x, y;
        float wantX, wantY;
    };
    // SDL's y grows downwards, so the sign is turned. The negative end reaches -32768, one step
    // further than the positive end, and must still come out as 1. On the full diagonal each part
    // is 1 / sqrt(2).
    const Case cases[] = {
        {0, 0, 0, 0},
        {3000, -3000, 0, 0},                  // resting slightly off centre
        {0, -32768, 0, 1},                    // pushed up: forward
        {0, 32767, 0, -1},                    // pulled back
        {32767, 0, 1, 0},                     // right
        {-16384, 0, -0.375f, 0},              // half left: (0.5 - 0.2) / 0.8 of the way
        {32767, -32768, 0.70711f, 0.70711f},  // a full diagonal is not longer than 1
    };
    for (const Case& c : cases) {
        const glm::vec2 v = client::stickValue(c.x, c.y);
        EXPECT_NEAR(v.x, c.wantX, 1e-3f) << c.x << "," << c.y;
        EXPECT_NEAR(v.y, c.wantY, 1e-3f) << c.x << "," << c.y;
    }
    // Just past the dead zone the value starts near 0, not with a jump.
    const glm::vec2 edge = client::stickValue(static_cast<Sint16>(0.21f * 32767), 0);
    // 0.21 is 0.01 past the dead zone of 0.2, so the value is about 0.01 / 0.8 = 0.0125.
    EXPECT_GT(edge.x, 0.f);
    EXPECT_LT(edge.x, 0.02f);
}

TEST(InputControllerMap, TriggersHoldWithHysteresis) {
    struct Case {
        float pulled;
        bool wasHeld, held;
    };
    // A pull of 0.45 appears twice: a free trigger stays free and a held one stays held. This gap
    // between pressing and letting go keeps a finger resting near the threshold from making the
    // key flicker.
    const Case cases[] = {
        {0.f, false, false}, {0.45f, false, false}, {0.6f, false, true},
        {0.45f, true, true}, {0.3f, true, false},   {1.f, true, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(client::triggerHeld(static_cast<Sint16>(c.pulled * 32767), c.wasHeld), c.held)
            << c.pulled << (c.wasHeld ? " held" : " free");
}

TEST(InputControllerMap, LookGrowsWithTheSquareOfDeflectionAndTheFrameLength) {
    EXPECT_FLOAT_EQ(client::lookFromStick({1, 0}, 1.f).x, client::kLookUnitsPerSecond);
    // Half deflection squared is a quarter of the full speed, while half the frame time below
    // simply halves the movement.
    EXPECT_FLOAT_EQ(client::lookFromStick({0, 0.5f}, 1.f).y, client::kLookUnitsPerSecond / 4);
    EXPECT_FLOAT_EQ(client::lookFromStick({1, 0}, 0.5f).x, client::kLookUnitsPerSecond / 2);
}

}  // namespace
