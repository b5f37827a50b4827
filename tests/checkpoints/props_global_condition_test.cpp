// GlobalConditionC: the check at start and per frame against the engine's event variables,
// each action with and without a target, messages reaching the spawned copy, removal of the
// watcher, and the settled cases (eventId out of range, Spawn without a template). Each test
// world is an engine of its own, so each starts with every event variable at 0.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "checkpoints/global_condition.h"
#include "game/game_types.h"
#include "test_world.h"

namespace {

using engine::GameObject;
using outrider::EvAction;
using outrider::GlobalConditionC;
using testworld::TestWorld;

// Counts the messages "Woken" that reach its object.
class WakeProbe : public engine::Behaviour {
public:
    int woken = 0;
    void Woken() { ++woken; }
    static void describe(engine::TypeInfo<WakeProbe>& t) {
        t.name("WakeProbe").method("Woken", &WakeProbe::Woken);
    }
};

class GlobalConditionTest : public ::testing::Test {
protected:
    void SetUp() override {
        outrider::registerGameTypes();

        GameObject& t = w.make("Crate");
        t.transform().setPosition({0, -50, 0});
        probe = t.addComponent<WakeProbe>();
        target = t;
    }
    std::array<int, GlobalConditionC::kEventCount>& eventVar() {
        return w.engine().record<outrider::GlobalConditions>().eventVar;
    }

    // A watcher at a pose of its own, set up by `configure` before it starts.
    template <class F>
    GlobalConditionC& watcher(F&& configure) {
        GameObject& o = w.make("Watcher");
        o.transform().setPosition({4, 0, 7});
        o.transform().setEulerAngles({0, 90, 0});
        auto& c = o.addComponent<GlobalConditionC>();
        c.targetObject = *target;
        configure(c);
        watcherObject = o;
        return c;
    }
    std::vector<GameObject*> copies() {
        std::vector<GameObject*> out;
        for (GameObject* root : w.engine().sceneRoots())
            if (root->name() == "Crate(Clone)") out.push_back(root);
        return out;
    }

    TestWorld w;
    engine::Ref<GameObject> target, watcherObject;
    engine::Ref<WakeProbe> probe;
};

TEST_F(GlobalConditionTest, DefaultsSpawnOneCopyAtItsPoseAndRemoveIt) {
    eventVar()[1] = 1;
    watcher([](GlobalConditionC&) {});
    w.step();
    ASSERT_EQ(copies().size(), 1u);
    const engine::Transform& copy = copies()[0]->transform();
    EXPECT_NEAR(glm::distance(copy.position(), glm::vec3(4, 0, 7)), 0.f, 1e-5f);
    EXPECT_NEAR(copy.eulerAngles().y, 90.f, 1e-3f);
    EXPECT_FALSE(watcherObject);
    w.step(3);
    EXPECT_EQ(copies().size(), 1u);
    EXPECT_TRUE(target);  // the template itself is untouched
}

TEST_F(GlobalConditionTest, ConditionNotMetStaysAndDoesNothing) {
    eventVar()[1] = 0;
    watcher([](GlobalConditionC&) {});
    w.step(3);
    EXPECT_TRUE(copies().empty());
    EXPECT_TRUE(watcherObject);
    // Without keepUpdate a later raise is not seen.
    eventVar()[1] = 5;
    w.step(3);
    EXPECT_TRUE(copies().empty());
}

TEST_F(GlobalConditionTest, KeepUpdateWithoutRemovalSpawnsOnePerFrameWhileItHolds) {
    watcher([](GlobalConditionC& c) {
        c.eventId = 7;
        c.conditionValue = 3;
        c.keepUpdate = true;
        c.destroyWhenPass = false;
        c.checkFromStart = false;
    });
    w.step(2);
    EXPECT_TRUE(copies().empty());
    eventVar()[7] = 3;
    w.step(4);
    EXPECT_EQ(copies().size(), 4u);
    eventVar()[7] = 2;
    w.step(3);
    EXPECT_EQ(copies().size(), 4u);
    EXPECT_TRUE(watcherObject);
}

// With the check at start and per frame, start and the first update fall in the same frame;
// a watcher that removes itself acts only once.
TEST_F(GlobalConditionTest, KeepUpdateWithRemovalActsOnce) {
    eventVar()[1] = 1;
    watcher([](GlobalConditionC& c) { c.keepUpdate = true; });
    w.step(3);
    EXPECT_EQ(copies().size(), 1u);
    EXPECT_FALSE(watcherObject);
}

TEST_F(GlobalConditionTest, SpawnedCopyGetsTheMessageAndTheTemplateDoesNot) {
    eventVar()[1] = 2;
    watcher([](GlobalConditionC& c) { c.sendMsgTo = "Woken"; });
    w.step();
    ASSERT_EQ(copies().size(), 1u);
    EXPECT_EQ(copies()[0]->getComponent<WakeProbe>()->woken, 1);
    EXPECT_EQ(probe->woken, 0);
}

// What each action does to its target, with and without one; the watcher removes itself in
// every case with the default destroyWhenPass, and a message nobody takes is no error.
TEST_F(GlobalConditionTest, ActionsOnTheTarget) {
    struct Case {
        EvAction action;
        bool withTarget;
        std::string message;
        bool startActive;  // the target's state before the check
        bool activeAfter;
        bool targetThere;
        int messages;
    };
    const Case cases[] = {
        {EvAction::Enable, true, "", false, true, true, 0},
        {EvAction::Enable, true, "Woken", false, true, true, 1},
        {EvAction::Enable, false, "Woken", false, false, true, 0},
        {EvAction::Delete, true, "Woken", true, true, false, 0},
        {EvAction::Delete, false, "", true, true, true, 0},
        {EvAction::Disable, true, "Woken", true, false, true, 0},
        {EvAction::Disable, false, "", true, true, true, 0},
        {EvAction::None, true, "Woken", true, true, true, 1},
        {EvAction::None, true, "", true, true, true, 0},
        {EvAction::None, true, "NobodyListens", true, true, true, 0},
        {EvAction::None, false, "Woken", true, true, true, 0},
        {EvAction::Spawn, false, "Woken", true, true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.action)) + " target " +
                     (c.withTarget ? "set" : "unset") + " message '" + c.message + "'");
        GameObject& t = w.make("Gate");
        engine::Ref<WakeProbe> gateProbe = t.addComponent<WakeProbe>();
        engine::Ref<GameObject> gate = t;
        t.setActive(c.startActive);
        eventVar()[1] = 1;
        watcher([&](GlobalConditionC& g) {
            g.eventAction = c.action;
            g.sendMsgTo = c.message;
            g.targetObject = c.withTarget ? engine::Ref<GameObject>(t) : nullptr;
        });
        w.step();

