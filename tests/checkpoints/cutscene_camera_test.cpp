// Cutscene cameras: the six styles of LevelStartCutscene frame by frame, its start-up (the
// player as target and its shift, the animator) on first enabling only, a rig without a
// target, and the orbiting EventCamera at normal speed and paused.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <string>

#include "checkpoints/cutscene_cameras.h"
#include "combat/health_bar_c.h"
#include "mission/hud_popup_manager.h"
#include "platform/anim/animator.h"
#include "platform/packages/rpg/character_status.h"
#include "platform/physics/colliders.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/gui.h"
#include "platform/ui/selectable.h"
#include "test_world.h"

namespace {

using engine::GameObject;
using outrider::CutSceneType;
using outrider::EventCamera;
using outrider::LevelStartCutscene;
using testworld::TestWorld;

constexpr glm::vec3 kUp{0.f, 1.f, 0.f};

// Signed angle in degrees from `a` to `b` about the vertical axis, in the engine's sense of
// a positive turn about +y.
float yawBetween(glm::vec3 a, glm::vec3 b) {
    a.y = b.y = 0.f;
    return glm::degrees(std::atan2(glm::cross(a, b).y, glm::dot(a, b)));
}

// How squarely the object faces `point`: 1 when its forward points right at it.
float facing(const engine::Transform& t, glm::vec3 point) {
    return glm::dot(t.forward(), glm::normalize(point - t.position()));
}

// A cutscene rig (camera and LevelStartCutscene) at `at`, aiming at `target` when given.
struct Rig {
    TestWorld& w;
    GameObject& object;
    LevelStartCutscene& cut;

