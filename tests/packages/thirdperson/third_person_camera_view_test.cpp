// What the camera rig shows: the character low and left of centre with room ahead, the speaker
// in sight beside (not behind) the character while a focus is set, and a camera that stays out
// of every collider it is pulled in past (walls, a car the character stands beside).
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

#include "thirdperson_scene.h"

namespace thirdpersontest {
namespace {

// A point in normalised screen coordinates of the rig's camera (x right, y up, -1..1 at the
// edges), for a screen of `aspect` (width / height); z is the depth in front of the camera.
glm::vec3 onScreen(const engine::ThirdPersonCamera& rig, glm::vec3 world, float aspect) {
    const engine::Transform& t = rig.transform();
    const glm::vec3 local = glm::inverse(t.rotation()) * (world - t.position());
    const float fov = rig.getComponent<engine::Camera>()->fieldOfView;
    const float halfHeight = std::tan(glm::radians(fov) * 0.5f);
    return {local.x / (local.z * halfHeight * aspect), local.y / (local.z * halfHeight), local.z};
}

// The screen box of an upright capsule-sized figure standing at `feet`: x and y ranges.
struct ScreenBox {
    float left, right, bottom, top;
    bool overlaps(const ScreenBox& o) const {
        return left < o.right && o.left < right && bottom < o.top && o.bottom < top;
    }
    bool inside() const { return left > -1 && right < 1 && bottom > -1 && top < 1; }
    // The share of this box that `front` does not cover.
    float uncoveredBy(const ScreenBox& front) const {
        const float w = std::max(0.f, std::min(right, front.right) - std::max(left, front.left));
        const float h = std::max(0.f, std::min(top, front.top) - std::max(bottom, front.bottom));
        return 1.f - (w * h) / ((right - left) * (top - bottom));
    }
};

ScreenBox figure(const engine::ThirdPersonCamera& rig, glm::vec3 feet, float aspect) {
    ScreenBox b{1e9f, -1e9f, 1e9f, -1e9f};
    // The corners of the figure's 0.8 x 1.8 x 0.8 m box (the game's characters).
    for (const float x : {-0.4f, 0.4f})
        for (const float y : {0.f, 1.8f})
            for (const float z : {-0.4f, 0.4f}) {
                const glm::vec3 p = onScreen(rig, feet + glm::vec3(x, y, z), aspect);
                b.left = std::min(b.left, p.x);
                b.right = std::max(b.right, p.x);
                b.bottom = std::min(b.bottom, p.y);
                b.top = std::max(b.top, p.y);
            }
    return b;
}

constexpr float kWide = 16.f / 9.f;
constexpr float kWidest = 20.f / 9.f;

TEST(ThirdPersonCameraView, FramesTheCharacterLowAndLeftWithRoomAhead) {
    for (const float aspect : {kWide, kWidest}) {
        SCOPED_TRACE(aspect);
        Scene s;
        auto& cam = s.framedRig(0.f, 8.f);
        s.w.step();
        const ScreenBox me = figure(cam, s.at(), aspect);
        // Under a quarter of the screen's height (39 % centred 4 m away)...
        EXPECT_LT((me.top - me.bottom) / 2.f, 0.25f);
        // ...below and left of the centre...
        EXPECT_LT((me.top + me.bottom) / 2.f, -0.1f);
        EXPECT_LT((me.left + me.right) / 2.f, -0.05f);
        // ...so someone standing straight ahead, near or far, is on screen and more than half in
        // sight (a centred camera hid them entirely).
        for (const float ahead : {3.f, 8.f, 20.f}) {
            const ScreenBox them = figure(cam, s.at() + glm::vec3(0, 0, ahead), aspect);
            EXPECT_TRUE(them.inside()) << ahead;
            EXPECT_GT(them.uncoveredBy(me), 0.5f) << ahead;
        }
    }
}

TEST(ThirdPersonCameraView, TurnsToShowTheSpeakerBesideTheCharacter) {
    struct Case {
        float startYaw;
        glm::vec3 speaker;  // relative to the character's feet
    };
    const Case cases[] = {
        {0.f, {0, 0, 2.5f}},     // straight ahead, close: the case a centred camera hid
        {180.f, {0, 0, 2.5f}},   // behind the camera's back
        {90.f, {-2, 0, 1.5f}},   // ahead and to the left
        {-60.f, {3, 0, -3.f}},   // behind and to the right
        {30.f, {0.5f, 0, 6.f}},  // farther off
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startYaw);
        Scene s;
        engine::GameObject& speaker = s.w.make("Speaker");
        speaker.transform().setPosition(s.at() + c.speaker);
        auto& cam = s.framedRig(c.startYaw, 25.f);
        s.w.step();
        cam.focusOn(speaker.transform());
        s.w.input().setAxis("Mouse X", 7.f);  // the player's look is not obeyed meanwhile
        s.w.step(60);
        for (const float aspect : {kWide, kWidest}) {
            const ScreenBox me = figure(cam, s.at(), aspect);
            const ScreenBox them = figure(cam, speaker.transform().position(), aspect);
            EXPECT_TRUE(them.inside()) << aspect;
            EXPECT_TRUE(me.inside()) << aspect;
            EXPECT_FALSE(them.overlaps(me)) << aspect;
        }
        EXPECT_NEAR(cam.pitch(), cam.focusPitch, 1e-3f);
    }
}

TEST(ThirdPersonCameraView, GivesTheViewBackWhenTheFocusEnds) {
    Scene s;
    engine::GameObject& speaker = s.w.make("Speaker");
    speaker.transform().setPosition({0, 0, 3});
    auto& cam = s.framedRig();
    cam.focusOn(speaker.transform());
    s.w.step(60);
    const float focusedYaw = yawOf(cam.transform());
    EXPECT_NEAR(focusedYaw, -cam.focusAngle, 0.5f);

    // Ended by code: look input turns the view again, from where the focus left it.
    cam.clearFocus();
    s.w.input().setAxis("Mouse X", 5.f);
    s.w.step();
    s.w.input().setAxis("Mouse X", 0.f);
    EXPECT_NEAR(yawOf(cam.transform()), focusedYaw + 10.f, 1e-2f);

    // Ended by the speaker going away.
    cam.focusOn(speaker.transform());
    s.w.step();
    s.w.engine().destroy(speaker);
    s.w.step(2);
    EXPECT_FALSE(cam.focused());
    s.w.input().setAxis("Mouse X", 5.f);
    const float before = yawOf(cam.transform());
    s.w.step();
    EXPECT_NEAR(yawOf(cam.transform()), before + 10.f, 1e-2f);
}

// The distance from `p` to an axis-aligned box (0 inside it).
float distanceToBox(glm::vec3 p, glm::vec3 centre, glm::vec3 size) {
    const glm::vec3 d = glm::max(glm::abs(p - centre) - size * 0.5f, glm::vec3(0.f));
    return glm::length(d);
}

TEST(ThirdPersonCameraView, StaysOutOfWhatItIsPulledInPast) {
    struct Obstacle {
        const char* what;
        glm::vec3 centre, size;
    };
    // A car's body the character just got out beside (0.6 m from its flank), a wall behind,
    // a low roof, and a thin post right behind the pivot.
    const Obstacle obstacles[] = {
        {"car", {1.5f, 0.75f, 0}, {1.8f, 1.3f, 4.2f}},
        {"wall", {0, 2, -2}, {10, 6, 0.4f}},
        {"roof", {0, 3.2f, -2}, {6, 0.3f, 6}},
        {"post", {0.6f, 1.5f, -1.2f}, {0.2f, 5, 0.2f}},
    };
    for (const Obstacle& o : obstacles) {
        for (float yaw = -180.f; yaw < 180.f; yaw += 30.f) {
            for (const float pitch : {-20.f, 10.f, 45.f}) {
                SCOPED_TRACE(testing::Message() << o.what << " yaw " << yaw << " pitch " << pitch);
                Scene s;
                s.box(o.what, o.centre, o.size);
                auto& cam = s.framedRig(yaw, pitch);
                s.w.step();
                const glm::vec3 at = cam.transform().position();
                const float nearPlane = cam.getComponent<engine::Camera>()->nearClipPlane;
                EXPECT_GE(distanceToBox(at, o.centre, o.size), nearPlane);
                EXPECT_GE(distanceToBox(at, {0, -0.5f, 0}, {400, 1, 400}), nearPlane);  // floor
            }
        }
    }
}

}  // namespace
}  // namespace thirdpersontest
