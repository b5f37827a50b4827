// The ride button on the player, with the real rider, mount, animator and third-person input:
// what a press near the horse, a press while riding and a press with nothing to do show on
// screen, and when, at the normal and at the paused time scale.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/packages/riding/mount.h"
#include "platform/packages/riding/rider.h"
#include "platform/packages/thirdperson/third_person_input.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/colliders.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/selectable.h"
#include "player/ride_on_off.h"
#include "test_world.h"

namespace {

using engine::GameObject;
using outrider::RideOnOff;

engine::AnimatorController controller(const std::string& name, std::vector<std::string> states) {
    engine::AnimatorController c;
    c.name = name;
    c.layers.push_back({"Base", std::move(states), ""});
    return c;
}

// What the player sees of the two modes.
struct Seen {
    std::string controller;  // the animator's
    bool riding = false;     // the input's flag
    bool horseCamera = false;
    bool onFootCamera = false;
    bool ridingPanel = false;
    bool shooterPanel = false;
    bool onMount = false;  // the rider has begun getting on (or sits)

    friend bool operator==(const Seen&, const Seen&) = default;
    friend void PrintTo(const Seen& s, std::ostream* os) {
        *os << "{" << s.controller << (s.riding ? " riding" : " on foot")
            << (s.horseCamera ? " horseCam" : "") << (s.onFootCamera ? " footCam" : "")
            << (s.ridingPanel ? " ridingPanel" : "") << (s.shooterPanel ? " shooterPanel" : "")
            << (s.onMount ? " onMount" : "") << "}";
    }
};

const Seen kOnFoot{"anim/player", false, false, true, false, true, false};
const Seen kGettingOn{"anim/rider", true, true, false, false, true, false};
const Seen kRiding{"anim/rider", true, true, false, true, false, true};
const Seen kGettingOff{"anim/rider", true, true, false, true, false, true};
// Down from the horse (the rider's dismount takes 1 s), the riding view not yet given back.
const Seen kDownStillRidingView{"anim/rider", true, true, false, true, false, false};

// A horse on flat ground with its colliders on a child, the player beside it carrying the
// ride switch, the two camera rigs and the two touch panels, and the ride button wired by name.
class RideOnOffTest : public testing::Test {
protected:
    RideOnOffTest() {
        GameObject& ground = w.make("Ground");
        ground.transform().setPosition({0.f, -0.5f, 0.f});
        ground.addComponent<engine::BoxCollider>().size = {400.f, 1.f, 400.f};

        GameObject& h = w.make("Horse");
        h.setTag("Mount");
        h.transform().setPosition({0.f, 0.05f, 0.f});
        h.addComponent<engine::CharacterController>();
        horse = h.addComponent<engine::Mount>();
        GameObject& colliders = w.make("HorseColliders", &h);
        auto& box = colliders.addComponent<engine::BoxCollider>();
        box.isTrigger = true;
        box.size = {1.f, 1.6f, 2.4f};

        GameObject& p = w.make("Player");
        p.setTag("Player");
        p.transform().setPosition({2.f, 0.05f, 0.f});
        p.addComponent<engine::CharacterController>();
        rider = p.addComponent<engine::Rider>();
        animator = p.addComponent<engine::Animator>();
        animator->setController(controller("anim/player", {"Idle", "Walk"}));
        input = p.addComponent<engine::ThirdPersonInput>();
        ride = p.addComponent<RideOnOff>();

        GameObject& footCam = w.make("OnFootCamera");
        footCam.addComponent<engine::Camera>();
        GameObject& horseCam = w.make("HorseCamera");
        horseCam.addComponent<engine::Camera>();
        horseCam.setActive(false);

        GameObject& controls = w.make("Controls");
        controls.addComponent<engine::Canvas>();
        GameObject& shooter = w.make("ShooterPanel", &controls);
        GameObject& riding = w.make("RidingPanel", &controls);
        riding.setActive(false);
        GameObject& buttonObject = w.make("RideButton", &controls);
        button = buttonObject.addComponent<engine::Button>();
        engine::PersistentCall call;
        call.target = p;
        call.component = "RideOnOff";
        call.method = "RideOn";
        button->onClickCalls.push_back(call);

        ride->RiderAC = controller("anim/rider", {"Idle", "Mount", "Ride", "Dismount"});
        ride->shooterAC = controller("anim/player", {"Idle", "Walk"});
        ride->HorseColliders = colliders;
        ride->shooterPanel = shooter;
        ride->ridingPanel = riding;
        ride->OnFootCamera = footCam;
        ride->HorseCamera = horseCam;
        w.step(3);  // everything settles onto the ground; the rider sees the horse in reach
    }

    Seen seen() const {
        return {animator->controller.name,
                input->riding,
                ride->HorseCamera->activeSelf(),
                ride->OnFootCamera->activeSelf(),
                ride->ridingPanel->activeSelf(),
                ride->shooterPanel->activeSelf(),
                rider->isOnMount()};
    }
    void press() { ASSERT_EQ(w.click(*button), engine::ClickResult::Clicked); }
    // Gets on at normal speed and waits until the rider sits.
    void getOn() {
        press();
        w.advance(0.5 + rider->mountDuration + 0.1);
        ASSERT_TRUE(rider->isMounted());
    }

