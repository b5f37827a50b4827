// The motion and lifetime props as a designer sees them move, turn, vanish, survive a scene
// load and shake the camera.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "combat/props.h"
#include "platform/packages/rpg/follow_camera.h"
#include "platform/physics/colliders.h"
#include "platform/physics/rigidbody.h"
#include "test_world.h"

namespace outrider {
namespace {

using engine::GameObject;
using engine::Ref;

glm::quat euler(glm::vec3 degrees) {
    const float d[3] = {degrees.x, degrees.y, degrees.z};
    return engine::rotationFromEuler(d);
}

void expectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

template <class Case>
std::string caseName(const testing::TestParamInfo<Case>& i) {
    return i.param.name;
}

// ---- AutoAddForce ----

struct ForceCase {
    const char* name;
    glm::vec3 ownEuler;   // the component's object
    bool otherTarget;     // push a body on another object (turned 180 degrees)
    glm::vec3 direction;  // the component's field
    glm::vec3 ownScale;   // the component's object
    glm::vec3 along;      // expected push in world axes, in units of the default push
};

class AutoAddForcePush : public testing::TestWithParam<ForceCase> {};

TEST_P(AutoAddForcePush, PushesOnceAlongItsOwnTurnedDirection) {
    const ForceCase& c = GetParam();
    testworld::TestWorld w;
    w.physics().setGravity({0, 0, 0});
    auto makeBody = [&](GameObject& o) -> engine::Rigidbody& {
        o.addComponent<engine::SphereCollider>();
        auto& rb = o.addComponent<engine::Rigidbody>();
        rb.mass = 2;
        return rb;
    };
    GameObject& self = w.make("Pusher");
    self.transform().setRotation(euler(c.ownEuler));
    self.transform().setLocalScale(c.ownScale);
    engine::Rigidbody* pushed = nullptr;
    GameObject* bystander = nullptr;
    if (c.otherTarget) {
        GameObject& crate = w.make("Crate");
        crate.transform().setPosition({10, 0, 0});
        crate.transform().setRotation(euler({0, 180, 0}));
        pushed = &makeBody(crate);
        bystander = &self;
        makeBody(self);  // a body of its own, which the set target wins over
    } else {
        pushed = &makeBody(self);
    }
    auto& push = self.addComponent<AutoAddForce>();
    push.direction = c.direction;
    if (c.otherTarget) push.target = *pushed;

    w.stepFixed();  // starts, pushes at the first step
    w.stepFixed();
    const float dt = static_cast<float>(w.engine().time().fixedDeltaTime());
    // 3500 N on 2 kg for one step.
    const glm::vec3 expected = c.along * (3500.f / 2.f * dt);
    expectNear(pushed->velocity(), expected, 1e-2f);
    w.step(10);  // once only: nothing more pushes it
    expectNear(pushed->velocity(), expected, 1e-2f);
    if (bystander) expectNear(bystander->getComponent<engine::Rigidbody>()->velocity(), {0, 0, 0});
}

INSTANTIATE_TEST_SUITE_P(
    Props, AutoAddForcePush,
    testing::Values(
        // Facing +z with defaults: towards -z with 3500 N.
        ForceCase{"DefaultsFacingZ", {0, 0, 0}, false, {0, 0, -1}, {1, 1, 1}, {0, 0, -1}},
        ForceCase{"TurnedByItsObject", {0, 90, 0}, false, {0, 0, -1}, {1, 1, 1}, {-1, 0, 0}},
        ForceCase{
            "LongDirectionScalesThePush", {0, 0, 0}, false, {0, 0, -2}, {1, 1, 1}, {0, 0, -2}},
        ForceCase{"ScaleLeftOut", {0, 90, 0}, false, {0, 0, -1}, {3, 3, 3}, {-1, 0, 0}},
        // The target turned the other way: the direction is still the pusher's.
        ForceCase{
            "OtherTargetTurnedByThePusher", {0, 90, 0}, true, {0, 0, -1}, {1, 1, 1}, {-1, 0, 0}}),
    caseName<ForceCase>);

TEST(Props, AutoAddForceWithNothingToPushDoesNothing) {
    testworld::TestWorld w;
    w.make("Empty").addComponent<AutoAddForce>();
    w.step(3);
    EXPECT_EQ(w.errorCount(), 0u);
}

// ---- AutoSetRotation ----

TEST(Props, AutoSetRotationSetsTheWorldOrientationUnderATurnedParent) {
    testworld::TestWorld w;
    GameObject& parent = w.make("Rig");
    parent.transform().setRotation(euler({0, 45, 0}));
    GameObject& child = w.make("Effect", &parent);
    child.addComponent<AutoSetRotation>().rotationSet = {0, 90, 0};
    w.step();
    expectNear(child.transform().forward(), {1, 0, 0});
    expectNear(child.transform().up(), {0, 1, 0});
}

// ---- RotateObjectC ----

struct SpinCase {
    const char* name;
    double frameTime;
    int frames;
    glm::vec3 startEuler;
    glm::vec3 speeds;  // rotateX, rotateY, rotateZ
    glm::vec3 forward, right;
};

class RotateObjectSpin : public testing::TestWithParam<SpinCase> {};

TEST_P(RotateObjectSpin, TurnsAboutItsOwnAxes) {
    const SpinCase& c = GetParam();
    testworld::TestWorld w({.frameTime = c.frameTime});
    GameObject& o = w.make("Windmill");
    o.transform().setRotation(euler(c.startEuler));
    auto& spin = o.addComponent<RotateObjectC>();
    spin.rotateX = c.speeds.x;
    spin.rotateY = c.speeds.y;
    spin.rotateZ = c.speeds.z;
    w.step(c.frames);
    expectNear(o.transform().forward(), c.forward, 2e-3f);
    expectNear(o.transform().right(), c.right, 2e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Props, RotateObjectSpin,
    testing::Values(
        // 5 degrees a second about y: a quarter turn in 18 s.
        SpinCase{"DefaultsQuarterTurnIn18s",
                 1.0 / 60,
                 18 * 60,
                 {0, 0, 0},
                 {0, 5, 0},
                 {1, 0, 0},
                 {0, 0, -1}},
        // One frame's turn is one Euler rotation, z first and then x: x would otherwise
        // leave the right axis alone and z take it up.
        SpinCase{"ZThenX", 1.0, 1, {0, 0, 0}, {90, 0, 90}, {0, -1, 0}, {0, 0, 1}},
        // Pitching about its own x axis after a quarter yaw: the nose goes down.
        SpinCase{"OwnAxes", 1.0, 1, {0, 90, 0}, {90, 0, 0}, {0, -1, 0}, {0, 0, -1}}),
    caseName<SpinCase>);

// ---- UpDownObjectC ----

struct BobCase {
    const char* name;
    glm::vec3 startEuler;
    glm::vec3 upAxis;  // world direction of the object's own y axis
};

class UpDownObjectBob : public testing::TestWithParam<BobCase> {};

// At 10 frames a second with defaults: 0.5 m a frame; the 11th frame still goes up (5.5 m)
// and reverses after its move; 11 frames down bring it home, and it rises again.
TEST_P(UpDownObjectBob, ReversesAfterTheMoveOfTheFrameThatReachesTheDuration) {
    const BobCase& c = GetParam();
    testworld::TestWorld w({.frameTime = 0.1});
    GameObject& o = w.make("Platform");
    o.transform().setRotation(euler(c.startEuler));
    auto& bob = o.addComponent<UpDownObjectC>();
    std::vector<float> heights;
    for (int frame = 1; frame <= 23; ++frame) {
        w.step();
        heights.push_back(glm::dot(o.transform().position(), c.upAxis));
        if (frame == 10) {
            EXPECT_GT(bob.moveY, 0) << "reversed before the 11th frame";
        }
        if (frame == 11) {
            EXPECT_LT(bob.moveY, 0) << "not reversed in the 11th frame";
        }
    }
    for (int frame = 1; frame <= 23; ++frame) {
        const int up = frame <= 11 ? frame : (frame <= 22 ? 22 - frame : frame - 22);
        EXPECT_NEAR(heights[static_cast<std::size_t>(frame - 1)], 0.5f * static_cast<float>(up),
                    1e-3f)
            << "frame " << frame;
    }
}

INSTANTIATE_TEST_SUITE_P(Props, UpDownObjectBob,
                         testing::Values(BobCase{"Upright", {0, 0, 0}, {0, 1, 0}},
                                         // Rolled a quarter turn, its own y is world -x.
                                         BobCase{"AlongItsOwnAxes", {0, 0, 90}, {-1, 0, 0}}),
                         caseName<BobCase>);

TEST(Props, UpDownObjectWithoutSpeedStillCountsAndFlips) {
    testworld::TestWorld w({.frameTime = 0.1});
    GameObject& o = w.make("Marker");
    o.transform().setPosition({1, 2, 3});
    auto& bob = o.addComponent<UpDownObjectC>();
    bob.moveY = 0;
    w.step(10);
    EXPECT_NEAR(bob.wait, 1.0f, 1e-4f);
    EXPECT_FALSE(std::signbit(bob.moveY));
    w.step();
    EXPECT_EQ(bob.wait, 0.f);
    EXPECT_TRUE(std::signbit(bob.moveY));  // flipped to -0
    expectNear(o.transform().position(), {1, 2, 3}, 0.f);
}

TEST(Props, UpDownObjectStopsWhenTheGameIsPaused) {
    testworld::TestWorld w({.frameTime = 0.1});
    GameObject& o = w.make("Platform");
    o.addComponent<UpDownObjectC>();
    w.engine().time().setTimeScale(0.001);
    w.step(20);
    EXPECT_NEAR(o.transform().position().y, 0.f, 0.02f);
}

// ---- DestroyObjectC ----

TEST(Props, DestroyObjectRemovesItsObjectAfterItsDuration) {
    testworld::TestWorld w;
    GameObject& debris = w.make("Debris");
    w.make("Shard", &debris);
    debris.addComponent<DestroyObjectC>();
    Ref<GameObject> ref = debris;
    w.advance(1.45);
    EXPECT_TRUE(ref);
    w.advance(0.1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(w.engine().find("Shard"), nullptr);
}

// ---- DontDestroyOnloadC ----

TEST(Props, DontDestroyOnloadKeepsItsObjectAcrossALoad) {
    testworld::TestWorld w;
    Ref<GameObject> kept, keptRoot, dropped;
    w.engine().scenes().registerScene("First", [&](engine::Engine& e) {
        GameObject& music = e.createObject("Music");
        music.addComponent<DontDestroyOnloadC>();
        kept = music;
        // Below another object it keeps the whole tree from its root.
        GameObject& rig = e.createObject("Rig");
        e.createObject("Manager", &rig.transform()).addComponent<DontDestroyOnloadC>();
        keptRoot = rig;
        dropped = e.createObject("Scenery");
    });
    w.engine().scenes().registerScene("Second", [](engine::Engine&) {});
    w.engine().scenes().loadScene("First");
    w.step();
    ASSERT_TRUE(kept);
    w.engine().scenes().loadScene("Second");
    w.step();
    EXPECT_TRUE(kept);
    EXPECT_TRUE(keptRoot);
    EXPECT_FALSE(dropped);
    w.engine().scenes().loadScene("First");
    w.step();
    EXPECT_TRUE(kept) << "a later load removed it";
}

// ---- ShakeCameraC ----

struct ShakeCase {
    const char* name;
    const char* cameraTag;  // null: no camera at all
    bool followCamera;
    bool alreadyShaking;  // a faint, long shake runs before the prop starts
    bool shakes;          // the prop's own strong shake shows
};

class ShakeCamera : public testing::TestWithParam<ShakeCase> {};

TEST_P(ShakeCamera, ShakesTheMainFollowCameraOnce) {
    const ShakeCase& c = GetParam();
    testworld::TestWorld w;
    engine::FollowCamera* follow = nullptr;
    if (c.cameraTag) {
        GameObject& camera = w.make("Camera");
        camera.setTag(c.cameraTag);
        if (c.followCamera) follow = &camera.addComponent<engine::FollowCamera>();
    }
    if (follow && c.alreadyShaking) follow->shake(0.01f, 5.f);
    w.step();
    auto& prop = w.make("Explosion").addComponent<ShakeCameraC>();
    prop.shakeValue = 3;
    prop.shakeDuration = 0.3f;
    float largest = 0;
    for (int frame = 0; frame < 12; ++frame) {  // 0.2 s, inside the prop's shake
        w.step();
        if (follow) largest = std::max(largest, glm::length(follow->shakeOffset()));
    }
    EXPECT_EQ(largest > 0.1f, c.shakes) << "largest offset " << largest;
    if (follow && c.shakes) {
        w.advance(0.15);
        EXPECT_FALSE(follow->isShaking()) << "shook longer than shakeDuration";
    }
    EXPECT_EQ(w.errorCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Props, ShakeCamera,
    testing::Values(ShakeCase{"MainFollowCamera", "MainCamera", true, false, true},
                    ShakeCase{"AlreadyShakingChangesNothing", "MainCamera", true, true, false},
                    ShakeCase{"OnlyTheMainCamera", "Untagged", true, false, false},
                    ShakeCase{"MainCameraWithoutFollowCamera", "MainCamera", false, false, false},
                    ShakeCase{"NoCamera", nullptr, false, false, false}),
    caseName<ShakeCase>);

}  // namespace
}  // namespace outrider
