// The follow camera, the face-the-camera component, the dialogue's speaker focus, the aim
// toggle and the start point, on the
// real engine: positions after physics steps, orientations after frames, the virtual button
// as Input sees it.
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/geometric.hpp>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/packages/thirdperson/third_person_camera.h"
#include "platform/packages/virtualinput/virtual_button.h"
#include "platform/render/camera.h"
#include "player/cameras.h"
#include "player/player_controller.h"
#include "test_world.h"

namespace {

using engine::GameObject;
using namespace outrider;

// Compares each component separately with an absolute tolerance, so a failure names the axis that
// is off. The expectations don't stop the caller, which goes on to its later checks.
void expectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Runs frames until exactly `steps` more physics steps have run.
void physicsSteps(testworld::TestWorld& w, int steps) {
    const double step = w.engine().time().fixedDeltaTime();
    // The loop below aims half a step short of the goal: for one step it stops once fixed time has
    // grown by at least 0.5 steps. Rounding in the summed time therefore can't cost or add a step.
    const double before = w.engine().time().fixedTime();
    while (w.engine().time().fixedTime() < before + (steps - 0.5) * step) w.step();
    // Fails if a single frame ran several physics steps and overshot the count. ASSERT returns
    // from this helper only; the calling test carries on.
    ASSERT_NEAR(w.engine().time().fixedTime(), before + steps * step, 1e-9);
}

TEST(CameraFollow, ClosesATenthPerPhysicsStepAndKeepsItsHeight) {
    testworld::TestWorld w;
    GameObject& target = w.make("Target");
    target.transform().setPosition({10, 0, 10});
    GameObject& follower = w.make("Follower");
    follower.transform().setPosition({0, 5, 0});
    follower.transform().setEulerAngles({10, 20, 0});
    auto& follow = follower.addComponent<CameraFollow>();
    follow.target = target.transform();
    // The offset shifts the goal along z: a target at z 10 gives a goal of 10 - 4 = 6, while the
    // follower keeps its own y of 5.
    follow.ZOffset = -4;
    const glm::quat rotation = follower.transform().rotation();
    w.step();  // it starts; it joins the physics steps from the next one

    physicsSteps(w, 1);
    // A tenth of the way from (0, 0) to (10, 6) in x and z is (1, 0.6). The next step covers a
    // tenth of what is left: 1 + 0.9 = 1.9 and 0.6 + 0.54 = 1.14.
    expectNear(follower.transform().position(), {1, 5, 0.6f});
    physicsSteps(w, 1);
    expectNear(follower.transform().position(), {1.9f, 5, 1.14f});

    target.transform().setPosition({10, 50, 10});  // the target climbs: the follower does not
    physicsSteps(w, 100);
    // The approach never quite arrives: after 102 steps in all, 10 * 0.9^102, about 0.0002, is
    // still missing in x. That is more than the default tolerance, hence the wider one here.
    expectNear(follower.transform().position(), {10, 5, 6}, 1e-3f);
    // The dot product of two unit quaternions is 1 when they are equal, so one number checks the
    // whole orientation.
    EXPECT_FLOAT_EQ(glm::dot(follower.transform().rotation(), rotation), 1.f);  // never turned
}

TEST(CameraFollow, WithoutATargetStaysAndSaysSoOnce) {
    testworld::TestWorld w;
    GameObject& follower = w.make("MapCam");
    follower.transform().setPosition({3, 4, 5});
    follower.addComponent<CameraFollow>();
    w.advance(0.5);
    expectNear(follower.transform().position(), {3, 4, 5});
    const auto& lines = w.log().lines();
    // Counting exactly one match catches both a missing message and one repeated on later frames.
    // The text is compared whole, so rewording the message breaks this test.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const engine::LogLine& l) {
                                return l.text ==
                                       "CameraFollow on 'MapCam' has no target; it "
                                       "stays where it is";
                            }),
              1);
}

