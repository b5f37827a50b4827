// ObjectiveTask checkpoints, frame by frame at 100 frames a second: each step is checked one
// frame before and one frame after its moment, counted from the press.
#include <gtest/gtest.h>

#include <string>

#include "check_point_world.h"
#include "checkpoints/check_point_system.h"
#include "mission/level_manager.h"
#include "platform/render/particle_system.h"

namespace {

using engine::GameObject;
using outrider::CheckPoint;
using outrider::CheckPointSystem;
using outrider::ObjectiveTaskType;
using testworld::CheckpointWorld;

// A component on the level object with an operation for CallAFunction to call.
class Gatekeeper : public engine::Behaviour {
public:
    int opened = 0;
    void OpenGate() { ++opened; }
    static void describe(engine::TypeInfo<Gatekeeper>& t) {
        // The registered string is what the checkpoint's funcionname is matched against; without
        // this line the call would find no receiver.
        t.name("Gatekeeper").method("OpenGate", &Gatekeeper::OpenGate);
    }
};

// A Pick checkpoint with its props, built the same way for each test. The members depend on their
// order: the world comes first and the others are made from it in their initializers.
struct PickScene {
    CheckpointWorld s;
    GameObject& route = s.chain("Route");
    CheckPointSystem& well = s.checkpoint(route, "Well", CheckPoint::ObjectiveTask, {0, 0, 10});
    CheckPointSystem& next = s.checkpoint(route, "Next", CheckPoint::Simple);
    GameObject& bucket = s.w.make("Bucket", s.g.levelObjects[0].get());
    GameObject& rope = s.w.make("Rope", s.g.levelObjects[0].get());
    GameObject& spark = s.w.make("Spark");