        EXPECT_FALSE(watcherObject);
        EXPECT_EQ(static_cast<bool>(gate), c.targetThere);
        if (gate) {
            EXPECT_EQ(gate->activeSelf(), c.activeAfter);
            EXPECT_EQ(gateProbe->woken, c.messages);
            w.engine().destroy(*gate);
        }
        EXPECT_TRUE(copies().empty());
        EXPECT_EQ(w.errorCount(), 0u);
        w.step();
    }
}

TEST_F(GlobalConditionTest, EventIdOutsideTheTableNeverHolds) {
    for (int id : {-1, 20, 1000}) {
        SCOPED_TRACE(id);
        w.log().clear();
        eventVar().fill(100);
        watcher([&](GlobalConditionC& c) {
            c.eventId = id;
            c.conditionValue = 0;
            c.keepUpdate = true;
        });
        w.step(3);
        EXPECT_TRUE(copies().empty());
        EXPECT_TRUE(watcherObject);
        EXPECT_EQ(w.log().count("GlobalConditionC on 'Watcher': eventId " + std::to_string(id) +
                                " is outside 0 to 19"),
                  1u);
        w.engine().destroy(*watcherObject);
        w.step();
    }
}

TEST_F(GlobalConditionTest, ThresholdIsAtLeast) {
    struct Case {
        int value, threshold;
        bool acts;
    };
    for (const Case c : {Case{4, 5, false}, Case{5, 5, true}, Case{6, 5, true}, Case{-3, -2, false},
                         Case{0, 0, true}}) {
        SCOPED_TRACE(std::to_string(c.value) + " vs " + std::to_string(c.threshold));
        eventVar()[19] = c.value;
        watcher([&](GlobalConditionC& g) {
            g.eventId = 19;
            g.conditionValue = c.threshold;
            g.eventAction = EvAction::None;
        });
        w.step();
        EXPECT_EQ(!watcherObject, c.acts);
        if (watcherObject) w.engine().destroy(*watcherObject);
        w.step();
    }
}

// A raiser called by name (as a checkpoint's CallAFunction, an event sequence's Call step or a
// button calls it) sets its variable, and the watch on it acts in the next frame's check; a
// raiser of no variable says so once and leaves the table alone.
TEST_F(GlobalConditionTest, ARaiserCalledByNameSetsItsEventAndTheWatchActs) {
    GameObject& level = w.make("Level 4");
    auto& beacon = level.addComponent<outrider::GlobalEventRaiser>();
    beacon.eventId = 2;
    beacon.value = 3;
    watcher([](GlobalConditionC& c) {
        c.eventId = 2;
        c.conditionValue = 3;
        c.eventAction = EvAction::Disable;
        c.keepUpdate = true;
    });
    w.step(2);
    EXPECT_TRUE(target->activeSelf());
    w.engine().sendMessage(level, "Raise");
    EXPECT_EQ(eventVar()[2], 3);
    w.step();
    EXPECT_FALSE(target->activeSelf());
    EXPECT_FALSE(watcherObject);

    for (int id : {-1, 20}) {
        SCOPED_TRACE(id);
        const auto before = eventVar();
        beacon.eventId = id;
        w.engine().sendMessage(level, "Raise");
        w.engine().sendMessage(level, "Raise");
        EXPECT_EQ(eventVar(), before);
    }
    EXPECT_EQ(w.log().count("GlobalEventRaiser on 'Level 4': eventId -1 is outside 0 to 19"), 1u);
}

// Two games in one process: an event raised in one is not seen by a watch in the other.
TEST_F(GlobalConditionTest, AnEventRaisedInAnotherEngineDoesNotHoldHere) {
    TestWorld other;
    auto& beacon = other.make("Beacon").addComponent<outrider::GlobalEventRaiser>();
    beacon.eventId = 1;
    beacon.value = 1;
    other.engine().sendMessage(beacon.gameObject(), "Raise");
    watcher([](GlobalConditionC& c) { c.keepUpdate = true; });
    w.step(2);
    EXPECT_TRUE(copies().empty());
    EXPECT_TRUE(watcherObject);
    EXPECT_EQ(eventVar()[1], 0);
}

}  // namespace