struct LookCase {
    const char* name;
    bool lookOnlyOnAwake;
    bool ownCamera;  // false: the main camera is found by its tag
    // Where the sign should face once the camera has moved from +z to +x: {0, 0, 1} means it kept
    // its first direction, {1, 0, 0} that it turned along.
    glm::vec3 forwardAfterMove;
};

class LookAtCameraTest : public testing::TestWithParam<LookCase> {};

TEST_P(LookAtCameraTest, FacesTheCameraOnceOrEveryFrame) {
    const LookCase& c = GetParam();
    testworld::TestWorld w;
    GameObject& cam = w.make("Camera");
    cam.transform().setPosition({0, 0, 10});
    auto& camera = cam.addComponent<engine::Camera>();
    // Only the cases without a reference tag the camera, so the others can't pass by way of the
    // tag lookup.
    if (!c.ownCamera) cam.setTag("MainCamera");
    GameObject& sign = w.make("Sign");
    auto& look = sign.addComponent<LookAtCamera>();
    look.lookOnlyOnAwake = c.lookOnlyOnAwake;
    if (c.ownCamera) look.lookAtCamera = camera;
    w.step();
    expectNear(sign.transform().forward(), {0, 0, 1});
    // Holds for the tagged camera too: the component stores the one it found in its own field.
    EXPECT_EQ(look.lookAtCamera.get(), &camera);

    cam.transform().setPosition({10, 0, 0});
    w.step(3);
    expectNear(sign.transform().forward(), c.forwardAfterMove);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, LookAtCameraTest,
    testing::Values(LookCase{"OnceKeepsItsStartOrientation", true, true, {0, 0, 1}},
                    LookCase{"EveryFrameFollowsTheCamera", false, true, {1, 0, 0}},
                    LookCase{"MainCameraEveryFrame", false, false, {1, 0, 0}},
                    LookCase{"MainCameraOnce", true, false, {0, 0, 1}}),
    [](const testing::TestParamInfo<LookCase>& p) { return p.param.name; });

TEST(LookAtCamera, WithNoCameraAnywhereItStaysAndSaysSoOnce) {
    testworld::TestWorld w;
    GameObject& sign = w.make("Sign");
    sign.transform().setEulerAngles({0, 45, 0});
    sign.addComponent<LookAtCamera>();
    w.step(5);
    EXPECT_NEAR(sign.transform().eulerAngles().y, 45.f, 1e-3f);
    EXPECT_TRUE(
        w.logged("LookAtCamera on 'Sign' has no camera to face: set lookAtCamera or tag "
                 "a camera 'MainCamera'"));
    // The missing camera is reported without counting as an error.
    EXPECT_EQ(w.errorCount(), 0u);
}

struct AimCase {
    const char* name;
    bool aimedInScene;
    // The button takes the value Aimed had before the press, so it ends up opposite to the new
    // one. Starting from false, press 1 gives Aimed true and button up, press 2 gives Aimed false
    // and button down.
    std::vector<bool> downAfterEachPress;
};

class AimToggleTest : public testing::TestWithParam<AimCase> {};