    testworld::TestWorld w;
    engine::Ref<engine::Mount> horse;
    engine::Ref<engine::Rider> rider;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::ThirdPersonInput> input;
    engine::Ref<RideOnOff> ride;
    engine::Ref<engine::Button> button;
};

TEST_F(RideOnOffTest, StartsOnFootWithTheHorseInReach) {
    EXPECT_EQ(seen(), kOnFoot);
    EXPECT_TRUE(rider->canMount);
}

// The keyboard's ride key (and a controller's Y, which holds it) is the ride button.
TEST_F(RideOnOffTest, TheRideKeyPressesTheRideButton) {
    w.tapKey("r");
    w.step();
    EXPECT_EQ(seen(), kGettingOn);
}

// The waits count scaled seconds: paused (0.001) they stretch a thousandfold. Paused runs use
// long frames so that the stretched waits take few of them.
struct Pace {
    const char* name;
    double timeScale;
    double frameTime;
    friend void PrintTo(const Pace& p, std::ostream* os) { *os << p.name; }
};

class RideTimingTest : public RideOnOffTest, public testing::WithParamInterface<Pace> {
protected:
    void setPace() {
        w.engine().time().setTimeScale(GetParam().timeScale);
        w.setFrameTime(GetParam().frameTime);
    }
    // Unscaled seconds until `scaled` game seconds have passed, times `fraction`.
    double until(double scaled, double fraction) const {
        return scaled * fraction / GetParam().timeScale;
    }
};

TEST_P(RideTimingTest, GettingOnSwapsCameraAtOnceAndControlsAfterHalfASecond) {
    setPace();
    press();
    EXPECT_EQ(seen(), kGettingOn);  // RiderAC, riding, horse camera in, on-foot camera out
    w.advance(until(0.5, 0.9));
    EXPECT_EQ(seen(), kGettingOn);  // the on-foot controls stay during the wait
    w.advance(until(0.5, 0.2));
    EXPECT_EQ(seen(), kRiding);  // the mount has started and the riding controls replaced them
}

TEST_P(RideTimingTest, GettingOffStartsAtOnceAndSwapsBackAfterTwoSeconds) {
    getOn();
    ASSERT_EQ(seen(), kRiding);
    setPace();
    press();
    EXPECT_FALSE(rider->isMounted());  // dismounting has started
    EXPECT_EQ(seen(), kGettingOff);
    w.advance(until(2.0, 0.95));
    EXPECT_EQ(seen(), kDownStillRidingView);  // horse camera and riding controls stay for 2 s
    w.advance(until(2.0, 0.1));
    EXPECT_EQ(seen(), kOnFoot);
}

INSTANTIATE_TEST_SUITE_P(Paces, RideTimingTest,
                         testing::Values(Pace{"Normal", 1.0, 1.0 / 60.0},
                                         Pace{"Paused", 0.001, 0.5}),
                         [](const testing::TestParamInfo<Pace>& p) { return p.param.name; });

TEST_F(RideOnOffTest, SeatedTheRiderPlaysRideAndCrouchingStillWinsTheCamera) {
    getOn();
    EXPECT_EQ(animator->currentState(), "Ride");  // a state of RiderAC, played by the rider
    w.step();
    EXPECT_EQ(input->cameraState(), "Riding");
    input->crouching = true;
    w.step();
    EXPECT_EQ(input->cameraState(), "Crouch");
}

TEST_F(RideOnOffTest, PressWithNothingToMountOrDismountDoesNothing) {
    rider->transform().setPosition({20.f, 0.05f, 0.f});
    w.step(2);
    ASSERT_FALSE(rider->canMount);
    press();
    w.advance(2.5);
    EXPECT_EQ(seen(), kOnFoot);
    EXPECT_FALSE(horse->isComing());  // the rider's toggle was never called
}

TEST_F(RideOnOffTest, SecondPressWhileGettingOnStillEndsRiding) {
    press();
    w.advance(0.2);
    press();  // the rider can still mount: a second get-on starts and its toggle finds it busy
    w.advance(0.5 + rider->mountDuration + 0.1);
    EXPECT_EQ(seen(), kRiding);
    EXPECT_TRUE(rider->isMounted());
}

TEST_F(RideOnOffTest, APressWhileGettingOffIsIgnoredSoTheRiderEndsOnFoot) {
    getOn();
    press();
    w.advance(rider->dismountDuration + 0.2);  // down beside the horse, the 2 s not yet over
    ASSERT_TRUE(rider->canMount);
    press();  // a get-on now would be undone by the get-off's last step
    w.advance(2.5);
    EXPECT_EQ(seen(), kOnFoot);
    EXPECT_FALSE(rider->isOnMount());
}

TEST_F(RideOnOffTest, MissingPiecesAreSkippedWithALineAndTheRestGoesOn) {
    ride->HorseCamera.reset();
    ride->ridingPanel.reset();
    w.engine().destroy(*animator);
    w.step();
    press();
    EXPECT_TRUE(w.logged("RideOnOff on 'Player': no Animator beside it, skipped while getting on"));
    EXPECT_TRUE(
        w.logged("RideOnOff on 'Player': HorseCamera is not assigned, skipped while getting on"));
    EXPECT_TRUE(input->riding);
    w.advance(0.6);
    EXPECT_TRUE(
        w.logged("RideOnOff on 'Player': ridingPanel is not assigned, skipped while getting on"));
    EXPECT_TRUE(rider->isOnMount());
    EXPECT_FALSE(ride->shooterPanel->activeSelf());
    EXPECT_EQ(w.errorCount(), 0u);
}

TEST_F(RideOnOffTest, WithoutARiderThePressSaysSoAndChangesNothing) {
    GameObject& lone = w.make("Lone");
    auto& alone = lone.addComponent<RideOnOff>();
    alone.HorseCamera = ride->HorseCamera;
    w.step();
    alone.RideOn();
    EXPECT_TRUE(
        w.logged("RideOnOff on 'Lone': no Rider beside it, so the ride button does nothing"));
    EXPECT_FALSE(ride->HorseCamera->activeSelf());
}

}  // namespace
