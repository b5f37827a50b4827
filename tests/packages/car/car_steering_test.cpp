// Steering: which way it turns, the bicycle model's arc, the limit at speed, and no slide.
#include <algorithm>
#include <vector>

#include "car_scene.h"

namespace cartest {
namespace {

// The radius of the circle through three points.
float circumradius(glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    a.y = b.y = c.y = 0;
    const float ab = glm::length(b - a), bc = glm::length(c - b), ca = glm::length(a - c);
    const float area2 = glm::length(glm::cross(b - a, c - a));
    return ab * bc * ca / (2 * area2);
}

struct TurnCase {
    const char* name;
    float maxSpeed;       // the car is held at this speed
    float steer;          // input
    float expectedAngle;  // degrees of the wheels once eased in
};

class Turning : public testing::TestWithParam<TurnCase> {};

TEST_P(Turning, DrivesTheBicycleModelsArcWithoutSliding) {
    const TurnCase& c = GetParam();
    CarScene s;
    s.takeControl();
    s.car->maxSpeed = c.maxSpeed;
    s.setInput(1);
    s.w.advance(c.maxSpeed / 7.f + 0.5);  // up to speed, straight
    s.setInput(1, c.steer);
    s.w.advance(1.0);  // the wheels turn in
    EXPECT_NEAR(s.car->steerAngle(), c.expectedAngle, 0.05f);

    const float h0 = s.heading();
    const glm::vec3 p0 = s.position();
    float worstSlide = 0, distance = 0;
    glm::vec3 last = p0, mid{};
    const double t0 = s.now();
    while (s.now() - t0 < 1.5) {
        s.w.step();
        worstSlide = std::max(worstSlide, std::abs(s.sidewaysSpeed()));
        distance += glm::length(s.position() - last);
        last = s.position();
        if (mid == glm::vec3(0.f) && s.now() - t0 >= 0.75) mid = s.position();
    }
    const float v = s.car->forwardSpeed();
    ASSERT_NEAR(v, c.maxSpeed, 0.1f);
    const float radius = s.car->wheelBase / std::tan(glm::radians(std::abs(c.expectedAngle)));
    float turned = s.heading() - h0;
    if (turned > 180) turned -= 360;
    if (turned < -180) turned += 360;
    // Right for a positive input, by the distance over the radius.
    EXPECT_NEAR(glm::radians(turned), std::copysign(distance / radius, c.steer), 0.03f);
    EXPECT_NEAR(circumradius(p0, mid, last), radius, radius * 0.03f);
    EXPECT_LT(worstSlide, 0.05f);
    EXPECT_NEAR(s.position().y, CarScene::kRideHeight, 0.02f);
    // The turn never asks the tyres for more than their grip.
    EXPECT_LE(v * v / radius, s.car->grip * 1.01f);
}

// At 5 m/s the grip allows the whole 35 degrees; at 10 m/s atan(2.6 * 12 / 100) = 17.3
// degrees at most, of which half an input asks for half.
INSTANTIATE_TEST_SUITE_P(Car, Turning,
                         testing::Values(TurnCase{"SlowFullRight", 5.f, 1.f, 35.f},
                                         TurnCase{"SlowHalfLeft", 5.f, -0.5f, -17.5f},
                                         TurnCase{"ModerateFullRight", 10.f, 1.f, 17.33f},
                                         TurnCase{"ModerateHalfLeft", 10.f, -0.5f, -8.67f}),
                         caseName<TurnCase>);

TEST(Car, AStandingCarTurnsItsWheelsButNotItself) {
    CarScene s;
    s.takeControl();
    s.setInput(0, 1);
    s.w.advance(1.0);
    EXPECT_NEAR(s.car->steerAngle(), 35.f, 1e-3f);
    EXPECT_NEAR(s.heading(), 0.f, 1e-3f);
    // Back to the middle at the steering speed (120 deg/s) once let go.
    s.setInput(0, 0);
    s.w.advance(0.15);
    EXPECT_NEAR(s.car->steerAngle(), 35.f - 120.f * 0.14f, 2.5f);
    s.w.advance(0.3);
    EXPECT_EQ(s.car->steerAngle(), 0.f);
}

// A knock sideways dies away at the grip's 12 m/s2, as on tarmac, not like on ice.
TEST(Car, ASidewaysSlideIsTakenAwayByTheGrip) {
    CarScene s;
    s.takeControl();
    s.car->body()->setVelocity({3, 0, 0});  // the car faces +z
    s.w.advance(0.1);
    EXPECT_NEAR(s.sidewaysSpeed(), 3.f - 12.f * 0.1f, 0.3f);
    s.w.advance(0.3);
    EXPECT_LT(std::abs(s.sidewaysSpeed()), 0.01f);
    const glm::vec3 at = s.position();
    s.w.advance(1.0);
    EXPECT_LT(glm::length(s.position() - at), 0.005f);
}

// Reversing with the wheels to the right swings the nose left, as a car does.
TEST(Car, ReversingTurnsTheOtherWay) {
    CarScene s;
    s.takeControl();
    s.setInput(-1, 1);
    s.w.advance(2.0);
    EXPECT_LT(s.car->forwardSpeed(), -5.f);
    EXPECT_LT(s.heading(), -10.f);
}

}  // namespace
}  // namespace cartest