TEST_P(AimToggleTest, EachPressFlipsAimedAndSetsTheButtonFromItsOldValue) {
    const AimCase& c = GetParam();
    testworld::TestWorld w;
    GameObject& o = w.make("AimButton");
    auto& button = o.addComponent<engine::VirtualButton>();
    button.buttonName = "Aim";
    auto& aim = o.addComponent<AimController>();
    aim.Aimed = c.aimedInScene;
    // Lets both components start before the first press.
    w.step();
    bool aimed = c.aimedInScene;
    for (std::size_t i = 0; i < c.downAfterEachPress.size(); ++i) {
        aim.Aim();
        w.step();
        aimed = !aimed;
        EXPECT_EQ(aim.Aimed, aimed) << "press " << i + 1;
        EXPECT_EQ(button.isDown(), c.downAfterEachPress[i]) << "press " << i + 1;
        // Input finds the button by its buttonName, so this also checks that the state gets
        // through to code that only asks for "Aim".
        EXPECT_EQ(w.input().getButton("Aim"), c.downAfterEachPress[i]) << "press " << i + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(
    StartStates, AimToggleTest,
    testing::Values(AimCase{"NotAimedFirstPressReleases", false, {false, true, false, true}},
                    AimCase{"AimedFirstPressPresses", true, {true, false, true}}),
    [](const testing::TestParamInfo<AimCase>& p) { return p.param.name; });

TEST(AimController, WithoutAVirtualButtonStillFlipsAndSaysSo) {
    testworld::TestWorld w;
    GameObject& o = w.make("AimButton");
    auto& aim = o.addComponent<AimController>();
    w.step();
    aim.Aim();
    // The flag flips even though there is no button to set.
    EXPECT_TRUE(aim.Aimed);
    EXPECT_TRUE(w.logged("AimController on 'AimButton' has no VirtualButton beside it to press"));
}

// A dialogue panel turns the main camera toward its speaker while it shows, and gives the view
// back when it hides or is removed, unless another speaker has it by then.
TEST(SpeakerFocus, HoldsTheMainCameraWhileThePanelShows) {
    testworld::TestWorld w;
    GameObject& player = w.make("Player");
    GameObject& camera = w.make("Main Camera");
    camera.setTag("MainCamera");
    auto& rig = camera.addComponent<engine::ThirdPersonCamera>();
    rig.target = player.transform();
    GameObject& smith = w.make("Smith");
    smith.transform().setPosition({0, 0, 3});
    GameObject& panel = w.make("Smith Says");
    // Switched off before the component is added, so that the panel doesn't take the view until
    // the test shows it.
    panel.setActive(false);
    panel.addComponent<SpeakerFocus>().speaker = smith.transform();
    w.step();
    EXPECT_FALSE(rig.focused());

    panel.setActive(true);
    // Checked without a frame in between: showing the panel turns the view at once, and hiding it
    // below releases it just as directly.
    EXPECT_EQ(rig.focus(), &smith.transform());
    panel.setActive(false);
    EXPECT_FALSE(rig.focused());

    panel.setActive(true);
    GameObject& giver = w.make("Giver");
    rig.focusOn(giver.transform());  // someone else turned the view meanwhile
    w.engine().destroy(panel);
    // The removal is carried out during this frame. The panel was still showing, so its cleanup
    // has to notice that the focus is now the giver's and leave it alone.
    w.step();
    EXPECT_EQ(rig.focus(), &giver.transform());
    // Clears the giver's focus so the last part starts with a free view.
    rig.clearFocus();

    GameObject& other = w.make("Other Panel");
    other.setActive(false);
    other.addComponent<SpeakerFocus>().speaker = smith.transform();
    other.setActive(true);
    // Here the panel still holds the focus itself when it is removed, so the view must come free
    // without the panel ever being hidden first.
    w.engine().destroy(other);
    w.step();
    EXPECT_FALSE(rig.focused());
}

TEST(PlayerController, RecordsItsWorldPositionPlusOffsetAtStart) {
    testworld::TestWorld w;
    GameObject& parent = w.make("Spawn");
    parent.transform().setPosition({10, 0, 0});
    GameObject& p = w.make("Player", &parent);
    p.transform().setLocalPosition({1, 2, 3});
    auto& pc = p.addComponent<PlayerController>();
    pc.offset = {0, 1, 0};
    w.step();
    // World position, not local: the parent's (10, 0, 0) plus the local (1, 2, 3) plus the offset
    // (0, 1, 0) makes (11, 3, 3).
    expectNear(pc.startP, {11, 3, 3});
    // Recording again after this move would give (0, 1, 0).
    p.transform().setPosition({0, 0, 0});
    w.step();
    expectNear(pc.startP, {11, 3, 3});  // recorded once
}

}  // namespace