    Rig(TestWorld& world, CutSceneType type, glm::vec3 at, GameObject* target)
        : w(world),
          object(world.make("CutsceneCamera")),
          cut(object.addComponent<LevelStartCutscene>()) {
        object.addComponent<engine::Camera>();
        object.transform().setPosition(at);
        cut.cutSceneType = type;
        if (target) cut.Target = target->transform();
    }
    glm::vec3 position() const { return object.transform().position(); }
};

// Whether the last GUI pass drew a label saying `text`.
bool drawsLabel(const TestWorld& w, const std::string& text) {
    for (const engine::GuiCommand& c : w.gui().commands())
        if (c.kind == engine::GuiCommandKind::Label && c.text == text) return true;
    return false;
}

GameObject& point(TestWorld& w, const std::string& name, glm::vec3 at) {
    GameObject& o = w.make(name);
    o.transform().setPosition(at);
    return o;
}

// lerpFwd at 60 frames per second with Speed 1: every frame covers 1/600 (about 0.17 %) of
// the remaining way, so the camera closes in ever more slowly, and it keeps facing the target.
TEST(LevelStartCutscene, LerpFwdCoversAFixedShareOfTheRemainingWay) {
    TestWorld w;
    GameObject& target = point(w, "Target", {30, 40, 0});
    Rig rig(w, CutSceneType::lerpFwd, {0, 0, 0}, &target);
    float remaining = 50.f;
    for (int frame = 1; frame <= 60; ++frame) {
        w.step();
        const float now = glm::distance(rig.position(), target.transform().position());
        EXPECT_NEAR(now / remaining, 1.f - 1.f / 600.f, 1e-5) << "frame " << frame;
        remaining = now;
    }
    EXPECT_NEAR(remaining, 50.f * std::pow(1.f - 1.f / 600.f, 60.f), 1e-3);
    EXPECT_NEAR(facing(rig.object.transform(), target.transform().position()), 1.f, 1e-5);
}

// lerpFwd and slerp stop once within StopDistance: the one frame that brings the camera inside
// is its last move.
TEST(LevelStartCutscene, LerpFwdAndSlerpStopAtStopDistance) {
    for (const CutSceneType type : {CutSceneType::lerpFwd, CutSceneType::slerp}) {
        SCOPED_TRACE(static_cast<int>(type));
        TestWorld w;
        GameObject& target = point(w, "Target", {0, 0, 10});
        Rig rig(w, type, {10, 0, 0}, &target);
        rig.cut.StopDistance = std::sqrt(200.f) - 0.001f;  // just inside the start distance
        w.step();
        const glm::vec3 afterFirst = rig.position();
        EXPECT_GT(glm::distance(afterFirst, {10, 0, 0}), 0.01f);
        w.step(120);
        EXPECT_EQ(rig.position(), afterFirst);
    }
}

// slerp swings the position vector toward the target's about the origin: the length stays
// (both are 10 from the origin here) while the angle shrinks by 1/600 a frame, where lerpFwd
// would cut the corner.
TEST(LevelStartCutscene, SlerpSwingsAboutTheOrigin) {
    TestWorld w;
    GameObject& target = point(w, "Target", {0, 0, 10});
    Rig rig(w, CutSceneType::slerp, {10, 0, 0}, &target);
    w.step(60);
    EXPECT_NEAR(glm::length(rig.position()), 10.f, 1e-3);
    const float angleLeft =
        glm::degrees(std::acos(glm::dot(glm::normalize(rig.position()), glm::vec3(0, 0, 1))));
    EXPECT_NEAR(angleLeft, 90.f * std::pow(1.f - 1.f / 600.f, 60.f), 1e-2);
}

// lerpBwd drifts steadily toward its own first child, which moves with it: the same step
// every frame, away from the target it faces. With no child it does not move; with no target
// it still drifts.
TEST(LevelStartCutscene, LerpBwdDriftsTowardItsFirstChild) {
    struct Case {
        bool target, child;
        float zAfter60;  // the child is 1 behind; each frame covers 1/600 of that
    };
    for (const Case c :
         {Case{true, true, -0.1f}, Case{false, true, -0.1f}, Case{true, false, 0.f}}) {
        SCOPED_TRACE(std::string(c.target ? "target" : "no target") +
                     (c.child ? ", child" : ", no child"));
        TestWorld w;
        GameObject& target = point(w, "Target", {0, 0, 50});
        Rig rig(w, CutSceneType::lerpBwd, {0, 0, 0}, c.target ? &target : nullptr);
        if (c.child) w.make("Behind", &rig.object).transform().setLocalPosition({0, 0, -1});
        w.step(30);
        const float z30 = rig.position().z;
        w.step(30);
        EXPECT_NEAR(rig.position().z, c.zAfter60, 1e-4);
        EXPECT_NEAR(rig.position().z - z30, z30, 1e-4);  // a steady drift, not a slowing one
        EXPECT_NEAR(rig.position().x, 0.f, 1e-5);
    }
}

// rotateAround turns the camera about the vertical through the target by Speed x 10 degrees
// a second, keeping its height and radius and facing the target.
TEST(LevelStartCutscene, RotateAroundTurnsTenDegreesASecondTimesSpeed) {
    for (const float speed : {1.f, 2.f}) {
        SCOPED_TRACE(speed);
        TestWorld w;
        GameObject& target = point(w, "Target", {5, 0, 5});
        Rig rig(w, CutSceneType::rotateAround, {15, 2, 5}, &target);
        rig.cut.Speed = speed;
        w.step(60);
        const glm::vec3 from = rig.position() - target.transform().position();
        EXPECT_NEAR(yawBetween({10, 0, 0}, from), 10.f * speed, 1e-2);
        EXPECT_NEAR(std::hypot(from.x, from.z), 10.f, 1e-3);
        EXPECT_NEAR(rig.position().y, 2.f, 1e-4);
        EXPECT_NEAR(facing(rig.object.transform(), target.transform().position()), 1.f, 1e-4);
    }
}

// An orbit that sweeps behind a tree: the camera is shown in front of the tree, never in it,
// and comes back out to its own round once past it.
TEST(LevelStartCutscene, ItsCameraDoesNotPassThroughTrees) {
    TestWorld w;
    GameObject& target = point(w, "Target", {0, 0, 0});
    GameObject& tree = point(w, "Tree", {0, 2, 8});  // on the orbit, a quarter round on
    tree.addComponent<engine::BoxCollider>().size = {1, 4, 1};
    Rig rig(w, CutSceneType::rotateAround, {-8, 2, 0}, &target);
    rig.cut.Speed = 9.f;  // 90 degrees a second
    float nearest = 1e9f, farthest = 0.f;
    for (int frame = 0; frame < 240; ++frame) {  // a whole turn and more
        w.step();
        const glm::vec3 p = rig.position();
        const glm::vec3 d =
            glm::max(glm::abs(p - glm::vec3(0, 2, 8)) - glm::vec3(0.5f, 2, 0.5f), glm::vec3(0.f));
        nearest = std::min(nearest, glm::length(d));
        farthest = std::max(farthest, std::hypot(p.x, p.z));
        EXPECT_NEAR(facing(rig.object.transform(), target.transform().position()), 1.f, 1e-3f);
    }
    EXPECT_GE(nearest, 0.3f);  // the near plane never reaches into the tree
    EXPECT_NEAR(farthest, 8.f, 1e-2f);
    EXPECT_NEAR(std::hypot(rig.position().x, rig.position().z), 8.f, 1e-2f);
}

// While a cutscene runs the gameplay HUD (the player's status box on the GUI pass with it) and
// the minimap are off and, for a skippable one, the skip button is on; the button ends the
// camera work and the HUD comes back.
TEST(LevelStartCutscene, HidesTheHudAndItsSkipButtonEndsIt) {
    for (const bool skippable : {false, true}) {
        SCOPED_TRACE(skippable);
        TestWorld w;
        GameObject& manager = w.make("GameManager");
        manager.setTag("GameManager");
        auto& hud = manager.addComponent<outrider::HUD_PopupManager>();
        GameObject& hudObject = w.make("HUD");
        hud.HUD = hudObject.addComponent<engine::Canvas>();
        GameObject& player = w.make("Player");
        player.setTag("Player");
        player.addComponent<engine::CharacterStatus>();
        hudObject.addComponent<outrider::HealthBarC>().healthLabel = "Health";
        GameObject& pop = w.make("PopCanvas");
        pop.addComponent<engine::Canvas>();
        GameObject& skip = w.make("Skip", &pop);
        hud.CutSceneSkip = skip.addComponent<engine::Button>();
        skip.setActive(false);
        auto& minimap = w.make("Minimap").addComponent<engine::Camera>();
        minimap.viewportRect = {0.8f, 0.1f, 0.15f, 0.25f};
        GameObject& target = point(w, "Target", {0, 0, 0});
        Rig rig(w, CutSceneType::rotateAround, {-8, 2, 0}, &target);
        rig.cut.IsSkipAble = skippable;
        rig.cut.setEnabled(false);
        w.step();
        ASSERT_TRUE(hud.HUD->enabled());
        ASSERT_TRUE(drawsLabel(w, "Health"));

        rig.cut.setEnabled(true);
        w.step();
        EXPECT_FALSE(hud.HUD->enabled());
        EXPECT_FALSE(drawsLabel(w, "Health"));
        EXPECT_FALSE(minimap.enabled());
        EXPECT_EQ(skip.activeSelf(), skippable);
        if (skippable) {
            ASSERT_EQ(w.click(*hud.CutSceneSkip), engine::ClickResult::Clicked);
            w.step();
            EXPECT_FALSE(rig.cut.enabled());
            EXPECT_FALSE(rig.object.getComponent<engine::Camera>()->enabled());
        } else {
            rig.cut.setEnabled(false);
            w.step();
        }
        EXPECT_TRUE(hud.HUD->enabled());
        EXPECT_TRUE(drawsLabel(w, "Health"));
        EXPECT_TRUE(minimap.enabled());
        EXPECT_FALSE(skip.activeSelf());
    }
}

// none and Animated only aim; Animated switches on the rig's animator at start-up, which then
// moves the camera. The other styles leave the animator alone.
TEST(LevelStartCutscene, NoneAndAnimatedOnlyAimAndAnimatedStartsTheAnimator) {
    for (const CutSceneType type :
         {CutSceneType::none, CutSceneType::Animated, CutSceneType::lerpFwd}) {
        SCOPED_TRACE(static_cast<int>(type));
        TestWorld w;
        GameObject& target = point(w, "Target", {0, 5, 20});
        Rig rig(w, type, {0, 0, 0}, &target);
        auto& animator = rig.object.addComponent<engine::Animator>();
        animator.setEnabled(false);
        w.step(10);
        EXPECT_EQ(animator.enabled(), type == CutSceneType::Animated);
        EXPECT_NEAR(facing(rig.object.transform(), {0, 5, 20}), 1.f, 1e-5);
        EXPECT_EQ(rig.position() == glm::vec3(0.f), type != CutSceneType::lerpFwd);
    }
}

// UsePlayerTarget aims at the object tagged "Player"; with UseLookAt the player (not the
// camera) is shifted by `offset` at start-up.
TEST(LevelStartCutscene, PlayerTargetAndItsShift) {
    struct Case {
        bool usePlayer, useLookAt;
        glm::vec3 playerAfter;
        bool aimsAtPlayer;
    };
    for (const Case c : {Case{true, true, {1, 0, 2}, true}, Case{true, false, {1, 0, 0}, true},
                         Case{false, true, {1, 0, 0}, false}}) {
        SCOPED_TRACE(std::string(c.usePlayer ? "player" : "scene target") +
                     (c.useLookAt ? " + UseLookAt" : ""));
        TestWorld w;
        GameObject& player = point(w, "Player", {1, 0, 0});
        player.setTag("Player");
        GameObject& other = point(w, "Statue", {-10, 0, 0});
        Rig rig(w, CutSceneType::none, {0, 3, -10}, &other);
        rig.cut.UsePlayerTarget = c.usePlayer;
        rig.cut.UseLookAt = c.useLookAt;
        rig.cut.offset = {0, 0, 2};
        w.step(5);
        EXPECT_EQ(player.transform().position(), c.playerAfter);
        EXPECT_EQ(rig.cut.Target.get() == &player.transform(), c.aimsAtPlayer);
        EXPECT_EQ(rig.position(), glm::vec3(0, 3, -10));
        EXPECT_NEAR(
            facing(rig.object.transform(), c.aimsAtPlayer ? c.playerAfter : glm::vec3(-10, 0, 0)),
            1.f, 1e-5);
    }
}

// A rig sitting disabled under a checkpoint does nothing; enabled (camera, then rig), it starts
// up once. Switched off and on again it goes on working without starting up again.
TEST(LevelStartCutscene, StartUpRunsOnTheFirstEnablingOnly) {
    TestWorld w;
    GameObject& player = point(w, "Player", {0, 0, 10});
    player.setTag("Player");
    Rig rig(w, CutSceneType::lerpFwd, {0, 0, 0}, nullptr);
    auto& camera = *rig.object.getComponent<engine::Camera>();
    camera.setEnabled(false);
    rig.cut.setEnabled(false);
    rig.cut.UsePlayerTarget = true;
    rig.cut.UseLookAt = true;
    rig.cut.offset = {0, 0, 2};
    w.step(10);
    EXPECT_EQ(player.transform().position(), glm::vec3(0, 0, 10));
    EXPECT_EQ(rig.position(), glm::vec3(0.f));

    camera.setEnabled(true);
    rig.cut.setEnabled(true);
    w.step();
    EXPECT_EQ(player.transform().position(), glm::vec3(0, 0, 12));
    EXPECT_GT(rig.position().z, 0.f);
    EXPECT_EQ(engine::Camera::current(w.engine()), &camera);

    rig.cut.setEnabled(false);
    const glm::vec3 held = rig.position();
    w.step(10);
    EXPECT_EQ(rig.position(), held);
    rig.cut.setEnabled(true);
    w.step();
    EXPECT_EQ(player.transform().position(), glm::vec3(0, 0, 12));
    EXPECT_GT(rig.position().z, held.z);
}

// Without a target (none set, or UsePlayerTarget with no player in the scene) the rig neither
// turns nor moves, and says so once at start-up.
TEST(LevelStartCutscene, WithoutATargetItHoldsStill) {
    for (const CutSceneType type :
         {CutSceneType::lerpFwd, CutSceneType::slerp, CutSceneType::rotateAround}) {
        for (const bool usePlayer : {false, true}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(type)) + (usePlayer ? " player" : ""));
            TestWorld w;
            Rig rig(w, type, {3, 1, 4}, nullptr);
            rig.cut.UsePlayerTarget = usePlayer;
            rig.object.transform().setEulerAngles({0, 30, 0});
            const glm::quat turned = rig.object.transform().rotation();
            w.step(30);
            EXPECT_EQ(rig.position(), glm::vec3(3, 1, 4));
            EXPECT_EQ(rig.object.transform().rotation(), turned);
            EXPECT_EQ(w.log().count("LevelStartCutscene on 'CutsceneCamera' has no Target: it "
                                    "does not turn or move"),
                      1u);
            EXPECT_EQ(w.errorCount(), 0u);
        }
    }
}

