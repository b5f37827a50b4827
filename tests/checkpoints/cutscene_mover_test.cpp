// MovingLookingEvent on real physics steps: how far it moves and when it arrives, following
// a moving destination, turning (with and without lockYAngle), telling its event sequence
// once while its message repeats, and walking through a character controller.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "checkpoints/moving_looking_event.h"
#include "platform/packages/rpg/event_sequencer.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/colliders.h"
#include "test_world.h"

namespace {

using engine::GameObject;
using outrider::MovingLookingEvent;
using testworld::TestWorld;

// Counts the arrival message "Arrived" sent to its object.
class ArrivalCounter : public engine::Behaviour {
public:
    int count = 0;
    void Arrived() { ++count; }
    static void describe(engine::TypeInfo<ArrivalCounter>& t) {
        t.name("ArrivalCounter").method("Arrived", &ArrivalCounter::Arrived);
    }
};

// One mover on its object, stepped one physics step (0.02 s) at a time.
struct Mover {
    TestWorld w;
    GameObject& object = w.make("Walker");
    MovingLookingEvent& m = object.addComponent<MovingLookingEvent>();
    ArrivalCounter& arrivals = object.addComponent<ArrivalCounter>();

    Mover() {
        w.setFrameTime(0.02);
        m.sendMsgWhenReact = "Arrived";
        w.step();  // started: from the next physics step on it takes part
    }
    glm::vec3 position() const { return object.transform().position(); }
    void physicsSteps(int n) {
        for (int i = 0; i < n; ++i) w.stepFixed();
    }
};

// At exactly reachDistance a mover that sets its position both moves (r >= reachDistance) and
// arrives (r <= reachDistance) on the same step; through a controller the test is strict, so
// it arrives there without moving.
TEST(MovingLookingEvent, AtExactlyReachDistance) {
    for (const bool controller : {false, true}) {
        SCOPED_TRACE(controller ? "controller" : "position");
        Mover t;
        if (controller) t.object.addComponent<engine::CharacterController>();
        t.m.useCharacterController = controller;
        t.m.destinationPosition = {1, 0, 0};
        t.m.reachDistance = 1.f;
        t.m.stopWhenReach = true;
        t.m.onMoving = true;
        t.m.onLooking = true;
        t.physicsSteps(1);
        EXPECT_NEAR(t.position().x, controller ? 0.f : 0.1f, 1e-5);
        EXPECT_EQ(t.arrivals.count, 1);
        EXPECT_FALSE(t.m.onMoving);
        EXPECT_FALSE(t.m.onLooking);
        t.physicsSteps(5);
        EXPECT_EQ(t.arrivals.count, 1);  // switched off on arrival
        EXPECT_EQ(t.w.errorCount(), 0u);
    }
}

// moveSpeed units per second, straight at the destination, never past it; arrival is judged
// on the distance before the step's move.
TEST(MovingLookingEvent, MovesAtMoveSpeedWithoutOvershooting) {
    Mover t;
    t.m.destinationPosition = {0, 0, 0.25f};
    t.m.reachDistance = 0.01f;
    t.m.StartMoving();
    const float expected[] = {0.1f, 0.2f, 0.25f, 0.25f};
    const int arrived[] = {0, 0, 0, 1};
    for (int i = 0; i < 4; ++i) {
        t.physicsSteps(1);
        EXPECT_NEAR(t.position().z, expected[i], 1e-5) << "step " << i + 1;
        EXPECT_EQ(t.arrivals.count, arrived[i]) << "step " << i + 1;
    }
}

// With a destinationObject the mover follows where it is now: it passes the spot where the
// goal started and arrives only once within reachDistance of the goal itself.
TEST(MovingLookingEvent, FollowsAMovingDestinationObject) {
    Mover t;
    GameObject& goal = t.w.make("Goal");
    goal.transform().setPosition({3, 0, 0});
    t.m.destinationObject = goal.transform();
    t.m.stopWhenReach = true;
    t.m.StartMoving();
    bool passedStart = false;
    int steps = 0;
    while (t.arrivals.count == 0 && steps < 200) {
        goal.transform().setPosition(goal.transform().position() + glm::vec3(0.04f, 0, 0));
        t.physicsSteps(1);
        ++steps;
        EXPECT_EQ(t.m.destinationPosition, goal.transform().position());
        passedStart = passedStart || t.position().x > 3.f;
    }
    EXPECT_TRUE(passedStart);
    EXPECT_NEAR(steps, 50, 1);  // the gap closes by 0.06 a step: 3.1 - 0.06 n <= 0.1
    EXPECT_LE(glm::distance(t.position(), goal.transform().position()), 0.1f + 1e-4f);
}

// Turning: a spherical step of dt x lookSpeed (0.1 here, so 9 of 90 degrees) toward
// lookAtObject. lockYAngle turns about the vertical only, and with the target straight above
// there is nothing to turn toward.
TEST(MovingLookingEvent, TurnsTowardLookAtObject) {
    struct Case {
        const char* name;
        glm::vec3 target;  // relative to the mover, which faces +z
        bool lockY;
        float yaw;        // degrees of turn about the vertical after one step
        bool staysLevel;  // forward keeps no vertical part
        bool unchanged;
    };
    for (const Case& c : {Case{"level, right", {5, 0, 0}, false, 9.f, true, false},
                          Case{"locked, right and up", {5, 5, 0}, true, 9.f, true, false},
                          Case{"free, right and up", {5, 5, 0}, false, 0.f, false, false},
                          Case{"locked, straight above", {0, 5, 0}, true, 0.f, true, true}}) {
        SCOPED_TRACE(c.name);
        Mover t;
        t.object.transform().setPosition({1, 2, 3});
        GameObject& look = t.w.make("LookAt");
        look.transform().setPosition(glm::vec3(1, 2, 3) + c.target);
        t.m.lookAtObject = look.transform();
        t.m.lockYAngle = c.lockY;
        t.m.StartLooking();
        if (c.unchanged) {  // turned a little beforehand, so that any turn would show
            t.object.transform().setEulerAngles({0, 30, 0});
            const glm::quat before = t.object.transform().rotation();
            t.physicsSteps(3);
            EXPECT_EQ(t.object.transform().rotation(), before);
            continue;
        }
        t.physicsSteps(1);
        const glm::vec3 f = t.object.transform().forward();
        EXPECT_EQ(std::abs(f.y) < 1e-6f, c.staysLevel);
        if (c.staysLevel)
            EXPECT_NEAR(glm::degrees(std::atan2(f.x, f.z)), c.yaw, 1e-3);
        else  // part of the way toward the facing 45 degrees up and to the right
            EXPECT_TRUE(f.x > 0.f && f.y > 0.f && f.z > 0.5f);
    }
}

// Not switched on, or told to turn with nothing to look at, it leaves the object alone.
TEST(MovingLookingEvent, DoesNothingUntilSwitchedOnOrWithoutALookTarget) {
    Mover t;
    t.m.destinationPosition = {5, 0, 0};
    t.physicsSteps(10);
    EXPECT_EQ(t.position(), glm::vec3(0.f));
    EXPECT_TRUE(t.w.engine().sendMessage(t.object, "StartLooking"));
    EXPECT_TRUE(t.m.onLooking);
    t.physicsSteps(10);
    EXPECT_EQ(t.object.transform().rotation(), glm::quat(1, 0, 0, 0));
    EXPECT_EQ(t.arrivals.count, 0);
    EXPECT_EQ(t.w.errorCount(), 0u);
}

// As the walking step of an event sequence (a CallAndAwait step starting it by name): on
// arrival without stopWhenReach the message comes on every step, but the sequence is told
// once. A new move started with StartMoving tells it again.
TEST(MovingLookingEvent, TellsItsSequenceOnceWhileTheMessageRepeats) {
    Mover t;
    t.m.destinationPosition = {0, 0, 0.35f};
    GameObject& director = t.w.make("Director");
    auto& seq = director.addComponent<engine::EventSequencer>();
    t.m.source = seq;
    engine::PersistentCall startMoving;
    startMoving.target = t.object;
    startMoving.component = "MovingLookingEvent";
    startMoving.method = "StartMoving";
    engine::EventStep walk;
    walk.kind = engine::EventStepKind::CallAndAwait;
    walk.calls = {startMoving};
    engine::EventStep walkBack = walk;
    seq.steps = {walk, walkBack};
    seq.Begin();
    ASSERT_TRUE(t.m.onMoving);

    t.physicsSteps(3);  // 0.35 -> 0.25 -> 0.15 -> 0.05 away
    EXPECT_EQ(t.arrivals.count, 0);
    EXPECT_EQ(seq.currentStep(), 0);
    t.physicsSteps(1);
    EXPECT_EQ(t.arrivals.count, 1);
    EXPECT_EQ(seq.currentStep(), 1);  // walkBack began: StartMoving again...
    EXPECT_FALSE(t.m.stopSending);
    t.physicsSteps(1);  // ...so this arrival is the second step's
    EXPECT_FALSE(seq.isRunning());
    t.physicsSteps(8);
    EXPECT_EQ(t.arrivals.count, 10);
    EXPECT_TRUE(t.m.stopSending);
    EXPECT_EQ(t.w.errorCount(), 0u);
}

// The notice itself goes out once however often the object arrives.
TEST(MovingLookingEvent, StopSendingBlocksFurtherNotices) {
    Mover t;
    GameObject& director = t.w.make("Director");
    auto& seq = director.addComponent<engine::EventSequencer>();
    engine::EventStep await;
    await.kind = engine::EventStepKind::CallAndAwait;
    seq.steps = {await, await, await};
    t.m.source = seq;
    seq.Begin();
    t.m.onMoving = true;  // already at its destination: it arrives on every step
    t.physicsSteps(6);
    EXPECT_EQ(t.arrivals.count, 6);
    EXPECT_EQ(seq.currentStep(), 1);
}

// Through a controller it walks into a wall and stops there; moving by position (no flag, or
// the flag without a controller) it goes through.
TEST(MovingLookingEvent, WalksThroughItsCharacterController) {
    struct Case {
        bool flag, controller, blocked;
    };
    for (const Case c :
         {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}}) {
        SCOPED_TRACE(std::string(c.flag ? "flag" : "no flag") +
                     (c.controller ? ", controller" : ", no controller"));
        Mover t;
        GameObject& wall = t.w.make("Wall");
        wall.transform().setPosition({2, 1, 0});
        wall.addComponent<engine::BoxCollider>().size = {0.5f, 4, 4};
        if (c.controller) t.object.addComponent<engine::CharacterController>();
        t.m.useCharacterController = c.flag;
        t.m.destinationPosition = {4, 0, 0};
        t.m.StartMoving();
        t.physicsSteps(60);
        if (c.blocked) {
            EXPECT_LT(t.position().x, 1.5f);
            EXPECT_GT(t.position().x, 1.f);
            EXPECT_EQ(t.arrivals.count, 0);
        } else {
            EXPECT_NEAR(t.position().x, 4.f, 1e-4);
            EXPECT_GT(t.arrivals.count, 0);
        }
    }
}

}  // namespace