    PickScene() {
        well.ObjectiveName = "ReachMill";
        well.objectiveTaskType = ObjectiveTaskType::PickORPlace;
        well.PostionToCheckpoint = true;
        well.RotationToCheckpoint = true;
        // Counted from the animation, not from the press: the animation starts at 0.7 s, so the
        // swap falls at 0.7 + 1 = 1.7 s.
        well.ActionDelay = 1;
        well.ActionAnimationName = "Pick";
        well.transform().setEulerAngles({0, 90, 0});
        // Bucket and checkpoint are turned by different angles, and the rope stands away from
        // both, so a test can tell which object gave the effect its position and which its
        // rotation.
        bucket.transform().setEulerAngles({0, 45, 0});
        rope.transform().setPosition({3, 0, 12});
        rope.setActive(false);
        // The copy appears with the swap at 1.7 s, so this duration has it gone by 2.2 s.
        spark.addComponent<engine::ParticleSystem>().duration = 0.5f;
        spark.setActive(false);  // a template: only its copies play
        well.BeforeActionObject = bucket;
        well.AfterActionObject = rope;
        well.ActionParticle = spark;
    }
    bool reported() const { return s.g.levelManagers[0]->ObjectiveCompleted == 1; }
};

TEST(ObjectiveTaskPickORPlace, PlacedAt0TurnedAt035AnimatedAt07SwappedAt17ReportedAt3) {
    PickScene p;
    CheckpointWorld& s = p.s;
    p.well.ObjectiveCompletionDelay = 3;
    // A Ref, because the checkpoint is destroyed when it reports; it is tested for having become
    // empty at the end.
    engine::Ref<CheckPointSystem> well = p.well;
    s.pressIn(p.well);
    engine::Transform& player = s.g.player->transform();
    EXPECT_EQ(player.position(), glm::vec3(0, 0, 10));
    EXPECT_TRUE(s.w.logged("1"));  // the marker, removed at the end of the frame, still counts
    EXPECT_TRUE(s.w.logged("Player"));

    // The press turns the player at once; the sequence turns it again at 0.35 s, with its line.
    const std::string rotated = "rotated" + outrider::rotationText(well->transform().rotation()) +
                                "   " + outrider::rotationText(well->transform().rotation());
    EXPECT_NEAR(glm::dot(player.rotation(), well->transform().rotation()), 1.f, 1e-6f);
    s.at(0.2);
    player.setRotation(glm::quat(1, 0, 0, 0));  // the player looks away meanwhile
    s.before(0.35);
    EXPECT_EQ(player.rotation(), glm::quat(1, 0, 0, 0));
    // The press turns the player silently. The line is logged by the later turn alone, so its
    // absence here shows that the 0.35 s step has not run yet.
    EXPECT_FALSE(s.w.loggedPart("rotated"));
    s.after(0.35);
    EXPECT_NEAR(glm::dot(player.rotation(), well->transform().rotation()), 1.f, 1e-6f);
    EXPECT_TRUE(s.w.logged(rotated));

    s.before(0.7);
    EXPECT_EQ(s.animator->currentState(0), "Idle");
    s.after(0.7);
    EXPECT_EQ(s.animator->currentState(0), "Pick");
    // The state changes outright, without a blend from Idle.
    EXPECT_FALSE(s.animator->isInTransition(0));

    s.before(1.7);
    EXPECT_FALSE(p.rope.activeSelf());
    EXPECT_TRUE(p.bucket.activeSelf());
    EXPECT_FALSE(s.w.engine().find("Spark(Clone)"));
    s.after(1.7);
    EXPECT_TRUE(p.rope.activeSelf());
    EXPECT_FALSE(p.bucket.activeSelf());
    GameObject* effect = s.w.engine().find("Spark(Clone)");
    ASSERT_TRUE(effect);
    // The effect takes its position from the object that appears, the rope, and its rotation from
    // the one that vanishes, the bucket.
    EXPECT_EQ(effect->transform().position(), glm::vec3(3, 0, 12));
    EXPECT_NEAR(glm::dot(effect->transform().rotation(), p.bucket.transform().rotation()), 1.f,
                1e-6f);
    s.after(2.2);  // the copy goes after its effect's duration
    EXPECT_FALSE(s.w.engine().find("Spark(Clone)"));

    s.before(3);
    EXPECT_FALSE(p.reported());
    EXPECT_TRUE(well);
    s.after(3);
    EXPECT_TRUE(p.reported());
    EXPECT_EQ(s.w.log().count("in TaskOK"), 1u);
    // With the report the checkpoint hands over to Next and is removed, and the player gets the
    // normal controls back.
    EXPECT_FALSE(well);
    EXPECT_TRUE(p.next.gameObject().activeSelf());
    EXPECT_TRUE(s.controlsShown());
}

TEST(ObjectiveTaskPickORPlace, AReportBeforeTheSwapEndsItAndAVehicleSetsNothingInMotion) {
    {
        SCOPED_TRACE("reported at 1 s");
        PickScene p;
        // The report at 1 s comes before the swap due at 1.7 s. It removes the checkpoint, and the
        // rest of the sequence goes with it.
        p.well.ObjectiveCompletionDelay = 1;
        p.s.pressIn(p.well);
        p.s.before(1);
        EXPECT_FALSE(p.reported());
        p.s.after(1);
        EXPECT_TRUE(p.reported());
        // Well past 1.7 s, so a swap that had survived the removal would have happened by now.
        p.s.at(3);
        EXPECT_FALSE(p.rope.activeSelf());
        EXPECT_TRUE(p.bucket.activeSelf());
        // The inactive Spark template is not found by this search, so an empty result means that
        // no copy was made.
        EXPECT_TRUE(p.s.w.engine().findObjectsOfType<engine::ParticleSystem>().empty());
    }
    {
        SCOPED_TRACE("a vehicle checkpoint");
        PickScene p;
        p.well.trigger = outrider::Trigger::Vehicle;
        p.well.ObjectiveCompletionDelay = 1;
        p.s.play();
        p.s.enter(p.well, *p.s.carBody);
        p.s.press();
        p.s.w.advance(4);
        EXPECT_FALSE(p.reported());
        // On foot the sequence logs the name of the object it handles, "Player"; for the car no
        // such line appears.
        EXPECT_FALSE(p.s.w.logged("Car"));
        EXPECT_EQ(p.s.carBody->transform().position(), glm::vec3(0, 0, 10));  // the press did
        EXPECT_FALSE(p.rope.activeSelf());
        EXPECT_TRUE(p.well.gameObject().activeInHierarchy());
        // The marker is gone and the player's vehicle was placed, both by the press, but without a
        // report the chain does not move on to Next.
        EXPECT_EQ(p.well.transform().childCount(), 0u);
        EXPECT_FALSE(p.next.gameObject().activeSelf());
    }
}

TEST(ObjectiveTaskVariants, NoneOnlyAnimationAndCallAFunctionReportAfterTheirDelay) {
    // The two failing setups are there to show that a missing animator or receiver is logged and
    // still does not hold back the report.
    enum class Setup { Plain, NoAnimator, NoReceiver };
    struct Case {
        const char* name;
        ObjectiveTaskType type;
        float delay;
        Setup setup;
    };
    const Case cases[] = {
        {"None, no delay", ObjectiveTaskType::None, 0, Setup::Plain},
        {"None", ObjectiveTaskType::None, 2, Setup::Plain},
        {"OnlyAnimation", ObjectiveTaskType::OnlyAnimation, 1, Setup::Plain},
        {"OnlyAnimation without an animator", ObjectiveTaskType::OnlyAnimation, 1,
         Setup::NoAnimator},
        {"CallAFunction", ObjectiveTaskType::CallAFunction, 1.5f, Setup::Plain},
        {"CallAFunction with nobody to call", ObjectiveTaskType::CallAFunction, 1.5f,
         Setup::NoReceiver},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The argument decides whether the world has a player animator; without one s.animator is
        // empty, and the checks below branch on that.
        CheckpointWorld s(c.setup != Setup::NoAnimator);
        GameObject& level = *s.g.levelObjects[0];
        auto& keeper = level.addComponent<Gatekeeper>();
        GameObject& route = s.chain("Route");
        CheckPointSystem& cp = s.checkpoint(route, "Shed", CheckPoint::ObjectiveTask, {4, 0, 9});
        cp.ObjectiveName = "ReachMill";
        cp.objectiveTaskType = c.type;
        cp.ObjectiveCompletionDelay = c.delay;
        cp.ActionAnimationName = "Sit";
        cp.PostionToCheckpoint = true;
        cp.RotationToCheckpoint = true;
        cp.transform().setEulerAngles({0, 180, 0});
        // Gatekeeper registers OpenGate and nothing called RingBell, so the second name reaches
        // nobody although the component is present.
        cp.funcionname = c.setup == Setup::NoReceiver ? "RingBell" : "OpenGate";
        s.checkpoint(route, "Yard", CheckPoint::Simple);
        s.pressIn(cp);

        if (c.type == ObjectiveTaskType::OnlyAnimation) {
            // Placed and turned at once, without the "rotated" line; the animation too.
            EXPECT_EQ(s.g.player->transform().position(), glm::vec3(4, 0, 9));
            // Unlike PickORPlace, this variant has no delayed second turn, which is where that
            // line would come from.
            EXPECT_FALSE(s.w.loggedPart("rotated"));
            if (s.animator) {
                EXPECT_EQ(s.animator->currentState(0), "Sit");
            } else {
                EXPECT_TRUE(s.w.logged("No player Animator"));
            }
        }
        if (c.type == ObjectiveTaskType::CallAFunction) {
            EXPECT_EQ(keeper.opened, c.setup == Setup::NoReceiver ? 0 : 1);
            EXPECT_EQ(s.w.loggedPart("RingBell has no receiver"), c.setup == Setup::NoReceiver);
        }
        EXPECT_EQ(s.g.levelManagers[0]->ObjectiveCompleted, 0);  // never within the press
        // With no delay, one frame before the moment would lie before the press, so that check is
        // left out.
        if (c.delay > 0) s.before(c.delay);
        EXPECT_EQ(s.g.levelManagers[0]->ObjectiveCompleted, 0);
        s.after(c.delay);
        EXPECT_EQ(s.g.levelManagers[0]->ObjectiveCompleted, 1);
        EXPECT_TRUE(s.w.engine().find("Yard"));
        // Yard follows Shed in the chain, so once the report is made Shed is removed, whichever
        // variant was run.
        EXPECT_FALSE(s.w.engine().find("Shed"));
    }
}

}  // namespace
