// The order in which behaviours hear their hooks, as objects are made, activated,
// deactivated, disabled and removed.
#include <gtest/gtest.h>

#include "recorder.h"
#include "test_world.h"

namespace testworld {
namespace {

using engine::GameObject;

TEST(Lifecycle, ObjectMadeActiveWakesEachBehaviourThenStartsBeforeFirstUpdate) {
    Journal j;  // outlives the world, which journals onDestroy as it goes
    TestWorld w;
    GameObject& o = w.make("Hero");
    w.engine().beginWakeBatch();
    recordOn(o, j, "a");
    recordOn(o, j, "b");
    w.engine().endWakeBatch();
    EXPECT_EQ(j, (Journal{"a:awake", "a:onEnable", "b:awake", "b:onEnable"}));
    j.clear();
    w.step();
    // The first fixed step of the frame comes before start; behaviours join the fixed pass
    // only once started.
    EXPECT_EQ(
        j, (Journal{"a:start", "b:start", "a:update", "b:update", "a:lateUpdate", "b:lateUpdate"}));
    j.clear();
    w.step();
    EXPECT_EQ(j, (Journal{"a:fixedUpdate", "b:fixedUpdate", "a:update", "b:update", "a:lateUpdate",
                          "b:lateUpdate"}));
}

TEST(Lifecycle, InactiveObjectNeverWakesUntilFirstActivated) {
    Journal j;  // outlives the world, which journals onDestroy as it goes
    TestWorld w;
    GameObject& parent = w.make("Level");
    parent.setActive(false);
    GameObject& child = w.make("Checkpoint", &parent);
    recordOn(child, j);
    w.step(3);
    EXPECT_TRUE(j.empty());
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());

    parent.setActive(true);
    EXPECT_EQ(j, (Journal{"awake", "onEnable"}));
    parent.setActive(false);
    parent.setActive(true);
    w.step();
    EXPECT_EQ(j, (Journal{"awake", "onEnable", "onDisable", "onEnable", "start", "update",
                          "lateUpdate"}));
}

TEST(Lifecycle, DisabledBehaviourWakesButStartsOnlyWhenEnabled) {
    Journal j;  // outlives the world, which journals onDestroy as it goes
    TestWorld w;
    GameObject& o = w.make("Door");
    o.setActive(false);
    Recorder& r = recordOn(o, j);
    r.setEnabled(false);
    o.setActive(true);
    w.step(2);
    EXPECT_EQ(j, (Journal{"awake"}));
    r.setEnabled(true);
    w.step();
    EXPECT_EQ(j, (Journal{"awake", "onEnable", "start", "update", "lateUpdate"}));
    r.setEnabled(false);
    w.step();
    r.setEnabled(true);
    EXPECT_EQ(j.back(), "onEnable");
    EXPECT_EQ(std::count(j.begin(), j.end(), "start"), 1);
}

TEST(Lifecycle, RemovalWaitsForTheEndOfTheFrameThenDisablesAndDestroysParentsFirst) {
    Journal j;  // outlives the world, which journals onDestroy as it goes
    TestWorld w;
    GameObject& parent = w.make("Crate");
    GameObject& child = w.make("Lid", &parent);
    recordOn(parent, j, "crate");
    recordOn(child, j, "lid");
    w.step();
    j.clear();

    engine::Ref<GameObject> ref(parent), childRef(child);
    struct Remover : engine::Behaviour {
        engine::Ref<GameObject> target;
        bool seenAfterRemove = false;
        void update() override {
            if (!target) return;
            target->engine().destroy(*target);
            seenAfterRemove = static_cast<bool>(target);  // still there until the frame ends
        }
    };
    auto& remover = w.make("Remover").addComponent<Remover>();
    remover.target = ref;
    w.engine().time().setFixedDeltaTime(100.0);  // no fixed steps in the journal
    w.step();
    EXPECT_TRUE(remover.seenAfterRemove);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRef);
    // The removal's own frame still ran its update and late update.
    EXPECT_EQ(j, (Journal{"crate:update", "lid:update", "crate:lateUpdate", "lid:lateUpdate",
                          "crate:onDisable", "lid:onDisable", "crate:onDestroy", "lid:onDestroy"}));
}

TEST(Lifecycle, ObjectThatNeverWokeIsRemovedWithoutHooks) {
    Journal j;  // outlives the world, which journals onDestroy as it goes
    TestWorld w;
    GameObject& o = w.make("Hidden");
    o.setActive(false);
    recordOn(o, j);
    w.engine().destroy(o);
    w.step();
    EXPECT_TRUE(j.empty());
    EXPECT_EQ(w.engine().objectCount(), 0u);
}

TEST(Lifecycle, RemovalAfterADelayCountsScaledTime) {
    TestWorld w;
    GameObject& o = w.make("Spark");
    engine::Ref<GameObject> ref(o);
    w.engine().time().setTimeScale(0.5f);
    w.engine().destroy(o, 1.0f);  // 1 scaled second: 2 real seconds at half speed
    w.advance(1.9);
    EXPECT_TRUE(ref);
    w.advance(0.2);
    EXPECT_FALSE(ref);
}

TEST(Lifecycle, HookThatThrowsIsLoggedAndTheFrameGoesOn) {
    Journal j;
    TestWorld w;
    struct UsesDeadHandle : engine::Behaviour {
        engine::Ref<GameObject> gone;
        void update() override { gone->setActive(false); }
    };
    GameObject& victim = w.make("Victim");
    auto& bad = w.make("Bad").addComponent<UsesDeadHandle>();
    bad.gone = victim;
    recordOn(w.make("Good"), j);
    w.engine().destroy(victim);
    w.step();  // removes the victim
    w.step();  // the dead handle is used
    EXPECT_TRUE(w.loggedPart("error in UsesDeadHandle.update on 'Bad': a dead handle was used"));
    EXPECT_EQ(std::count(j.begin(), j.end(), "update"), 2);
}

TEST(Lifecycle, BehaviourAddedDuringUpdateStartsNextFrame) {
    Journal j;  // outlives the world, which journals onDestroy as it goes
    TestWorld w;
    struct Spawner : engine::Behaviour {
        Journal* journal = nullptr;
        bool done = false;
        void update() override {
            if (done) return;
            done = true;
            recordOn(gameObject(), *journal, "new");
        }
    };
    auto& s = w.make("Spawner").addComponent<Spawner>();
    s.journal = &j;
    w.step();
    EXPECT_EQ(j, (Journal{"new:awake", "new:onEnable"}));
    w.step();
    EXPECT_EQ(j,
              (Journal{"new:awake", "new:onEnable", "new:start", "new:update", "new:lateUpdate"}));
}

}  // namespace
}  // namespace testworld
