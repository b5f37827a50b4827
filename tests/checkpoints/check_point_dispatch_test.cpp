// Checkpoints in a running level of the gameplay scene: who may set them off and when, the
// action button, placing the player, the chain handing over, the two kinds that act at once
// (Simple, SetActive), and the cases without a level or a player.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "check_point_world.h"
#include "checkpoints/check_point_system.h"
#include "mission/level_manager.h"

namespace {

using engine::GameObject;
using outrider::CheckPoint;
using outrider::CheckPointSystem;
using outrider::ObjectiveTaskType;
using outrider::Trigger;
using outrider::TriggerType;
using testworld::CheckpointWorld;

// A last checkpoint that reports "ReachMill" a frame after each action: the count of
// "in TaskOK" lines is the count of actions.
CheckPointSystem& reporter(CheckpointWorld& s, GameObject& chain, const std::string& name) {
    CheckPointSystem& cp = s.checkpoint(chain, name, CheckPoint::ObjectiveTask);
    // The name ties the report to the level's objective: tests read the result from
    // ObjectiveCompleted on the first level manager as well as from the log.
    cp.ObjectiveName = "ReachMill";
    cp.objectiveTaskType = ObjectiveTaskType::None;
    return cp;
}

TEST(CheckpointTrigger, OnlyTheRightPlayerObjectSetsItOffAndTheWrongOneIsToldFor2Seconds) {
    enum class Who { OnFoot, Car, Horse, Crate };
    // An empty message stands for an object that is passed over without a word, or for the right
    // one, which needs none. The horse is neither the player on foot nor the vehicle, so it gets
    // no hint.
    struct Case {
        const char* name;
        Trigger trigger;
        Who who;
        bool setsOff;
        std::string message;
    };
    const Case cases[] = {
        {"on foot at a Player checkpoint", Trigger::Player, Who::OnFoot, true, ""},
        {"the car at a Vehicle checkpoint", Trigger::Vehicle, Who::Car, true, ""},
        {"the car at a Player checkpoint", Trigger::Player, Who::Car, false,
         "you need to be out of your vehicle"},
        {"on foot at a Vehicle checkpoint", Trigger::Vehicle, Who::OnFoot, false,
         "you need to be in the vehicle"},
        {"the horse", Trigger::Player, Who::Horse, false, ""},
        {"an untagged crate", Trigger::Vehicle, Who::Crate, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CheckpointWorld s;
        GameObject& route = s.chain("Route");
        CheckPointSystem& cp = s.checkpoint(route, "Mill", CheckPoint::Simple);
        cp.trigger = c.trigger;
        // The conditional evaluates just the chosen branch, so the crate object comes into being
        // in its own case and not in the others.
        engine::Collider* who = c.who == Who::OnFoot ? s.g.playerBody.get()
                                : c.who == Who::Car  ? s.carBody.get()
                                : c.who == Who::Horse
                                    ? s.g.horseBody.get()
                                    : &s.w.make("Crate").addComponent<engine::Collider>();
        const std::string whoName = who->gameObject().name();
        s.play();

        s.enter(cp, *who);
        s.mark();
        // The first line is logged for whatever enters, even the crate; the "right player" line
        // and the arming follow only if the object passes the trigger's test.
        EXPECT_TRUE(s.w.logged("In Trigger Enter" + whoName));
        EXPECT_EQ(s.w.logged("In Trigger Enter with right player" + whoName), c.setsOff);
        EXPECT_EQ(s.buttonShown(), c.setsOff);
        // Both sides are booleans: the checkpoint remembers the collider exactly when that
        // collider set it off.
        EXPECT_EQ(cp.otherTrigger.get() == who, c.setsOff);
        EXPECT_EQ(s.g.specialMessage->gameObject().activeSelf(), !c.message.empty());
        if (!c.message.empty()) {
            EXPECT_EQ(s.g.specialMessage->text, c.message);
        }

        // Leaving after 1 s: the wrong object hears it again, for 2 s from then.
        s.at(1.0);
        s.leave(cp, *who);
        // Leaving at 1.0 s starts the 2 s afresh, so the message ends at 3.0 and is checked on
        // both sides of that. Without the restart it would already be gone at 2.0.
        s.at(2.9);
        EXPECT_EQ(s.g.specialMessage->gameObject().activeSelf(), !c.message.empty());
        s.at(3.1);
        EXPECT_FALSE(s.g.specialMessage->gameObject().activeSelf());
        EXPECT_FALSE(s.buttonShown());
        // Nobody pressed the button, so no action ran and the checkpoint is still in play, even in
        // the cases that armed it.
        EXPECT_TRUE(cp.gameObject().activeInHierarchy());
    }
}

TEST(CheckpointTrigger, AnExitCheckpointSetsOffOnLeavingAndStaysArmedUntilThePress) {
    CheckpointWorld s;
    GameObject& route = s.chain("Route");
    CheckPointSystem& cp = reporter(s, route, "Gate");
    // With Exit the entering contact is ignored and the leaving one arms. No later contact is due
    // to disarm it, which is why the button is still up after 3 s.
    cp.triggerType = TriggerType::Exit;
    s.play();

    s.enter(cp);
    EXPECT_FALSE(s.buttonShown());
    EXPECT_FALSE(s.w.loggedPart("with right player"));
    s.leave(cp);
    EXPECT_TRUE(s.buttonShown());
    EXPECT_FALSE(s.controlsShown());
    s.w.advance(3);
    EXPECT_TRUE(s.buttonShown());
    // Set off again while armed: still one handler, so the press acts once.
    s.enter(cp);
    s.leave(cp);
    EXPECT_EQ(s.actionButton->onClick.listenerCount(), 1u);
    EXPECT_EQ(s.press(), engine::ClickResult::Clicked);
    s.w.step();
    EXPECT_EQ(s.w.log().count("in TaskOK"), 1u);
}

TEST(CheckpointTrigger, AStayCheckpointSetsOffOncePerVisit) {
    CheckpointWorld s;
    GameObject& route = s.chain("Route");
    CheckPointSystem& cp = reporter(s, route, "Bench");
    cp.triggerType = TriggerType::Stay;
    // AutoAction runs the action without the button, so the log count directly shows how often the
    // checkpoint was set off.
    cp.AutoAction = true;
    s.play();

    s.enter(cp);
    EXPECT_EQ(s.w.log().count("in TaskOK"), 0u);  // the enter step is no stay yet
    // Two seconds inside cover many physics steps, yet the count stays at 1: the checkpoint notes
    // that this visit has been used, and leaving clears that note for the next one.
    s.w.advance(2);
    EXPECT_EQ(s.w.log().count("in TaskOK"), 1u);
    s.leave(cp);
    s.w.advance(0.5);
    EXPECT_EQ(s.w.log().count("in TaskOK"), 1u);
    s.enter(cp);
    s.w.advance(1);
    EXPECT_EQ(s.w.log().count("in TaskOK"), 2u);
}

TEST(CheckpointTrigger, AStayCheckpointTellsTheWrongObjectOnEveryStepAndDisarmsOnLeaving) {
    CheckpointWorld s;
    GameObject& route = s.chain("Route");
    CheckPointSystem& bench = reporter(s, route, "Bench");
    // The trigger is left at its default, which wants the player on foot; that is why the car is
    // turned away below.
    bench.triggerType = TriggerType::Stay;
    s.play();

    // The car parked inside for 3 s: the message never runs out while it stays.
    s.enter(bench, *s.carBody);
    // Three seconds is longer than the message's 2 s life, so it can still be up only because the
    // steps in between renewed it.
    s.w.advance(3);
    EXPECT_TRUE(s.g.specialMessage->gameObject().activeSelf());
    EXPECT_EQ(s.g.specialMessage->text, "you need to be out of your vehicle");
    s.leave(bench, *s.carBody);
    // Leaving gives the message its last renewal, so it takes slightly more than 2 s from here to
    // vanish.
    s.w.advance(2.1);
    EXPECT_FALSE(s.g.specialMessage->gameObject().activeSelf());

    // On foot it arms on the first step inside; walking out unpressed takes it back.
    s.enter(bench);
    s.w.stepFixed();
    EXPECT_TRUE(s.buttonShown());
    EXPECT_FALSE(s.controlsShown());
    // Leaving a Stay checkpoint hides the button and returns the controls, the opposite of an Exit
    // checkpoint, where leaving is what shows the button.
    s.leave(bench);
    EXPECT_FALSE(s.buttonShown());
    EXPECT_TRUE(s.controlsShown());
    EXPECT_EQ(s.w.log().count("in TaskOK"), 0u);
}

TEST(CheckpointButton, ArmingAgainAddsNoSecondHandlerAndOnePressActsOnce) {
    CheckpointWorld s;
    GameObject& route = s.chain("Route");
    CheckPointSystem& cp = reporter(s, route, "Mill");
    s.play();
    // The button and the normal controls take turns on screen, so the controls must be seen here
    // first for their later disappearance to mean anything.
    ASSERT_TRUE(s.controlsShown());

    s.enter(cp);
    EXPECT_TRUE(s.buttonShown());
    EXPECT_FALSE(s.controlsShown());
    EXPECT_TRUE(s.actionButton->onClick.hasListener(cp, &CheckPointSystem::PerformAction));
    s.leave(cp);
    EXPECT_FALSE(s.buttonShown());
    EXPECT_TRUE(s.controlsShown());
    s.enter(cp);
    EXPECT_TRUE(s.buttonShown());
    // The count is 1 after two armings, so either leaving or arming has to deal with the earlier
    // handler. With two handlers the press below would act twice.
    EXPECT_EQ(s.actionButton->onClick.listenerCount(), 1u);

    EXPECT_EQ(s.press(), engine::ClickResult::Clicked);
    EXPECT_FALSE(s.buttonShown());
    EXPECT_EQ(s.w.log().count("in TaskOK"), 0u);  // reported on a later frame
    s.w.step();
    EXPECT_EQ(s.w.log().count("in TaskOK"), 1u);
    // One report completes the objective once; a handler left over from the first arming would
    // show up here as well as in the log.
    EXPECT_EQ(s.g.levelManagers[0]->ObjectiveCompleted, 1);
    EXPECT_TRUE(s.controlsShown());

    // The last checkpoint stays: coming back arms it again, and the next press acts again.
    s.leave(cp);
    s.enter(cp);
    EXPECT_TRUE(s.buttonShown());
    s.press();
    s.w.step();
    EXPECT_EQ(s.w.log().count("in TaskOK"), 2u);
}

TEST(CheckpointButton, APressActsOnlyForTheCheckpointThatArmedIt) {
    CheckpointWorld s;
    GameObject& north = s.chain("North");
    CheckPointSystem& well = reporter(s, north, "Well");
    // Placing the player makes each action visible: the checkpoints stand at different spots, so
    // the player's position tells which one acted.
    well.PostionToCheckpoint = true;
    well.transform().setPosition({30, 0, 0});
    GameObject& south = s.chain("South");
    CheckPointSystem& barn = s.checkpoint(south, "Barn", CheckPoint::Simple, {0, 0, -20});
    barn.PostionToCheckpoint = true;
    GameObject& east = s.chain("East");
    CheckPointSystem& first = s.checkpoint(east, "Fence", CheckPoint::Simple, {-20, 0, 0});
    first.PostionToCheckpoint = true;
    CheckPointSystem& second = s.checkpoint(east, "Stile", CheckPoint::Simple, {-20, 0, 5});
    second.PostionToCheckpoint = true;
    // Fence and Stile each need a successor, because a checkpoint is removed after acting only
    // when another one follows it. Well and Barn are the last of their chains and stay.
    s.checkpoint(east, "Pond", CheckPoint::Simple);
    s.play();

    // Walked out of unpressed: the press belongs to the barn alone.
    s.enter(well);
    s.leave(well);
    s.enter(barn);
    s.press();
    s.w.step();
    // The player stands at the barn, and the well, whose action would report, has logged nothing;
    // its handler did not survive the player walking out.
    EXPECT_EQ(s.g.player->transform().position(), glm::vec3(0, 0, -20));
    EXPECT_EQ(s.w.log().count("in TaskOK"), 0u);

    // Pressed once, the well (the last of its chain, so it stays) keeps out of later presses.
    s.leave(barn);
    s.enter(well);
    s.press();
    s.w.step();
    EXPECT_EQ(s.w.log().count("in TaskOK"), 1u);
    s.leave(well);
    s.enter(barn);
    s.press();
    s.w.step();
    // The count stays at the 1 that the well earned with its own press, so the barn's press did
    // not run the well's handler again.
    EXPECT_EQ(s.w.log().count("in TaskOK"), 1u);
    EXPECT_EQ(s.g.player->transform().position(), glm::vec3(0, 0, -20));

    // A removed checkpoint's handler is gone with it.
    s.leave(barn);
    s.enter(first);
    s.press();
    s.w.step();
    EXPECT_FALSE(s.w.engine().find("Fence"));
    s.enter(second);
    EXPECT_EQ(s.actionButton->onClick.listenerCount(), 1u);
    s.press();
    // No step runs between the press and this check, so placing the player is part of the press
    // itself and not of a later frame.
    EXPECT_EQ(s.g.player->transform().position(), glm::vec3(-20, 0, 5));
}

TEST(CheckpointButton, ACheckpointOutOfPlayDoesNotActOnAPress) {
    CheckpointWorld s;
    GameObject& route = s.chain("Route");
    CheckPointSystem& gate = reporter(s, route, "Gate");
    // An Exit checkpoint is used because its button stays up after the contact has ended, which
    // leaves a handler attached when the chain is switched off.
    gate.triggerType = TriggerType::Exit;
    gate.PostionToCheckpoint = true;
    s.play();
    s.enter(gate);
    s.leave(gate);
    ASSERT_TRUE(s.buttonShown());

    route.setActive(false);  // its level went, say, with the button still up
    const glm::vec3 before = s.g.player->transform().position();
    s.press();
    s.w.step();
    EXPECT_TRUE(s.w.logged("checkpoint 'Gate' is not in play; its action does not run"));
    EXPECT_EQ(s.g.player->transform().position(), before);
    EXPECT_EQ(s.w.log().count("in TaskOK"), 0u);
}

TEST(CheckpointPlacing, TheTriggeringObjectIsMovedAndTurnedAndTheHandOverSaysRotated) {
    for (const bool last : {false, true}) {
        SCOPED_TRACE(last ? "last checkpoint" : "with a successor");
        CheckpointWorld s;
        GameObject& route = s.chain("Route");
        CheckPointSystem& cp = s.checkpoint(route, "Dock", CheckPoint::Simple, {6, 0, 8});
        // With a Vehicle trigger the object to be moved is the car's body and not the player on
        // foot, so the checks below read the car's transform.
        cp.trigger = Trigger::Vehicle;
        cp.AutoAction = true;
        cp.PostionToCheckpoint = true;
        cp.RotationToCheckpoint = true;
        cp.transform().setEulerAngles({0, 90, 0});
        // Copied by value up front, because with a successor the checkpoint no longer exists when
        // the rotations are compared.
        const glm::quat turn = cp.transform().rotation();
        if (!last) s.checkpoint(route, "Quay", CheckPoint::Simple);
        s.play();

        // With a successor the checkpoint is gone once the contact's frame is over.
        s.enter(cp, *s.carBody);
        engine::Transform& car = s.carBody->transform();
        EXPECT_EQ(car.position(), glm::vec3(6, 0, 8));
        // The dot product of two unit quaternions is 1 when they are equal, which allows for
        // rounding where an exact comparison would not.
        EXPECT_NEAR(glm::dot(car.rotation(), turn), 1.f, 1e-6f);
        const std::string rotated = "rotated" + outrider::rotationText(car.rotation()) + "   " +
                                    outrider::rotationText(turn);
        // The "rotated" line belongs to the hand-over, so the last checkpoint turns the car just
        // the same but logs nothing.
        EXPECT_EQ(s.w.logged(rotated), !last);
        EXPECT_EQ(s.w.loggedPart("rotated"), !last);
        EXPECT_EQ(static_cast<bool>(s.w.engine().find("Dock")), last);
    }
    // glm's constructor takes w first while the text prints it last, so the identity comes out
    // with its 1 at the end.
    EXPECT_EQ(outrider::rotationText(glm::quat(1, 0, 0, 0)), "(0, 0, 0, 1)");
}

TEST(CheckpointChain, TheSuccessorTakesOverAndTheFinishedOneGoesAtTheEndOfTheFrame) {
    CheckpointWorld s;
    GameObject& route = s.chain("Route");
    CheckPointSystem& first = s.checkpoint(route, "One", CheckPoint::Simple);
    s.w.make("One lamp", &first.gameObject());  // a second child of its own
    CheckPointSystem& second = s.checkpoint(route, "Two", CheckPoint::Simple);
    CheckPointSystem& third = s.checkpoint(route, "Three", CheckPoint::Simple);
    s.play();
    EXPECT_EQ(s.w.engine().findWithTag("CP"), &first.gameObject());

    // A Ref turns empty once its object is destroyed, so these can be tested after the removal,
    // when a plain reference to the first checkpoint would dangle.
    engine::Ref<GameObject> one = first.gameObject(), two = second.gameObject(),
                            three = third.gameObject();
    // Child 0 is the marker that the checkpoint came with; the lamp was added after it.
    engine::Ref<GameObject> sign = first.transform().child(0)->gameObject();
    first.PerformAction();
    first.ActivateNextCheckPoint();  // a second hand-over in the same frame changes nothing
    // Until the end of the frame everything is still there.
    ASSERT_TRUE(one);
    EXPECT_TRUE(sign);
    EXPECT_EQ(route.transform().childCount(), 3u);
    EXPECT_TRUE(two->activeSelf());
    // Three stays off although the hand-over was called twice. Had the second call counted, the
    // chain would have skipped Two.
    EXPECT_FALSE(three->activeSelf());
    s.w.step();
    EXPECT_FALSE(one);
    EXPECT_FALSE(sign);
    // Two has moved up to child 0 because One has left the chain, so a checkpoint's place among
    // its siblings changes as the chain is worked through.
    EXPECT_EQ(route.transform().child(0), &two->transform());
    EXPECT_EQ(two->tag(), "CP");
    EXPECT_EQ(s.w.engine().findWithTag("CP"), two.get());
    EXPECT_FALSE(three->activeSelf());

    // The last one acts and stays, active, without its marker; a new contact sets it off again.
    second.ActivateNextCheckPoint();
    s.w.step();
    third.AutoAction = true;
    s.enter(third);
    s.w.step();
    ASSERT_TRUE(three);
    EXPECT_TRUE(three->activeInHierarchy());
    EXPECT_EQ(three->transform().childCount(), 0u);
    EXPECT_EQ(three->tag(), "CP");
}

TEST(CheckpointSetActive, EntriesApplyInOrderThenTheChainMovesOnAndTheControlsReturn) {
    // entries and states are read in step and must have the same length; index 0 is the barn,
    // which starts active, and 1 is the mill, which starts inactive.
    struct Case {
        const char* name;
        std::vector<int> entries;  // index into the props; -1 for an empty entry
        std::vector<bool> states;
        bool barnActive, millActive;
        const char* line;
    };
    const Case cases[] = {
        {"no entries", {}, {}, true, false, ""},
        {"the same object on, then off", {0, 0, 1}, {true, false, true}, false, true, ""},
        {"an empty entry is skipped",
         {0, -1, 1},
         {true, true, true},
         true,
         true,
         "SetActive checkpoint 'Switch': entry 1 names no object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CheckpointWorld s;
        GameObject& barn = s.w.make("Barn", s.g.levelObjects[0].get());
        GameObject& mill = s.w.make("Mill", s.g.levelObjects[0].get());
        mill.setActive(false);
        GameObject& route = s.chain("Route");
        CheckPointSystem& cp = s.checkpoint(route, "Switch", CheckPoint::SetActive);
        CheckPointSystem& next = s.checkpoint(route, "Next", CheckPoint::Simple);
        for (std::size_t i = 0; i < c.entries.size(); ++i) {
            // An entry of -1 leaves gameObject unset, which is the empty slot that the checkpoint
            // has to skip while still applying the entries after it.
            outrider::SetActiveObjects entry;
            if (c.entries[i] >= 0) entry.gameObject = c.entries[i] == 0 ? barn : mill;
            entry.state = c.states[i];
            cp.Objects.push_back(entry);
        }
        s.play();
        s.enter(cp);
        s.press();
        // In the second case the barn is set to true and then to false, and the last entry wins.
        // All of this is checked without a step, so the entries, the hand-over and the controls
        // are settled within the press.
        EXPECT_EQ(barn.activeSelf(), c.barnActive);
        EXPECT_EQ(mill.activeSelf(), c.millActive);
        EXPECT_TRUE(next.gameObject().activeSelf());
        EXPECT_TRUE(s.controlsShown());
        if (*c.line) {
            EXPECT_TRUE(s.w.logged(c.line));
        }
        // Fails if a warning about an empty entry turns up in a case that has none.
        EXPECT_FALSE(s.w.loggedPart("names no object") && !*c.line);
    }
}

TEST(CheckpointStartUp, WithoutARunningLevelContactsAreIgnoredUntilOneRuns) {
    CheckpointWorld s;
    // A plain object serves as the chain, and play() has not been called yet, so the checkpoint
    // starts up with no level to belong to.
    GameObject& stray = s.w.make("StrayRoute");
    CheckPointSystem& cp = reporter(s, stray, "Stray");
    s.w.step();
    EXPECT_EQ(s.w.log().count("checkpoint 'Stray' started with no running level"), 1u);
    EXPECT_EQ(cp.gameObject().tag(), "CP");

    s.enter(cp);
    EXPECT_TRUE(s.w.logged("checkpoint 'Stray': no running level, contact ignored"));
    EXPECT_FALSE(s.w.loggedPart("with right player"));
    EXPECT_FALSE(s.buttonShown());
    s.leave(cp);

    // The checkpoint is not rebuilt or restarted here. It works from the next contact on, so the
    // running level must be looked up again after start-up.
    s.play();
    s.enter(cp);
    EXPECT_TRUE(s.buttonShown());
    s.press();
    s.w.step();
    EXPECT_EQ(s.g.levelManagers[0]->ObjectiveCompleted, 1);
}

TEST(CheckpointStartUp, WithoutAPlayerItSaysSoAndFindsTheAnimatorOnTheFirstContact) {
    CheckpointWorld s;
    s.play();
    // Taking the tag away hides the player from the checkpoint's search, although the object
    // itself is still there.
    s.g.player->setTag("Untagged");
    GameObject& route = s.chain("Late");
    CheckPointSystem& cp = s.checkpoint(route, "Lone", CheckPoint::Simple);
    s.w.step();
    EXPECT_TRUE(s.w.logged("checkpoint 'Lone' started with no player"));
    EXPECT_FALSE(s.w.loggedPart("'Lone' started with no running level"));
    EXPECT_FALSE(cp.PlayerAnimator);

    s.g.player->setTag("Player");
    s.enter(cp);
    EXPECT_TRUE(s.buttonShown());
    // The reference was empty after start-up, so the contact must have filled it in.
    EXPECT_EQ(cp.PlayerAnimator.get(), s.animator.get());
}

}  // namespace
