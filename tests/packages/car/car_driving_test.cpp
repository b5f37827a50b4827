// Driving on the ground: pulling away, top speed, braking, reversing, coasting, stopping.
// Expected figures are the plain kinematics of the car's defaults (acceleration 7 m/s2 up to
// 22 m/s, braking 14, coasting 1.5, reverse 6): the ground's friction must not show.
#include <algorithm>
#include <vector>

#include "car_scene.h"

namespace cartest {
namespace {

struct PullAwayCase {
    const char* name;
    float throttle;
    double seconds;
    float forwardSpeed;  // m/s at the end (negative backward)
    float distance;      // m along the heading (negative backward)
};

class PullAway : public testing::TestWithParam<PullAwayCase> {};

TEST_P(PullAway, ReachesTheSpeedAndDistanceOfItsAccelerationAndNeverPassesTheTop) {
    const PullAwayCase& c = GetParam();
    CarScene s;
    s.takeControl();
    s.setInput(c.throttle);
    const glm::vec3 start = s.position();
    const double t0 = s.now();
    float fastest = 0;
    while (s.now() - t0 < c.seconds - 1e-9) {
        s.w.step();
        fastest = std::max(fastest, s.car->speed());
    }
    EXPECT_NEAR(s.car->forwardSpeed(), c.forwardSpeed, 0.1f);
    EXPECT_NEAR(glm::dot(s.position() - start, glm::vec3(0, 0, 1)), c.distance, 0.35f);
    EXPECT_NEAR(s.position().x, start.x, 1e-3f);  // straight on
    EXPECT_NEAR(s.position().y, start.y, 0.02f);  // on the ground
    EXPECT_LE(fastest, s.car->maxSpeed + 0.01f);
    EXPECT_LE(fastest, std::abs(c.forwardSpeed) + 0.02f);
    EXPECT_EQ(s.w.errorCount(), 0u);
}

// Full throttle: 7 m/s2 to 22 m/s (3.14 s, 34.6 m), then steady. Half throttle: 3.5 m/s2 to
// 11 m/s. Reverse: 7 m/s2 backward to 6 m/s (0.86 s, 2.6 m).
INSTANTIATE_TEST_SUITE_P(Car, PullAway,
                         testing::Values(PullAwayCase{"FullForTwoSeconds", 1.f, 2.0, 14.f, 14.f},
                                         PullAwayCase{"FullToTopSpeed", 1.f, 6.0, 22.f, 97.4f},
                                         PullAwayCase{"HalfToHalfSpeed", 0.5f, 4.0, 11.f, 26.7f},
                                         PullAwayCase{"Reverse", -1.f, 3.0, -6.f, -15.4f}),
                         caseName<PullAwayCase>);

struct SlowDownCase {
    const char* name;
    float throttle;  // held after cruising at 14 m/s
    bool handbrake;
    bool control;
    double seconds;
    float forwardSpeed;
};

class SlowDown : public testing::TestWithParam<SlowDownCase> {};

TEST_P(SlowDown, FromCruisingSpeed) {
    const SlowDownCase& c = GetParam();
    CarScene s;
    s.takeControl();
    s.setInput(1);
    s.w.advance(2.0);
    ASSERT_NEAR(s.car->forwardSpeed(), 14.f, 0.2f);
    const float cruise = s.car->forwardSpeed();
    s.setInput(c.throttle);
    if (c.handbrake) s.w.input().pressButton("Jump");
    s.car->canControl = c.control;
    const double t0 = s.now();
    while (s.now() - t0 < c.seconds - 1e-9) s.w.step();
    EXPECT_NEAR(s.car->forwardSpeed(), c.forwardSpeed + (cruise - 14.f), 0.15f);
}

INSTANTIATE_TEST_SUITE_P(
    Car, SlowDown,
    testing::Values(SlowDownCase{"Brake", -1.f, false, true, 0.5, 7.f},         // 14 m/s2
                    SlowDownCase{"HalfBrake", -0.5f, false, true, 0.5, 10.5f},  // 7 m/s2
                    SlowDownCase{"Coast", 0.f, false, true, 2.0, 11.f},         // 1.5 m/s2
                    SlowDownCase{"HandbrakeAgainstThrottle", 1.f, true, true, 0.5, 7.f},
                    SlowDownCase{"ControlTakenAway", 1.f, false, false, 0.5, 7.f}),
    caseName<SlowDownCase>);

TEST(Car, BrakingStopsItAndHoldingOnReversesIt) {
    CarScene s;
    s.takeControl();
    s.setInput(1);
    s.w.advance(2.0);
    const float v = s.car->forwardSpeed();
    const float from = s.position().z;
    s.setInput(-1);
    // It stops after v / 14 s and v^2 / 28 m, without going backward in between.
    const double t0 = s.now();
    while (s.car->forwardSpeed() > 0.05f && s.now() - t0 < 3) s.w.step();
    EXPECT_NEAR(s.now() - t0, v / 14.f, 0.05);
    EXPECT_NEAR(s.position().z - from, v * v / 28.f, 0.35f);
    s.w.advance(2.0);
    EXPECT_NEAR(s.car->forwardSpeed(), -6.f, 0.1f);
}

// Without control a car brakes to a stop and stays; a parked one never creeps.
TEST(Car, AParkedCarStaysWhereItIs) {
    CarScene s;
    const glm::vec3 at = s.position();
    s.setInput(1, 1);  // somebody holds w and d; nobody is in the car
    s.w.advance(3.0);
    EXPECT_LT(glm::length(s.position() - at), 0.005f);
    EXPECT_LT(s.car->speed(), 0.01f);
    EXPECT_FALSE(s.car->engineRunning);  // nothing started it
    EXPECT_EQ(s.car->throttleInput(), 0.f);
}

TEST(Car, AStoppedCarWithItsEngineRunningAndNoInputStaysToo) {
    CarScene s;
    s.takeControl();
    s.setInput(1);
    s.w.advance(1.0);
    s.setInput(0);
    s.w.advance(6.0);  // 7 m/s coasting at 1.5 m/s2: stopped after 4.7 s
    const glm::vec3 at = s.position();
    s.w.advance(2.0);
    EXPECT_LT(glm::length(s.position() - at), 0.005f);
    EXPECT_LT(s.car->speed(), 0.01f);
}

TEST(Car, AMovingCarStopsAndStaysWhenControlIsTakenAway) {
    CarScene s;
    s.takeControl();
    s.setInput(1, 0.3f);
    s.w.advance(2.5);
    s.car->canControl = false;
    s.w.advance(1.5);  // 17.5 m/s at 14 m/s2: 1.25 s
    const glm::vec3 at = s.position();
    const float heading = s.heading();
    s.w.advance(2.0);
    EXPECT_LT(glm::length(s.position() - at), 0.005f);
    EXPECT_NEAR(s.heading(), heading, 1e-3f);
    EXPECT_EQ(s.car->steerAngle(), 0.f);  // the wheels came straight
}

// The engine: off, the throttle does not drive; a controlled car starts it on throttle and
// drives once it runs; an empty car starts nothing.
TEST(Car, AnEngineThatIsOffGivesNoThrottleUntilItHasStarted) {
    CarScene s;
    s.car->canControl = true;
    s.setInput(1);
    s.w.advance(0.3);
    EXPECT_FALSE(s.car->engineRunning);
    EXPECT_LT(s.car->speed(), 0.01f);
    s.w.advance(0.3);  // started after 0.5 s
    EXPECT_TRUE(s.car->engineRunning);
    s.w.advance(1.0);
    EXPECT_GT(s.car->forwardSpeed(), 5.f);

    // Stopped by code (getting out), it rolls on without drive.
    s.car->engineRunning = false;
    s.car->engineStartTime = 1e9f;  // and this time it will not start again
    const float v = s.car->forwardSpeed();
    s.w.advance(1.0);
    EXPECT_NEAR(s.car->forwardSpeed(), v - 1.5f, 0.1f);
    EXPECT_FALSE(s.car->engineRunning);
}

// What "stopped" checks compare with: the body's speed, which a coasting car brings down
// past 0.5 and 0.1 m/s at the times its coasting deceleration gives.
TEST(Car, SpeedFallsPastTheStoppedThresholdsWhileCoasting) {
    CarScene s;
    s.takeControl();
    s.car->maxSpeed = 2;
    s.setInput(1);
    s.w.advance(1.0);
    ASSERT_NEAR(s.car->speed(), 2.f, 0.02f);
    s.setInput(0);
    const double t0 = s.now();
    double below05 = -1, below01 = -1;
    while (s.now() - t0 < 3) {
        s.w.step();
        EXPECT_NEAR(s.car->speed(), glm::length(s.car->body()->velocity()), 1e-6f);
        if (below05 < 0 && s.car->speed() < 0.5f) below05 = s.now() - t0;
        if (below01 < 0 && s.car->speed() < 0.1f) below01 = s.now() - t0;
    }
    EXPECT_NEAR(below05, 1.0, 0.04);   // (2 - 0.5) / 1.5
    EXPECT_NEAR(below01, 1.27, 0.04);  // (2 - 0.1) / 1.5
    EXPECT_LT(s.car->speed(), 0.01f);
    EXPECT_NEAR(s.car->kmh(), s.car->speed() * 3.6f, 1e-6f);
}

// The on-screen pedals and the handbrake button are read like the keys.
TEST(Car, PedalButtonsDriveAndBrake) {
    CarScene s;
    s.takeControl();
    s.w.input().pressButton("Throttle");
    s.w.advance(1.0);
    EXPECT_NEAR(s.car->forwardSpeed(), 7.f, 0.15f);
    s.w.input().releaseButton("Throttle");
    s.w.input().pressButton("Brake");
    s.w.advance(0.25);
    EXPECT_NEAR(s.car->forwardSpeed(), 3.5f, 0.3f);
    s.w.input().pressButton("Throttle");  // both pedals: they cancel out, the car coasts
    const float v = s.car->forwardSpeed();
    s.w.advance(0.5);
    EXPECT_NEAR(s.car->forwardSpeed(), v - 0.75f, 0.1f);
    EXPECT_EQ(s.w.errorCount(), 0u);
}

}  // namespace
}  // namespace cartest
