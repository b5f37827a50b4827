// The controller on real physics: speeds and directions relative to the camera's heading,
// turning, gravity and jumping, being taken over, teleports and walls.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/anim/animator.h"
#include "thirdperson_scene.h"

namespace thirdpersontest {
namespace {

constexpr int kWalkFrames = 60;  // one second

struct WalkCase {
    const char* name;
    std::vector<const char*> keys;  // held for the whole walk
    std::vector<const char*> taps;  // tapped once before it (toggles)
    float stick;                    // "Vertical" set by code (0: none)
    bool camera;                    // a camera tagged "MainCamera"
    float cameraYaw, cameraPitch;
    glm::vec2 direction;   // expected, planar (x, z)
    float speed;           // expected m/s
    bool walking = false;  // walk mode, as the on-screen toggle sets it
};

class Walking : public testing::TestWithParam<WalkCase> {};

TEST_P(Walking, CoversSpeedTimesTimeAlongTheViewsHeading) {
    const WalkCase& c = GetParam();
    Scene s;
    if (c.camera) s.viewer(c.cameraYaw, c.cameraPitch);
    for (const char* k : c.taps) s.w.tapKey(k);
    s.in.setWalking(c.walking);
    s.w.step();
    const glm::vec3 start = s.at();
    for (const char* k : c.keys) s.w.pressKey(k);
    if (c.stick != 0) s.w.input().setAxis("Vertical", c.stick);
    s.w.step(kWalkFrames);
    const glm::vec2 moved = planar(s.at() - start);
    const float seconds = kWalkFrames * kFrame;
    EXPECT_NEAR(glm::length(moved), c.speed * seconds, 0.01f * c.speed * seconds + 1e-3f);
    EXPECT_NEAR(glm::dot(glm::normalize(moved), c.direction), 1.f, 1e-4f);
    EXPECT_NEAR(glm::length(planar(s.controller.velocity())), c.speed, 1e-3f);
    EXPECT_TRUE(s.controller.isGrounded());
    EXPECT_NEAR(s.at().y, start.y, 1e-3f);
}

const float kDiag = std::sqrt(0.5f);

INSTANTIATE_TEST_SUITE_P(
    ThirdPerson, Walking,
    testing::Values(
        WalkCase{"ForwardWithoutCamera", {"w"}, {}, 0, false, 0, 0, {0, 1}, 4.5f},
        WalkCase{"ForwardWithCamera", {"w"}, {}, 0, true, 0, 0, {0, 1}, 4.5f},
        WalkCase{"CameraTurned90", {"w"}, {}, 0, true, 90, 0, {1, 0}, 4.5f},
        WalkCase{"CameraTurnedBack", {"w"}, {}, 0, true, 180, 0, {0, -1}, 4.5f},
        WalkCase{"CameraPitchedDownIsNotSlower", {"w"}, {}, 0, true, 90, 60, {1, 0}, 4.5f},
        WalkCase{"CameraLookingStraightDown", {"w"}, {}, 0, true, 90, 90, {1, 0}, 4.5f},
        WalkCase{"RightIsTheViewsRight", {"d"}, {}, 0, true, 90, 0, {0, -1}, 4.5f},
        WalkCase{"DiagonalIsNoFaster", {"w", "d"}, {}, 0, true, 0, 0, {kDiag, kDiag}, 4.5f},
        WalkCase{"Sprint", {"w", "left shift"}, {}, 0, true, 0, 0, {0, 1}, 6.5f},
        WalkCase{"Crouch", {"w"}, {"c"}, 0, true, 0, 0, {0, 1}, 1.5f},
        WalkCase{"CrouchBeatsSprint", {"w", "left shift"}, {"c"}, 0, true, 0, 0, {0, 1}, 1.5f},
        WalkCase{"WalkMode", {"w"}, {}, 0, true, 0, 0, {0, 1}, 2.f, true},
        WalkCase{"SprintBeatsWalkMode", {"w", "left shift"}, {}, 0, true, 0, 0, {0, 1}, 6.5f, true},
        WalkCase{"CrouchBeatsWalkMode", {"w"}, {"c"}, 0, true, 0, 0, {0, 1}, 1.5f, true},
        WalkCase{"HalfStick", {}, {}, 0.5f, true, 0, 0, {0, 1}, 2.25f},
        WalkCase{"HalfStickBackward", {}, {}, -0.5f, true, 0, 0, {0, -1}, 2.25f}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(ThirdPersonController, TurnsTowardItsMotionAtTurnSpeedTheShortWay) {
    struct Case {
        const char* key;
        float startYaw;
        float firstFrameYaw;  // 720 deg/s: 12 degrees a frame
        float goal;
    };
    // From -150 to 90 the short way is down through 180, not up through 0.
    for (const Case c : {Case{"d", 0.f, 12.f, 90.f}, Case{"a", 0.f, -12.f, -90.f},
                         Case{"d", -150.f, -162.f, 90.f}}) {
        SCOPED_TRACE(testing::Message() << c.key << " from " << c.startYaw);
        Scene s;
        s.player.transform().setEulerAngles({0.f, c.startYaw, 0.f});
        s.w.pressKey(c.key);
        s.w.step();
        EXPECT_NEAR(yawOf(s.player.transform()), c.firstFrameYaw, 0.01f);
        s.w.step(20);
        EXPECT_NEAR(yawOf(s.player.transform()), c.goal, 0.01f);
        s.w.releaseKey(c.key);
        s.w.step(10);  // standing still keeps the facing
        EXPECT_NEAR(yawOf(s.player.transform()), c.goal, 0.01f);
    }
}

TEST(ThirdPersonController, StrafingFacesTheViewWhileMovingSideways) {
    Scene s;
    s.viewer(30.f);
    s.w.tapKey("tab");
    s.w.pressKey("d");
    s.w.step(30);
    EXPECT_NEAR(yawOf(s.player.transform()), 30.f, 0.01f);
    EXPECT_GT(
        glm::dot(s.at(), glm::vec3(std::cos(glm::radians(30.f)), 0, -std::sin(glm::radians(30.f)))),
        1.f);
}

TEST(ThirdPersonController, FallsUnderGravityAndLands) {
    Scene s;
    s.player.transform().setPosition({0, 5, 0});
    s.w.step(18);  // 0.3 s: g t^2 / 2 = 0.9 m
    EXPECT_NEAR(5.f - s.at().y, 0.9f, 0.005f);
    EXPECT_FALSE(s.controller.isGrounded());
    EXPECT_LT(s.controller.velocity().y, -5.f);
    s.w.step(60);
    EXPECT_TRUE(s.controller.isGrounded());
    EXPECT_NEAR(s.at().y, 0.02f, 0.01f);
    EXPECT_EQ(s.controller.velocity().y, 0.f);
}

TEST(ThirdPersonController, JumpsFromTheGroundOnly) {
    Scene s;
    const float ground = s.at().y;
    s.w.tapKey("space");
    float peak = ground;
    int airborne = 0;
    for (int i = 0; i < 90; ++i) {
        s.w.step();
        peak = std::max(peak, s.at().y);
        if (!s.controller.isGrounded()) ++airborne;
        if (i == 10) s.w.tapKey("space");  // in the air: no second jump
    }
    // v^2 / 2g = 0.625 m, reached at v/g = 0.25 s (a frame's end); 2v/g = 0.5 s in the air.
    EXPECT_NEAR(peak - ground, 0.625f, 0.005f);
    EXPECT_NEAR(airborne * kFrame, 0.5f, 0.04f);
    EXPECT_TRUE(s.controller.isGrounded());
    EXPECT_NEAR(s.at().y, ground, 0.01f);
}

TEST(ThirdPersonController, NeitherMovesNorTurnsWhileTakenOver) {
    Scene s;
    s.w.pressKey("d");
    s.w.pressKey("w");
    s.w.step();
    s.cc.setEnabled(false);  // a rider or a car took over
    const glm::vec3 at = s.at();
    const float yaw = yawOf(s.player.transform());
    s.w.tapKey("space");
    s.w.step(30);
    EXPECT_EQ(s.at(), at);
    EXPECT_EQ(yawOf(s.player.transform()), yaw);
    EXPECT_EQ(s.controller.velocity(), glm::vec3(0.f));
    // Handed back, it walks again.
    s.cc.setEnabled(true);
    s.w.step(10);
    EXPECT_GT(glm::length(planar(s.at() - at)), 0.5f);
}

TEST(ThirdPersonController, TakenOverInTheAirComesBackWithoutItsFall) {
    Scene s;
    s.player.transform().setPosition({0, 30, 0});
    s.w.step(60);  // falling at about 20 m/s
    s.cc.setEnabled(false);
    s.w.step();
    s.player.transform().setPosition({0, 10, 0});
    s.cc.setEnabled(true);
    s.w.step(6);  // 0.1 s from rest: 0.1 m or so, not 2 m
    EXPECT_GT(s.at().y, 9.8f);
}

TEST(ThirdPersonController, TeleportsBySettingThePosition) {
    Scene s;
    s.w.pressKey("w");
    s.w.step(30);
    s.player.transform().setPosition({50, 0.02f, 50});
    s.w.step(60);
    // It walked on from where it was put, at its usual speed.
    EXPECT_NEAR(s.at().x, 50.f, 1e-3f);
    EXPECT_NEAR(s.at().z, 50.f + 4.5f, 0.05f);
    EXPECT_NEAR(glm::length(s.controller.velocity()), 4.5f, 1e-3f);

    // Put high up while falling: the fall starts again from rest.
    s.w.releaseKey("w");
    s.player.transform().setPosition({0, 40, 0});
    s.w.step(60);
    s.player.transform().setPosition({0, 10, 0});
    s.w.step(6);
    EXPECT_GT(s.at().y, 9.8f);
}

TEST(ThirdPersonController, IsStoppedByAWall) {
    Scene s;
    s.box("Wall", {0, 1, 5}, {10, 4, 1});  // its face at z = 4.5
    s.w.pressKey("w");
    s.w.step(180);
    EXPECT_NEAR(s.at().z, 4.5f - 0.5f - 0.02f, 0.02f);
    EXPECT_TRUE(s.controller.isGrounded());
}

TEST(ThirdPersonController, SetsTheAnimatorsSpeedWhenItHasOne) {
    Scene s;
    auto& animator = s.player.addComponent<engine::Animator>();
    engine::AnimatorController ac;
    ac.name = "walker";
    ac.layers = {{"Base", {"Idle", "Walk"}, ""}};
    ac.parameters = {{"Speed", 0.f}};
    animator.setController(ac);
    s.controller.animator = &animator;
    s.w.pressKey("w");
    s.w.step(10);
    EXPECT_NEAR(animator.getFloat("Speed"), 4.5f, 1e-3f);
    // A controller without the parameter is left alone (no unknown-parameter error).
    ac.parameters.clear();
    animator.setController(ac);
    s.w.step(10);
    EXPECT_EQ(s.w.errorCount(), 0u);
}

}  // namespace
}  // namespace thirdpersontest
