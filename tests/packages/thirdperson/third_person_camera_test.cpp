// The camera rig: where it sits behind its target, look input and the pitch clamp, its own
// yaw steering the walk, the state switch, the wall pull-in and recentring.
#include <gtest/gtest.h>

#include "thirdperson_scene.h"

namespace thirdpersontest {
namespace {

// Where the rig should be for a pivot, view angles and distance (no side offset).
glm::vec3 behind(glm::vec3 pivot, float yaw, float pitch, float distance) {
    const float y = glm::radians(yaw), p = glm::radians(pitch);
    const glm::vec3 forward(std::sin(y) * std::cos(p), -std::sin(p), std::cos(y) * std::cos(p));
    return pivot - forward * distance;
}

void expectNear(glm::vec3 a, glm::vec3 b, float tolerance = 1e-3f) {
    EXPECT_LT(glm::distance(a, b), tolerance)
        << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y << ", " << b.z
        << ")";
}

TEST(ThirdPersonCamera, SitsBehindThePivotLookingAtIt) {
    for (const float pitch : {0.f, 20.f, -15.f}) {
        SCOPED_TRACE(pitch);
        Scene s;
        auto& cam = s.rig(0.f, pitch);
        s.w.step();
        const glm::vec3 pivot = s.at() + glm::vec3(0, 1.6f, 0);
        const engine::Transform& t = cam.transform();
        expectNear(t.position(), behind(pivot, 0.f, pitch, 4.f));
        expectNear(t.position() + t.forward() * 4.f, pivot);
        EXPECT_EQ(cam.currentState(), "Default");
        EXPECT_FLOAT_EQ(cam.getComponent<engine::Camera>()->fieldOfView, 60.f);
    }
}

TEST(ThirdPersonCamera, FollowsTheTargetInTheSameFrame) {
    Scene s;
    auto& cam = s.rig();
    s.w.pressKey("w");
    s.w.step(30);
    expectNear(cam.transform().position(), behind(s.at() + glm::vec3(0, 1.6f, 0), 0, 0, 4.f));
}

TEST(ThirdPersonCamera, ItsOwnYawSteersTheWalk) {
    Scene s;
    auto& cam = s.rig();
    s.w.step();
    // A script turns the rig: the view turns, and "w" walks along it.
    cam.transform().setEulerAngles({0.f, 90.f, 0.f});
    const glm::vec3 start = s.at();
    s.w.pressKey("w");
    s.w.step(60);
    const glm::vec3 moved = s.at() - start;
    EXPECT_NEAR(moved.x, 4.5f, 0.05f);
    EXPECT_NEAR(moved.z, 0.f, 1e-3f);
    expectNear(cam.transform().position(), behind(s.at() + glm::vec3(0, 1.6f, 0), 90, 0, 4.f));
}

TEST(ThirdPersonCamera, LookInputTurnsItAndPitchIsClamped) {
    Scene s;
    auto& cam = s.rig();
    s.w.step();
    s.w.input().setAxis("Mouse X", 5.f);  // 5 units x 2 degrees
    s.w.step();
    s.w.input().setAxis("Mouse X", 0.f);
    s.w.step();
    EXPECT_NEAR(yawOf(cam.transform()), 10.f, 1e-3f);

    struct Case {
        float lookY;
        float pitch;
    };
    for (const Case c : {Case{-3.f, 6.f}, Case{-1000.f, 70.f}, Case{1000.f, -30.f}}) {
        SCOPED_TRACE(c.lookY);
        cam.setPitch(0.f);
        s.w.input().setAxis("Mouse Y", c.lookY);
        s.w.step();
        s.w.input().setAxis("Mouse Y", 0.f);
        EXPECT_NEAR(cam.pitch(), c.pitch, 1e-3f);
        EXPECT_NEAR(cam.transform().eulerAngles().x, c.pitch < 0 ? c.pitch + 360 : c.pitch, 1e-2f);
    }
    EXPECT_NEAR(yawOf(cam.transform()), 10.f, 1e-3f);  // pitching leaves the heading alone
}

TEST(ThirdPersonCamera, MovesToTheNewStatesValuesSmoothly) {
    Scene s;
    auto& cam = s.rig();
    s.w.step();
    s.in.hasShootingWeapon = true;
    s.w.input().queueMouseButton(1, true);  // aim
    s.w.step();
    EXPECT_EQ(cam.currentState(), "Aiming");
    // Part of the way after a frame, nowhere near a jump.
    const float fov = cam.getComponent<engine::Camera>()->fieldOfView;
    EXPECT_LT(fov, 60.f);
    EXPECT_GT(fov, 59.f);
    s.w.step(6);  // 0.12 s: well under way, not there yet
    EXPECT_LT(cam.applied().distance, 3.8f);
    EXPECT_GT(cam.applied().distance, 1.9f);
    s.w.step(12);  // 0.32 s in all: there
    EXPECT_FLOAT_EQ(cam.applied().distance, 1.8f);
    EXPECT_FLOAT_EQ(cam.getComponent<engine::Camera>()->fieldOfView, 45.f);
    const engine::Transform& t = cam.transform();
    const glm::vec3 pivot = s.at() + glm::vec3(0, 1.6f, 0);
    expectNear(t.position(), pivot + glm::vec3(0.6f, 0, -1.8f));  // over the right shoulder

    // Released halfway back, it turns round from where it is.
    s.w.input().queueMouseButton(1, false);
    s.w.step(9);
    s.w.input().queueMouseButton(1, true);
    s.w.step();
    EXPECT_EQ(cam.currentState(), "Aiming");
    EXPECT_GT(cam.applied().distance, 1.8f);
    EXPECT_LT(cam.applied().distance, 4.f);
    s.w.step(20);
    EXPECT_FLOAT_EQ(cam.applied().distance, 1.8f);
}

TEST(ThirdPersonCamera, UsesDefaultForAStateItHasNoValuesFor) {
    Scene s;
    auto& cam = s.rig();
    s.in.requestCameraState("Cutscene");
    s.w.step();
    EXPECT_EQ(s.in.cameraState(), "Cutscene");
    EXPECT_EQ(cam.currentState(), "Default");
    cam.states.push_back({"Cutscene", 8.f, 3.f, 0.f, 40.f});
    s.w.step(30);
    EXPECT_EQ(cam.currentState(), "Cutscene");
    EXPECT_FLOAT_EQ(cam.applied().distance, 8.f);
}

TEST(ThirdPersonCamera, IsPulledInFrontOfAWallButNotATrigger) {
    Scene s;
    s.box("Fog", {0, 1, -1}, {10, 6, 0.5f}, true);  // a trigger volume: ignored
    s.box("Wall", {0, 1, -2}, {10, 6, 0.5f});       // its face at z = -1.75
    auto& cam = s.rig();
    s.w.step();
    const glm::vec3 pivot = s.at() + glm::vec3(0, 1.6f, 0);
    // The sphere (0.3 m) stops against the face; the rig keeps 0.1 m more.
    expectNear(cam.transform().position(), pivot + glm::vec3(0, 0, -1.75f + 0.3f + 0.1f), 2e-2f);
    // Walking away from the wall lets it back out to its full distance.
    s.w.pressKey("w");
    s.w.step(60);
    expectNear(cam.transform().position(), behind(s.at() + glm::vec3(0, 1.6f, 0), 0, 0, 4.f));
}

TEST(ThirdPersonCamera, IsNotPulledInByTheTargetsOwnColliders) {
    Scene s;
    // Something the player carries (or the mount it sits on), right behind its pivot.
    engine::GameObject& pack = s.w.make("Pack", &s.player);
    pack.transform().setLocalPosition({0, 1.6f, -2.f});
    pack.addComponent<engine::BoxCollider>().size = {1, 1, 1};
    auto& cam = s.rig();
    s.w.step();
    expectNear(cam.transform().position(), behind(s.at() + glm::vec3(0, 1.6f, 0), 0, 0, 4.f));
}

TEST(ThirdPersonCamera, RecentersBehindAMovingTarget) {
    Scene s;
    auto& cam = s.rig();
    cam.recenterSpeed = 90.f;
    s.player.transform().setEulerAngles({0.f, 90.f, 0.f});
    s.w.step(30);  // standing still: no recentring
    EXPECT_NEAR(yawOf(cam.transform()), 0.f, 1e-3f);
    // Pushed along +x (facing +x) by code for half a second.
    for (int i = 0; i < 30; ++i) {
        s.player.transform().setPosition(s.at() + glm::vec3(0.05f, 0, 0));
        s.w.step();
    }
    EXPECT_NEAR(yawOf(cam.transform()), 45.f, 0.1f);
}

}  // namespace
}  // namespace thirdpersontest
