// The timed actions of Dialogue, Cutscene, animation and fader checkpoints, frame by frame
// at 100 frames a second: each step is checked one frame before and one frame after its
// moment, counted from the press.
#include <gtest/gtest.h>

#include <string>

#include "check_point_world.h"
#include "checkpoints/check_point_system.h"
#include "checkpoints/cutscene_cameras.h"
#include "mission/level_manager.h"
#include "platform/render/camera.h"

namespace {

using engine::GameObject;
using outrider::CheckPoint;
using outrider::CheckPointSystem;
using testworld::CheckpointWorld;

// ---- Dialogue ----

TEST(DialogueCheckpoint, ShowsItsDialogueWithTheCountdownStoppedThenHandsOver) {
    // The level is an index into the world's levels, and countdownAfter is what UseTimer should be
    // once the dialogue is over.
    struct Case {
        const char* name;
        std::size_t level;
        bool usetimer;
        bool countdownAfter;
    };
    // The countdown comes back in one of the three: a timed level with usetimer off. With usetimer
    // on, or in level 2, which has no times, it stays off.
    const Case cases[] = {
        {"timed level", 0, false, true},
        {"timed level, usetimer", 0, true, false},
        // An untimed level's objectives have no time: a countdown would fail it at once.
        {"untimed level", 2, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CheckpointWorld s;
        GameObject& letter = s.w.make("Letter", s.g.levelObjects[c.level].get());
        // Starts inactive, so finding it active after the press shows that the checkpoint switched
        // it on.
        letter.setActive(false);
        GameObject& route = s.chain("Route", c.level);
        CheckPointSystem& cp = s.checkpoint(route, "Post", CheckPoint::Dialogue);
        cp.dialogueinput = letter;
        cp.time = 3;
        cp.usetimer = c.usetimer;
        CheckPointSystem& next = s.checkpoint(route, "Square", CheckPoint::Simple);
        // A Ref turns false when its object is destroyed, so it can still be asked after the
        // dialogue ends. The plain reference must not be touched from then on.
        engine::Ref<GameObject> shown = letter;
        s.pressIn(cp, c.level);
        outrider::LevelManager& lm = *s.g.levelManagers[c.level];
        // Read after the press, because the countdown has been running since the level started. It
        // is the value the clock must still hold at 2.99 s.
        const float clock = lm.ObjectiveTimer;

        EXPECT_EQ(s.w.log().count("ok hy"), 1u);
        EXPECT_TRUE(letter.activeSelf());
        EXPECT_FALSE(s.controlsShown());
        EXPECT_FALSE(lm.UseTimer);
        s.before(3);
        EXPECT_TRUE(shown);
        EXPECT_FALSE(s.controlsShown());
        EXPECT_EQ(lm.ObjectiveTimer, clock);
        EXPECT_FALSE(next.gameObject().activeSelf());
        s.after(3);
        EXPECT_FALSE(shown);
        // The same text is logged once when the dialogue starts and once when it ends, so the
        // count goes from 1 to 2.
        EXPECT_EQ(s.w.log().count("ok hy"), 2u);
        EXPECT_TRUE(s.controlsShown());
        EXPECT_TRUE(next.gameObject().activeSelf());
        EXPECT_EQ(lm.UseTimer, c.countdownAfter);
        // One second past the end gives a resumed countdown time to fall below the noted value; a
        // stopped one still equals it.
        s.at(4);
        EXPECT_EQ(lm.ObjectiveTimer < clock, c.countdownAfter);
        EXPECT_FALSE(s.w.logged("failed"));
    }
}

// ---- Cutscene ----

struct CutsceneScene {
    // The world comes first because route and hill are built in it by the initialisers that
    // follow. The two Refs stay empty when the scene is made without a rig.
    CheckpointWorld s;
    GameObject& route = s.chain("Route");
    CheckPointSystem& hill = s.checkpoint(route, "Hill", CheckPoint::Cutscene, {0, 0, 10});
    engine::Ref<GameObject> rig;
    engine::Ref<engine::Camera> camera;

    // With last set there is no Valley, so Hill has no successor. Without a rig the checkpoint has
    // nothing to play but keeps its waittime of 4 s.
    explicit CutsceneScene(bool last = false, bool withRig = true) {
        hill.waittime = 4;
        if (withRig) {
            GameObject& r = s.w.make("Rig", &hill.gameObject());  // after the marker
            r.transform().setLocalPosition({0, 5, -8});
            camera = r.addComponent<engine::Camera>();
            // Both parts of the rig start disabled, so cutsceneOn() can become true only after
            // they have been switched on.
            camera->setEnabled(false);
            auto& cut = r.addComponent<outrider::LevelStartCutscene>();
            cut.Target = hill.transform();
            cut.setEnabled(false);
            rig = r;
        }
        if (!last) s.checkpoint(route, "Valley", CheckPoint::Simple);
    }
    // The lookup does not find an inactive object: Valley exists from the start, yet this gives
    // null until the handover activates it.
    GameObject* valley() { return s.w.engine().find("Valley"); }
    // True when the rig's camera is the current one and its LevelStartCutscene is enabled. The Ref
    // is tested first, so a rig that has been destroyed gives false and is not dereferenced.
    bool cutsceneOn() const {
        return camera && engine::Camera::current(s.w.engine()) == camera.get() &&
               camera->gameObject().getComponent<outrider::LevelStartCutscene>()->enabled();
    }
};

TEST(CutsceneCheckpoint, RunsItsCameraForWaittimeThenHandsOverAndTakesTheCameraAlong) {
    CutsceneScene c;
    // The checkpoint is destroyed at the handover, after which c.hill refers to nothing. The Ref
    // can still be asked.
    engine::Ref<CheckPointSystem> hill = c.hill;
    c.s.pressIn(c.hill);
    EXPECT_TRUE(c.cutsceneOn());
    c.s.before(4);
    EXPECT_TRUE(c.cutsceneOn());
    EXPECT_FALSE(c.valley());
    c.s.after(4);
    EXPECT_TRUE(c.valley());
    EXPECT_FALSE(hill);
    EXPECT_FALSE(c.camera);
    // The rig is a child of Hill and goes with it. No other camera takes over in this world, so
    // there is no current one.
    EXPECT_EQ(engine::Camera::current(c.s.w.engine()), nullptr);
}

TEST(CutsceneCheckpoint, ActivateEarlyHandsOverAtOnceAndStillPlaysTheWholeCutscene) {
    CutsceneScene c;
    c.hill.activateearly = true;
    engine::Ref<CheckPointSystem> hill = c.hill;
    engine::Ref<GameObject> level = c.s.g.levelObjects[0];
    c.s.pressIn(c.hill);
    EXPECT_TRUE(c.valley());
    c.s.w.step();
    ASSERT_TRUE(hill);
    // Out of the chain, where it was, and no longer the arrow's target.
    EXPECT_EQ(hill->transform().parent(), &level->transform());
    // The checkpoint has changed parents from the route to the level, and its world position must
    // survive the move.
    EXPECT_EQ(hill->transform().position(), glm::vec3(0, 0, 10));
    EXPECT_EQ(c.route.transform().child(0), &c.valley()->transform());
    EXPECT_EQ(c.s.w.engine().findWithTag("CP"), c.valley());
    EXPECT_EQ(hill->gameObject().tag(), "Untagged");
    // Deaf to contacts while the cutscene plays.
    c.s.leave(*hill);
    // Entering to arm the checkpoint has already logged this text, so the count is noted and
    // compared instead of expecting zero. The leave before it makes the next enter a new contact.
    const std::size_t enters = c.s.w.log().count("In Trigger EnterPlayer");
    c.s.enter(*hill);
    EXPECT_EQ(c.s.w.log().count("In Trigger EnterPlayer"), enters);
    EXPECT_FALSE(c.s.buttonShown());

    // Still counted from the press: at() steps to a fixed moment after the mark, so the steps
    // taken above do not lengthen the wait.
    c.s.before(4);
    EXPECT_TRUE(c.cutsceneOn());
    c.s.after(4);
    EXPECT_FALSE(hill);
    EXPECT_FALSE(c.camera);
    EXPECT_TRUE(c.valley()->activeInHierarchy());
}

// Out of its chain the early checkpoint sits in the level beside the level's other chains
// and props: when its cutscene ends it hands nothing over there (no sibling shown, nobody
// moved), and the route it left goes on from its successor.
TEST(CutsceneCheckpoint, ActivateEarlyInALevelOfSeveralChainsNeverHandsOverAgain) {
    CutsceneScene c;
    CheckpointWorld& s = c.s;
    GameObject& ruins = s.w.make("Ruins", s.g.levelObjects[0].get());  // the level's child 1
    // Inactive, so a second handover that activated the level's child 1 would show here.
    ruins.setActive(false);
    GameObject& gates = s.chain("Gates");
    CheckPointSystem& circleGate =
        s.checkpoint(gates, "Circle Gate", CheckPoint::Simple, {50, 0, 50});
    CheckPointSystem& ruinsGate =
        s.checkpoint(gates, "Ruins Gate", CheckPoint::Simple, {60, 0, 50});
    c.hill.activateearly = true;
    // Makes a stray handover visible on the player too: the position set below, (3, 0, 30), has to
    // be exactly the same after the cutscene ends.
    c.hill.PostionToCheckpoint = true;
    engine::Ref<CheckPointSystem> hill = c.hill;
    c.s.pressIn(c.hill);
    s.w.step();
    ASSERT_TRUE(hill);
    s.g.player->transform().setPosition({3, 0, 30});  // walked on toward the valley

    s.after(4);
    EXPECT_FALSE(hill);
    EXPECT_FALSE(ruins.activeSelf());
    // Gates should look just as it was built, first link active and second inactive, since its
    // turn has nothing to do with Hill's cutscene.
    EXPECT_TRUE(circleGate.gameObject().activeSelf());
    EXPECT_FALSE(ruinsGate.gameObject().activeSelf());
    EXPECT_EQ(s.g.player->transform().position(), glm::vec3(3, 0, 30));
    ASSERT_TRUE(c.valley());
    EXPECT_TRUE(c.valley()->activeInHierarchy());
    EXPECT_EQ(c.route.transform().child(0), &c.valley()->transform());
    EXPECT_TRUE(s.controlsShown());
}

TEST(CutsceneCheckpoint, OnTheLastCheckpointOrWithoutARigItStillEndsAsItShould) {
    {
        SCOPED_TRACE("activateearly on the last checkpoint");
        CutsceneScene c(true);
        c.hill.activateearly = true;
        c.s.pressIn(c.hill);
        // Well past the 4 s of waittime, so a late removal would have happened by now.
        c.s.at(10);
        EXPECT_TRUE(c.cutsceneOn());  // nothing ever takes its camera away
        EXPECT_TRUE(c.hill.gameObject().activeInHierarchy());
    }
    {
        SCOPED_TRACE("no LevelStartCutscene");
        CutsceneScene c(false, false);
        c.s.pressIn(c.hill);
        EXPECT_TRUE(c.s.w.logged("cutscene checkpoint 'Hill' has no LevelStartCutscene to play"));
        // A missing rig is logged but does not shorten the wait: nothing is handed over at 3.99 s,
        // and Valley is active at 4.01 s.
        c.s.before(4);
        EXPECT_FALSE(c.valley());
        c.s.after(4);
        EXPECT_TRUE(c.valley());
    }
}

// ---- animation ----

TEST(AnimationCheckpoint, CrossFadesTheSecondLayerAfterItsWaitAndHandsOverAfterTheNext) {
    CheckpointWorld s;
    GameObject& route = s.chain("Route");
    CheckPointSystem& cp = s.checkpoint(route, "Stage", CheckPoint::animation);
    cp.animationname = "Wave";
    // The two waits add up: the fade starts 2 s after the press and the handover comes at 2 + 3 =
    // 5 s. The fade's own length is not added.
    cp.timebeforeanim = 2;
    cp.timeafteranim = 3;
    CheckPointSystem& next = s.checkpoint(route, "Wings", CheckPoint::Simple);
    s.pressIn(cp);

    s.before(2);
    EXPECT_FALSE(s.animator->isInTransition(1));
    EXPECT_EQ(s.animator->currentState(1), "Rest");
    s.after(2);
    // At 2.01 s the fade has just begun, so Wave is still the next state of layer 1 and not yet
    // the current one.
    EXPECT_EQ(s.animator->nextState(1), "Wave");
    EXPECT_EQ(s.animator->currentState(0), "Idle");  // the base layer is left alone
    s.after(2.2);
    EXPECT_EQ(s.animator->currentState(1), "Wave");  // a 0.1 s fade

    s.before(5);
    EXPECT_FALSE(next.gameObject().activeSelf());
    EXPECT_FALSE(s.controlsShown());
    s.after(5);
    EXPECT_TRUE(next.gameObject().activeSelf());
    EXPECT_TRUE(s.controlsShown());
}

// ---- fader ----

TEST(FaderCheckpoint, CoversFor1SecondAndTheFadeOutOutlivesTheCheckpoint) {
    // Both runs expect the same cover over time. The flag only moves the handover from the end of
    // the cover to the press.
    for (const bool activateBefore : {false, true}) {
        SCOPED_TRACE(activateBefore ? "ACTIVATEBEFORE" : "after the cover");
        CheckpointWorld s;
        GameObject& route = s.chain("Route");
        CheckPointSystem& cp = s.checkpoint(route, "Dusk", CheckPoint::fader);
        cp.ACTIVATEBEFORE = activateBefore;
        CheckPointSystem& next = s.checkpoint(route, "Dawn", CheckPoint::Simple);
        engine::Ref<CheckPointSystem> dusk = cp;
        s.pressIn(cp);
        // The fader belongs to the HUD and not to the checkpoint, so this reference stays usable
        // after Dusk is destroyed.
        engine::ScreenFader& fader = *s.g.hud->fader;
        EXPECT_EQ(fader.cover(), 0.f);
        EXPECT_EQ(next.gameObject().activeSelf(), activateBefore);

        s.before(1);
        EXPECT_EQ(next.gameObject().activeSelf(), activateBefore);
        // At 0.99 s the screen is almost covered but not fully, which places the full cover at 1 s
        // and not earlier.
        EXPECT_GT(fader.cover(), 0.9f);
        EXPECT_LT(fader.cover(), 1.f);
        s.after(1);
        EXPECT_TRUE(next.gameObject().activeSelf());
        EXPECT_GT(fader.cover(), 0.98f);  // fully covered at 1 s, clearing from then
        s.after(1.1);
        EXPECT_FALSE(dusk);
        // Dusk is already gone, yet the fade-out goes on: half a second into its one second the
        // cover is 1 - 0.5 = 0.5, and it reaches 0 by 2 s.
        s.at(1.5);
        EXPECT_NEAR(fader.cover(), 0.5f, 1e-3f);
        s.after(2);
        EXPECT_EQ(fader.cover(), 0.f);
        EXPECT_FALSE(fader.busy());  // one fade-out, and only one
    }
}

}  // namespace
