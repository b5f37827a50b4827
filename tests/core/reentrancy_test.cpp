// Hooks that change the world from inside the engine's own passes: removing, reparenting,
// activating, copying and loading from awake, onEnable, onDisable and onDestroy. Nothing may
// crash or leak, and every hook still comes in its order. Run under the sanitizers in CI.
#include <gtest/gtest.h>

#include "recorder.h"
#include "test_world.h"

namespace testworld {
namespace {

using engine::Behaviour;
using engine::GameObject;
using engine::Ref;

// Does something disruptive from one of its hooks.
struct Disruptor : Behaviour {
    enum class When { Awake, OnEnable, OnDisable, OnDestroy } when = When::Awake;
    std::function<void(Disruptor&)> act;
    bool done = false;
    void fire(When w) {
        if (w != when || done || !act) return;
        done = true;
        act(*this);
    }
    void awake() override { fire(When::Awake); }
    void onEnable() override { fire(When::OnEnable); }
    void onDisable() override { fire(When::OnDisable); }
    void onDestroy() override { fire(When::OnDestroy); }
};

struct Step : Behaviour {
    engine::Routine loop() {
        for (;;) co_await engine::nextFrame();
    }
};

TEST(Reentrancy, DisruptiveHooksNeverCrashAndTheWorldEndsTidy) {
    using When = Disruptor::When;
    struct Case {
        const char* what;
        When when;
        std::function<void(Disruptor&)> act;
    };
    const Case cases[] = {
        {"remove itself in awake", When::Awake,
         [](Disruptor& d) { d.engine().destroy(d.gameObject()); }},
        {"deactivate itself in onEnable", When::OnEnable,
         [](Disruptor& d) { d.gameObject().setActive(false); }},
        {"remove its parent in onEnable", When::OnEnable,
         [](Disruptor& d) { d.engine().destroy(d.transform().parent()->gameObject()); }},
        {"copy itself in awake", When::Awake,
         [](Disruptor& d) { d.engine().instantiate(d.gameObject()); }},
        {"reparent to the root in onDisable", When::OnDisable,
         [](Disruptor& d) { d.transform().setParent(nullptr); }},
        {"make a child in onDestroy", When::OnDestroy,
         [](Disruptor& d) { d.engine().createObject("late child", &d.transform()); }},
        {"remove a stranger in onDestroy", When::OnDestroy,
         [](Disruptor& d) {
             if (GameObject* o = d.engine().find("Stranger")) d.engine().destroy(*o);
         }},
        {"start a routine in onDestroy", When::OnDestroy,
         [](Disruptor& d) {
             if (auto* s = d.gameObject().getComponent<Step>()) s->startRoutine(s->loop());
         }},
        {"load a scene in onDisable", When::OnDisable,
         [](Disruptor& d) { d.engine().scenes().loadScene("Empty"); }},
        {"remove its own component in onEnable", When::OnEnable,
         [](Disruptor& d) { d.engine().destroy(d); }},
        {"disable itself in awake", When::Awake, [](Disruptor& d) { d.setEnabled(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t liveBefore = engine::objectdb::liveCount();
        {
            TestWorld w;
            w.engine().scenes().registerScene("Empty",
                                              [](engine::Engine& e) { e.createObject("Floor"); });
            w.make("Stranger");
            GameObject& parent = w.make("Parent");
            GameObject& child = w.make("Child", &parent);
            child.setActive(false);
            w.engine().beginWakeBatch();
            auto& d = child.addComponent<Disruptor>();
            d.when = c.when;
            d.act = c.act;
            auto& s = child.addComponent<Step>();
            w.engine().endWakeBatch();
            child.setActive(true);  // awake and onEnable
            if (child.activeInHierarchy()) s.startRoutine(s.loop());
            w.step(2);
            if (Ref<GameObject> p(w.engine().find("Parent")); p) p->setActive(false);  // onDisable
            w.step();
            for (GameObject* root : std::vector<GameObject*>(w.engine().sceneRoots()))
                w.engine().destroy(*root);
            w.step(2);  // onDestroy
            // Refusals are fine (a routine asked for on an inactive object is refused with a
            // line); a handle gone bad under the engine's own feet is not.
            EXPECT_FALSE(w.loggedPart("dead handle"));
            EXPECT_FALSE(w.loggedPart("unknown error"));
        }
        // Everything the world made went with it, the routines too.
        EXPECT_EQ(engine::objectdb::liveCount(), liveBefore);
    }
}

TEST(Reentrancy, RemovalFlushHandlesChainsOfRemovalsAskedForDuringIt) {
    Journal j;
    TestWorld w;
    std::vector<Ref<GameObject>> chain;
    for (int i = 0; i < 50; ++i) {
        GameObject& o = w.make("Link " + std::to_string(i));
        auto& d = o.addComponent<Disruptor>();
        d.when = Disruptor::When::OnDestroy;
        chain.emplace_back(o);
    }
    // Each link removes the next one from its onDestroy: all go in the same end of frame.
    for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
        Ref<GameObject> next = chain[i + 1];
        chain[i]->getComponent<Disruptor>()->act = [next](Disruptor& d) {
            if (next) d.engine().destroy(*next);
        };
    }
    w.engine().destroy(*chain.front());
    w.step();
    for (auto& link : chain) EXPECT_FALSE(link);
}

}  // namespace
}  // namespace testworld
