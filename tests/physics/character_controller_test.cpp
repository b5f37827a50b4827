// The character controller: collide and slide, steps, slopes and the grounded flag.
#include <glm/gtc/quaternion.hpp>

#include "physics_fixture.h"

namespace physicstest {
namespace {

using engine::CharacterController;

// A floor whose top is at y = 0 and a controller (radius 0.5, height 2, skin 0.02) standing
// on it at the origin.
struct Walk : PhysicsFixture {
    Walk() {
        box("Floor", {0, -0.5f, 0}, {40, 1, 40});
        cc = &object("Player", {0, 0.05f, 0}).addComponent<CharacterController>();
        cc->move({0, -0.1f, 0});
    }
    glm::vec3 at() const { return cc->transform().position(); }
    // Walks `frames` frames of `perFrame` sideways, with a little gravity as games add it.
    std::uint8_t walk(glm::vec3 perFrame, int frames) {
        std::uint8_t flags = 0;
        for (int i = 0; i < frames; ++i) flags |= cc->move(perFrame + glm::vec3(0, -0.05f, 0));
        return flags;
    }
    CharacterController* cc;
};

TEST(CharacterController, StandsGroundedOnTheFloorASkinAboveIt) {
    Walk w;
    EXPECT_TRUE(w.cc->isGrounded());
    EXPECT_NEAR(w.at().y, 0.02f, 0.01f);
    EXPECT_EQ(w.cc->move({0, -0.2f, 0}), engine::kCollidedBelow);
    EXPECT_NEAR(w.at().y, 0.02f, 0.01f);
    // Standing still still finds the ground.
    w.cc->move({0, 0, 0});
    EXPECT_TRUE(w.cc->isGrounded());
    // In the air it is not grounded, and it moves all the way.
    w.cc->transform().setPosition({0, 5, 0});
    EXPECT_EQ(w.cc->move({0.1f, -0.1f, 0}), engine::kCollidedNone);
    EXPECT_FALSE(w.cc->isGrounded());
    EXPECT_NEAR(glm::distance(w.at(), glm::vec3(0.1f, 4.9f, 0)), 0.f, 1e-4);
}

TEST(CharacterController, IsStoppedByAWallAndSlidesAlongIt) {
    Walk w;
    w.box("Wall", {3, 1, 0}, {1, 4, 40});  // its face is at x = 2.5
    const std::uint8_t flags = w.walk({0.2f, 0, 0.2f}, 20);
    EXPECT_TRUE(flags & engine::kCollidedSides);
    // Stopped a radius and a skin short of the face...
    EXPECT_NEAR(w.at().x, 2.5f - 0.5f - 0.02f, 0.015f);
    // ...while the motion along the wall went on (a little is lost to keeping the skin).
    EXPECT_GT(w.at().z, 3.6f);
    EXPECT_TRUE(w.cc->isGrounded());
    EXPECT_NEAR(w.at().y, 0.02f, 0.01f);
}

TEST(CharacterController, ReportsItsVelocityOverTheFrame) {
    Walk w;
    w.engine.runFrame(1.0 / 60.0);  // so that the frame's delta time is known
    w.cc->move({0.1f, 0, 0});
    EXPECT_NEAR(w.cc->velocity().x, 6.f, 1e-3);
}

struct ObstacleCase {
    const char* name;
    std::function<void(PhysicsFixture&)> make;  // something in the way from x = 1.5 on
    bool climbs;
};

class Obstacles : public testing::TestWithParam<ObstacleCase> {};

TEST_P(Obstacles, StepsAndWalkableSlopesAreClimbedOthersBlock) {
    const ObstacleCase& c = GetParam();
    Walk w;
    c.make(w);
    w.walk({0.1f, 0, 0}, 40);  // four metres' worth toward +x
    if (c.climbs) {
        EXPECT_GT(w.at().x, 3.f);
        EXPECT_GT(w.at().y, 0.15f);
        EXPECT_TRUE(w.cc->isGrounded());
    } else {
        EXPECT_LT(w.at().x, 1.5f);
        EXPECT_LT(w.at().y, 0.1f);
    }
}

// A ramp rising toward +x at `degrees`, its top surface meeting the floor at x = 1.5.
void ramp(PhysicsFixture& f, float degrees) {
    const float a = glm::radians(degrees);
    auto& r = f.box("Ramp", {1.5f + 0.1f / std::sin(a), 0, 0}, {6, 0.2f, 4});
    r.transform().setRotation(glm::angleAxis(a, glm::vec3(0, 0, 1)));
}

void ledge(PhysicsFixture& f, float height) {
    f.box("Ledge", {4.5f, height / 2, 0}, {6, height, 4});  // its face at x = 1.5
}

INSTANTIATE_TEST_SUITE_P(
    CharacterController, Obstacles,
    testing::Values(ObstacleCase{"StepBelowStepOffset", [](auto& f) { ledge(f, 0.25f); }, true},
                    ObstacleCase{"StepAboveStepOffset", [](auto& f) { ledge(f, 0.5f); }, false},
                    ObstacleCase{"WalkableSlope", [](auto& f) { ramp(f, 30); }, true},
                    ObstacleCase{"SteepSlope", [](auto& f) { ramp(f, 60); }, false}),
    caseName<ObstacleCase>);

// A ledge of 0.25 meets the capsule's rounded bottom at a slope too steep to walk: only the
// step offset gets it up there, and only from the ground.
TEST(CharacterController, ClimbsNoStepWhileInTheAir) {
    Walk w;
    ledge(w, 0.25f);
    w.cc->move({0, 0.3f, 0});
    ASSERT_FALSE(w.cc->isGrounded());
    w.cc->transform().setPosition({0.5f, 0.05f, 0});
    w.cc->move({0.8f, 0, 0});
    EXPECT_LT(w.at().x, 1.15f);
    EXPECT_LT(w.at().y, 0.1f);
}

TEST(CharacterController, IsPushedOutOfWhatItStartsInside) {
    Walk w;
    w.box("Crate", {0.9f, 1, 0}, {1, 2, 1});  // overlaps the capsule by 0.1
    w.cc->move({0, 0, 0});
    EXPECT_LT(w.at().x, -0.09f);
}

TEST(CharacterController, OnAnInactiveObjectNothingMoves) {
    Walk w;
    const glm::vec3 before = w.at();
    w.cc->setEnabled(false);
    EXPECT_EQ(w.cc->move({1, 0, 0}), engine::kCollidedNone);
    EXPECT_EQ(w.at(), before);
}

}  // namespace
}  // namespace physicstest
