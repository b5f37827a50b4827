// The event sequencer: what each kind of step does and how it ends, which calls may end a
// step, when Begin is refused, the dialogue box, and the end of a sequence.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rpg_test_scene.h"

namespace {

using engine::EventStepKind;
using rpgtest::call;
using rpgtest::dialogue;
using rpgtest::Scene;
using rpgtest::setActive;
using rpgtest::waitFor;
using Marks = std::vector<std::string>;

// Steps that go straight on (Call, SetActive) all run inside Begin, in order; then the
// sequence ends: the box is hidden and onFinished runs, once.
TEST(EventSequencer, StraightOnStepsRunAtOnceAndTheEndRunsOnFinished) {
    Scene s;
    engine::GameObject& door = s.e.createObject("Door");
    s.box.setActive(true);  // hidden at the end even when no line showed it
    s.seq.steps = {call({s.mark("a"), s.mark("b")}), setActive(door, false), call({s.mark("c")})};
    s.seq.onFinished = {s.mark("finished")};

    s.seq.Begin();
    EXPECT_EQ(s.receiver.marks, (Marks{"a", "b", "c", "finished"}));
    EXPECT_FALSE(door.activeSelf());
    EXPECT_FALSE(s.box.activeSelf());
    EXPECT_FALSE(s.seq.isRunning());
    EXPECT_TRUE(s.seq.hasRun());
    EXPECT_EQ(s.seq.currentStep(), -1);
    s.frames(3);
    EXPECT_EQ(s.receiver.marks.size(), 4u);
    EXPECT_EQ(s.errors(), 0u);
}

// A Dialogue step shows the box and hands its line to the text animator as the message
// "StartAnimate"; it lasts until FinishDialogue. The box stays up through the sequence and is
// hidden after the last step.
TEST(EventSequencer, DialogueStepsShowTheBoxAndHandTheLineOn) {
    Scene s;
    s.seq.steps = {dialogue("Hello there"), call({s.mark("between")}, true), dialogue("Bye")};
    s.seq.Begin();
    EXPECT_TRUE(s.box.activeSelf());
    EXPECT_EQ(s.receiver.lines, (Marks{"Hello there"}));
    s.frames(120);  // a line waits for its reader, however long
    EXPECT_EQ(s.seq.currentStep(), 0);

    s.seq.FinishDialogue();
    EXPECT_EQ(s.seq.currentStep(), 1);
    EXPECT_TRUE(s.box.activeSelf());
    s.seq.NextEvent();
    EXPECT_EQ(s.receiver.lines, (Marks{"Hello there", "Bye"}));
    s.seq.FinishDialogue();
    EXPECT_FALSE(s.seq.isRunning());
    EXPECT_FALSE(s.box.activeSelf());
    EXPECT_EQ(s.errors(), 0u);
}

// A line with nowhere to go is said in the log, and the step still waits for its reader.
TEST(EventSequencer, DialogueWithoutTextAnimatorOrReceiver) {
    {
        Scene s;
        s.seq.textAnimator = nullptr;
        s.seq.steps = {dialogue("Lost")};
        s.seq.Begin();
        EXPECT_TRUE(
            s.e.log().contains("EventSequencer on 'Event': Dialogue step 0 has no textAnimator "
                               "to show its line"));
        EXPECT_EQ(s.seq.currentStep(), 0);
    }
    {
        Scene s;
        s.seq.textAnimator = s.box;  // an object with nothing that takes StartAnimate
        s.seq.steps = {dialogue("Lost")};
        s.seq.Begin();
        EXPECT_EQ(s.errors(), 1u);
        EXPECT_EQ(s.seq.currentStep(), 0);
    }
}

// A Wait step counts game seconds: stretched by the time scale, never over within its frame.
TEST(EventSequencer, WaitStepsCountGameTime) {
    struct Case {
        float seconds;
        double timeScale;
        int framesStillWaiting, framesDone;
    };
    for (const Case c : {Case{0.5f, 1.0, 29, 31}, Case{0.5f, 0.5, 59, 61}, Case{0.f, 1.0, 0, 1}}) {
        SCOPED_TRACE(std::to_string(c.seconds) + " s at scale " + std::to_string(c.timeScale));
        Scene s;
        s.e.time().setTimeScale(c.timeScale);
        s.frames(1);
        s.seq.steps = {waitFor(c.seconds), call({s.mark("after")})};
        s.seq.Begin();
        s.frames(c.framesStillWaiting);
        EXPECT_TRUE(s.receiver.marks.empty());
        EXPECT_EQ(s.seq.currentStep(), 0);
        s.frames(c.framesDone - c.framesStillWaiting);
        EXPECT_EQ(s.receiver.marks, (Marks{"after"}));
        EXPECT_FALSE(s.seq.isRunning());
    }
}

// A wait needs the sequencer's object active: begun on an inactive object, the Wait step goes
// straight on with an error line rather than leave the sequence stuck.
TEST(EventSequencer, AWaitOnAnInactiveObjectGoesStraightOn) {
    Scene s;
    s.event.setActive(false);
    s.seq.steps = {waitFor(1.f), call({s.mark("after")}, true)};
    s.seq.Begin();
    EXPECT_EQ(s.receiver.marks, (Marks{"after"}));
    EXPECT_EQ(s.seq.currentStep(), 1);
    EXPECT_EQ(s.errors(), 1u);
}

// NextEvent ends any step; FinishDialogue only a Dialogue step, so a stray key press cannot
// skip a wait or a walk. A wait ended early never advances again when its time comes.
TEST(EventSequencer, WhichCallEndsWhichStep) {
    struct Case {
        const char* name;
        engine::EventStep step;
        bool finishDialogueEnds;
    };
    for (const bool byNextEvent : {false, true}) {
        for (const Case& c :
             {Case{"Dialogue", dialogue("Hi"), true}, Case{"Wait", waitFor(1.f), false},
              Case{"CallAndAwait", call({}, true), false}}) {
            SCOPED_TRACE(std::string(c.name) +
                         (byNextEvent ? " / NextEvent" : " / FinishDialogue"));
            Scene s;
            s.seq.steps = {c.step, call({s.mark("next")}, true), call({s.mark("last")}, true)};
            s.seq.Begin();
            s.frames(1);
            if (byNextEvent)
                s.seq.NextEvent();
            else
                s.seq.FinishDialogue();
            const bool ended = byNextEvent || c.finishDialogueEnds;
            EXPECT_EQ(s.seq.currentStep(), ended ? 1 : 0);
            s.frames(90);  // past the wait's own end
            EXPECT_EQ(s.seq.currentStep(), c.step.kind == EventStepKind::Wait || ended ? 1 : 0);
            EXPECT_EQ(s.receiver.marks,
                      (c.step.kind == EventStepKind::Wait || ended ? Marks{"next"} : Marks{}));
        }
    }
}

// Neither call does anything while no sequence runs.
TEST(EventSequencer, NextEventAndFinishDialogueNeedARunningSequence) {
    Scene s;
    s.seq.steps = {call({s.mark("a")}, true)};
    s.seq.onFinished = {s.mark("finished")};
    s.seq.NextEvent();
    s.seq.FinishDialogue();
    EXPECT_FALSE(s.seq.isRunning());
    EXPECT_FALSE(s.seq.hasRun());
    s.seq.Begin();
    s.seq.NextEvent();
    s.seq.NextEvent();
    s.seq.FinishDialogue();
    EXPECT_EQ(s.receiver.marks, (Marks{"a", "finished"}));
}

// Begin while running changes nothing; after the end it starts again only when repeatable.
TEST(EventSequencer, BeginIsRefusedWhileRunningAndAfterUnlessRepeatable) {
    for (const bool repeatable : {false, true}) {
        SCOPED_TRACE(repeatable ? "repeatable" : "once");
        Scene s;
        s.seq.repeatable = repeatable;
        s.seq.steps = {call({s.mark("start")}), call({}, true), dialogue("line")};
        s.seq.Begin();
        s.seq.NextEvent();
        ASSERT_EQ(s.seq.currentStep(), 2);
        s.seq.Begin();  // running: ignored, still on the line
        EXPECT_EQ(s.seq.currentStep(), 2);
        EXPECT_EQ(s.receiver.marks, (Marks{"start"}));
        s.seq.FinishDialogue();
        ASSERT_FALSE(s.seq.isRunning());

        s.seq.Begin();
        EXPECT_EQ(s.seq.isRunning(), repeatable);
        EXPECT_EQ(s.seq.currentStep(), repeatable ? 1 : -1);
        EXPECT_EQ(s.receiver.marks, repeatable ? (Marks{"start", "start"}) : (Marks{"start"}));
    }
}

// A scene call that moves the sequence on itself (a Call step wired to NextEvent, or an
// onFinished that begins a repeatable sequence again) moves it exactly once.
TEST(EventSequencer, CallsThatMoveTheSequenceThemselves) {
    {
        Scene s;
        s.seq.steps = {call({s.self("NextEvent")}), call({s.mark("second")}, true),
                       call({s.mark("third")}, true)};
        s.seq.Begin();
        EXPECT_EQ(s.seq.currentStep(), 1);
        EXPECT_EQ(s.receiver.marks, (Marks{"second"}));
    }
    {
        Scene s;
        s.seq.repeatable = true;
        s.seq.steps = {call({s.mark("go")}, true)};
        s.seq.Begin();
        s.seq.onFinished = {s.mark("finished"), s.self("Begin")};
        s.seq.NextEvent();
        EXPECT_TRUE(s.seq.isRunning());
        EXPECT_EQ(s.seq.currentStep(), 0);
        EXPECT_EQ(s.receiver.marks, (Marks{"go", "finished", "go"}));
    }
}

// Steps that switch things: the SetActive step in both directions, and the calls of a
// CallAndAwait step running before it waits.
TEST(EventSequencer, SetActiveAndCallAndAwait) {
    Scene s;
    engine::GameObject& npc = s.e.createObject("Npc");
    npc.setActive(false);
    s.seq.steps = {setActive(npc, true), call({s.mark("walk")}, true), setActive(npc, false)};
    s.seq.Begin();
    EXPECT_TRUE(npc.activeSelf());
    EXPECT_EQ(s.receiver.marks, (Marks{"walk"}));
    EXPECT_TRUE(s.seq.isRunning());
    s.seq.NextEvent();
    EXPECT_FALSE(npc.activeSelf());
    EXPECT_FALSE(s.seq.isRunning());
}

}  // namespace