// EventCamera: RotateSpeed degrees per frame about the vertical through Target + Offset,
// whatever the frame time, times the time scale (so a paused game nearly stops it), always
// looking at that centre.
TEST(EventCamera, OrbitsByDegreesPerFrameTimesTheTimeScale) {
    struct Case {
        double frameTime, timeScale;
        int frames;
        float degrees;
    };
    for (const Case c : {Case{1.0 / 60, 1.0, 30, 30.f}, Case{1.0 / 30, 1.0, 30, 30.f},
                         Case{1.0 / 60, 0.001, 60, 0.06f}}) {
        SCOPED_TRACE("frame " + std::to_string(c.frameTime) + ", scale " +
                     std::to_string(c.timeScale));
        TestWorld w;
        w.setFrameTime(c.frameTime);
        w.engine().time().setTimeScale(c.timeScale);
        GameObject& target = point(w, "Target", {2, 0, 2});
        GameObject& cam = point(w, "EventCam", {12, 1, 2});
        auto& orbit = cam.addComponent<EventCamera>();
        orbit.Target = target.transform();
        orbit.Offset = {0, 1, 0};
        orbit.RotateSpeed = 1.f;
        w.step(c.frames);
        const glm::vec3 centre{2, 1, 2};
        const glm::vec3 from = cam.transform().position() - centre;
        EXPECT_NEAR(yawBetween({10, 0, 0}, from), c.degrees, 1e-3);
        EXPECT_NEAR(glm::length(from), 10.f, 1e-3);
        EXPECT_NEAR(facing(cam.transform(), centre), 1.f, 1e-5);
    }
}

// At start the camera takes StartPoint's pose and orbits from there; without a Target it
// stays put.
TEST(EventCamera, StartPointAndNoTarget) {
    TestWorld w;
    GameObject& start = point(w, "StartPoint", {0, 0, -10});
    start.transform().setEulerAngles({0, 45, 0});
    GameObject& target = point(w, "Target", {0, 0, 0});
    GameObject& cam = point(w, "EventCam", {50, 50, 50});
    auto& orbit = cam.addComponent<EventCamera>();
    orbit.StartPoint = start.transform();
    orbit.RotateSpeed = 2.f;
    w.step(5);  // no target yet: only the start pose
    EXPECT_EQ(cam.transform().position(), glm::vec3(0, 0, -10));
    EXPECT_NEAR(glm::dot(cam.transform().forward(), start.transform().forward()), 1.f, 1e-6);

    orbit.Target = target.transform();
    w.step(10);
    EXPECT_NEAR(yawBetween({0, 0, -10}, cam.transform().position()), 20.f, 1e-3);
}

}  // namespace
