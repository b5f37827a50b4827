// The on-screen controls around a checkpoint that waits for the action button: arming takes
// the on-foot controls but keeps the pause button, and every kind gives the controls back
// when the action the press started is over, so a phone player can always walk on.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "check_point_world.h"
#include "checkpoints/check_point_system.h"

namespace {

using engine::GameObject;
using outrider::CheckPoint;
using outrider::CheckPointSystem;
using outrider::ObjectiveTaskType;
using testworld::CheckpointWorld;

struct ControlsCase {
    const char* name;
    CheckPoint kind;
    std::function<void(CheckPointSystem&, CheckpointWorld&)> setUp;
    // Seconds from the press to the end of the action, when the controls are back.
    double over;
};

TEST(CheckpointControls, EveryKindArmedByTheButtonGivesTheControlsBackWhenItsActionIsOver) {
    const auto none = [](CheckPointSystem&, CheckpointWorld&) {};
    const ControlsCase cases[] = {
        {"Simple", CheckPoint::Simple, none, 0},
        {"SetActive", CheckPoint::SetActive, none, 0},
        {"ObjectiveTask", CheckPoint::ObjectiveTask,
         [](CheckPointSystem& cp, CheckpointWorld&) {
             cp.ObjectiveName = "ReachMill";
             cp.ObjectiveCompletionDelay = 1;
         },
         1},
        {"Cutscene", CheckPoint::Cutscene,
         [](CheckPointSystem& cp, CheckpointWorld&) { cp.waittime = 2; }, 2},
        {"Cutscene, activateearly", CheckPoint::Cutscene,
         [](CheckPointSystem& cp, CheckpointWorld&) {
             cp.waittime = 2;
             cp.activateearly = true;
         },
         2},
        {"Dialogue", CheckPoint::Dialogue,
         [](CheckPointSystem& cp, CheckpointWorld&) { cp.time = 2; }, 2},
        {"animation", CheckPoint::animation,
         [](CheckPointSystem& cp, CheckpointWorld&) {
             cp.animationname = "Wave";
             cp.timebeforeanim = 1;
             cp.timeafteranim = 1;
         },
         2},
        {"fader", CheckPoint::fader, none, 1},
        {"fader, ACTIVATEBEFORE", CheckPoint::fader,
         [](CheckPointSystem& cp, CheckpointWorld&) { cp.ACTIVATEBEFORE = true; }, 0},
        // Only the player on foot can pick up: pressed from the car, the action is over at once.
        {"PickORPlace pressed from the car", CheckPoint::ObjectiveTask,
         [](CheckPointSystem& cp, CheckpointWorld&) {
             cp.trigger = outrider::Trigger::Vehicle;
             cp.objectiveTaskType = ObjectiveTaskType::PickORPlace;
             cp.ObjectiveName = "ReachMill";
         },
         0},
    };
    for (const ControlsCase& c : cases) {
        SCOPED_TRACE(c.name);
        CheckpointWorld s;
        GameObject& route = s.chain("Route");
        CheckPointSystem& cp = s.checkpoint(route, "Mill", c.kind);
        c.setUp(cp, s);
        s.checkpoint(route, "Bridge", CheckPoint::Simple);
        s.play();
        s.w.setFrameTime(CheckpointWorld::kFrame);
        engine::Collider& who =
            cp.trigger == outrider::Trigger::Vehicle ? *s.carBody : *s.g.playerBody;
        s.enter(cp, who);

        // Armed: the button offers the action, the joystick is gone, pausing still works.
        ASSERT_TRUE(s.buttonShown());
        EXPECT_FALSE(s.g.playerControls->enabled());
        EXPECT_TRUE(s.g.pauseButton->gameObject().activeSelf());
        EXPECT_EQ(engine::clickRefusal(*s.g.pauseButton), engine::ClickResult::Clicked);

        s.mark();
        ASSERT_EQ(s.press(), engine::ClickResult::Clicked);
        if (c.over > 0) {
            s.before(c.over);
            EXPECT_FALSE(s.controlsShown());
            s.after(c.over);
        }
        EXPECT_TRUE(s.controlsShown());
        EXPECT_FALSE(s.buttonShown());
        s.at(c.over + 1);
        EXPECT_TRUE(s.controlsShown());  // and nothing takes them again
    }
}

// An AutoAction checkpoint never took the controls, so its end gives nothing back: a
// sequence that hid them for its own reasons (a dialogue still running) keeps them hidden.
TEST(CheckpointControls, AnAutoActionCheckpointLeavesTheControlsAsItFoundThem) {
    CheckpointWorld s;
    GameObject& route = s.chain("Route");
    CheckPointSystem& cp = s.checkpoint(route, "Gate", CheckPoint::Simple);
    cp.AutoAction = true;
    s.checkpoint(route, "Yard", CheckPoint::Simple);
    s.play();
    s.g.hud->onhideControl();
    s.enter(cp);
    EXPECT_TRUE(s.w.engine().find("Yard")->activeSelf());
    EXPECT_FALSE(s.controlsShown());
}

}  // namespace
