// The Animator's states over frames: plays, cross-fades, layers, controller swaps, a disabled
// animator, parameters and the error lines for what does not exist.
#include "platform/anim/animator.h"

#include <gtest/gtest.h>

#include <functional>

#include "anim_world.h"

namespace {

using animtest::AnimWorld;
using engine::Animator;

// The first four fields describe layer 0 and the last two layer 1. Their defaults are the resting
// Upper layer, so only rows that touch it need to name them.
struct Expected {
    std::string current;
    std::string next;  // "" when not fading
    float progress;
    float time;
    std::string upper = "Empty";
    std::string upperNext = "";
};

// Each row gets a new world with one animator on the hero controller, runs its script, and is then
// compared on both layers.
TEST(Animator, StatesAfterPlaysAndFades) {
    const struct {
        const char* label;
        std::function<void(Animator&, AnimWorld&)> script;
        Expected expected;
    } cases[] = {
        {"starts in the default states",
         [](Animator&, AnimWorld& w) { w.run(0.5); },
         {"Idle", "", 0, 0.5f}},
        {"play switches at once",
         [](Animator& a, AnimWorld&) { a.play("Walk"); },
         {"Walk", "", 0, 0}},
        {"time counts in the played state",
         [](Animator& a, AnimWorld& w) {
             a.play("Walk");
             w.run(0.5);
         },
         {"Walk", "", 0, 0.5f}},
        {"playing the current state restarts it",
         [](Animator& a, AnimWorld& w) {
             // Idle has run for 0.5 s, and the play sets it back to 0 although the state stays the
             // same.
             w.run(0.5);
             a.play("Idle");
         },
         {"Idle", "", 0, 0}},
        {"a fade of 0.25 s, 0.1 s in",
         [](Animator& a, AnimWorld& w) {
             // 0.1 of 0.25 s gives a progress of 0.4. Idle remains the current state until the
             // fade is over; Walk is only the next one.
             a.crossFadeInFixedTime("Walk", 0.25f);
             w.run(0.1);
         },
         {"Idle", "Walk", 0.4f, 0.1f}},
        {"a fade of 0.25 s, 0.3 s in: over, with the time since it began",
         [](Animator& a, AnimWorld& w) {
             // Walk becomes current with 0.3 s on its clock, not the 0.05 s since the fade ended.
             a.crossFadeInFixedTime("Walk", 0.25f);
             w.run(0.3);
         },
         {"Walk", "", 0, 0.3f}},
        {"a new fade replaces one mid-way",
         [](Animator& a, AnimWorld& w) {
             a.crossFadeInFixedTime("Walk", 0.25f);
             w.run(0.1);
             // The unfinished Walk is dropped and Idle is still the state being left. Progress is
             // 0.1 of 0.5 s, or 0.2, and the time is the 0.2 s Idle has run, not the 0.1 s of Run.
             a.crossFadeInFixedTime("Run", 0.5f);
             w.run(0.1);
         },
         {"Idle", "Run", 0.2f, 0.2f}},
        {"asking for the same fade every frame lets it finish",
         [](Animator& a, AnimWorld& w) {
             // 18 frames are 0.3 s, while the fade needs 15. If each request began the fade anew
             // it would never end; once Walk is current, the last requests must leave it alone
             // too.
             for (int i = 0; i < 18; ++i) {
                 a.crossFadeInFixedTime("Walk", 0.25f);
                 w.run(animtest::kFrame);
             }
         },
         {"Walk", "", 0, 0.3f}},
        {"a fade to the state it is in changes nothing",
         [](Animator& a, AnimWorld& w) {
             w.run(0.2);
             // Unlike play, a fade to the current state does not restart it, so Idle keeps its 0.2
             // s.
             a.crossFadeInFixedTime("Idle", 0.25f);
         },
         {"Idle", "", 0, 0.2f}},
        {"a fade of 0 s is a play",
         [](Animator& a, AnimWorld& w) {
             a.crossFadeInFixedTime("Run", 0.25f);
             w.run(0.1);
             // Also cancels the fade to Run that was under way, and Walk starts at 0.
             a.crossFadeInFixedTime("Walk", 0);
         },
         {"Walk", "", 0, 0}},
        {"a fade on layer 1 leaves layer 0 alone",
         [](Animator& a, AnimWorld& w) {
             a.play("Walk");
             a.crossFadeInFixedTime("Wave", 0.2f, 1);
             w.run(0.1);
         },
         {"Walk", "", 0, 0.1f, "Empty", "Wave"}},
        {"speed scales time and fades",
         [](Animator& a, AnimWorld& w) {
             // At speed 2, 0.1 s counts as 0.2 s, so the 0.25 s fade is at 0.2 / 0.25 = 0.8.
             a.speed = 2;
             a.crossFadeInFixedTime("Walk", 0.25f);
             w.run(0.1);
         },
         {"Idle", "Walk", 0.8f, 0.2f}},
        {"game time, not wall time",
         [](Animator& a, AnimWorld& w) {
             // The run covers 0.4 s of unscaled time, which at half scale is 0.2 s for the
             // animator.
             w.engine.time().setTimeScale(0.5);
             a.play("Walk");
             w.run(0.4);
         },
         {"Walk", "", 0, 0.2f}},
        {"a controller swap resets layers",
         [](Animator& a, AnimWorld& w) {
             a.play("Run");
             a.crossFadeInFixedTime("Wave", 0.5f, 1);
             w.run(0.1);
             // The new controller equals the old one, and the swap still drops Run, the Wave fade
             // and the time counted so far.
             a.setController(animtest::heroController());
         },
         {"Idle", "", 0, 0}},
        {"a disabled animator is frozen mid-fade",
         [](Animator& a, AnimWorld& w) {
             // Progress and time stay at the values reached in the 0.1 s before disabling.
             a.crossFadeInFixedTime("Walk", 0.25f);
             w.run(0.1);
             a.setEnabled(false);
             w.run(0.5);
         },
         {"Idle", "Walk", 0.4f, 0.1f}},
        {"a disabled animator still takes requests",
         [](Animator& a, AnimWorld& w) {
             // Requests are handled in the call, not in the update: Run is current and the Wave
             // fade has begun, but no time passes for either.
             a.setEnabled(false);
             a.play("Run");
             a.crossFadeInFixedTime("Wave", 0.2f, 1);
             w.run(0.5);
         },
         {"Run", "", 0, 0, "Empty", "Wave"}},
        {"an inactive object is frozen too",
         [](Animator& a, AnimWorld& w) {
             // Switching the object back on must not reset the layers: Walk is still current at
             // the 0.1 s it had reached.
             a.play("Walk");
             w.run(0.1);
             a.gameObject().setActive(false);
             w.run(0.5);
             a.gameObject().setActive(true);
         },
         {"Walk", "", 0, 0.1f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        AnimWorld w;
        auto& a = w.engine.createObject("Hero").addComponent<Animator>();
        a.setController(animtest::heroController());
        c.script(a, w);
        const Expected& e = c.expected;
        EXPECT_EQ(a.currentState(), e.current);
        EXPECT_EQ(a.nextState(), e.next);
        // isInTransition and nextState must agree: a fade is under way exactly when there is a
        // next state.
        EXPECT_EQ(a.isInTransition(), !e.next.empty());
        EXPECT_NEAR(a.transitionProgress(), e.progress, 1e-4);
        EXPECT_NEAR(a.stateTime(), e.time, 1e-4);
        EXPECT_EQ(a.currentState(1), e.upper);
        EXPECT_EQ(a.nextState(1), e.upperNext);
        EXPECT_EQ(w.errorLines(), 0u);
    }
}

// Plays from another behaviour's update, before or after the animator's own.
struct Player final : engine::Behaviour {
    engine::Ref<Animator> animator;
    void update() override {
        // Requests the state once, on the first frame. The reference is used without a check, so
        // `animator` must be set before any frame runs.
        if (engine().time().frameCount() == 1) animator->play("Walk");
    }
};

// A state entered part-way through a frame must get the same time whether the animator has already
// updated in that frame or has yet to.
TEST(Animator, AStateEnteredDuringAFrameCountsFromTheNextWhicheverRunsFirst) {
    for (const bool playerFirst : {true, false}) {
        SCOPED_TRACE(playerFirst ? "player first" : "animator first");
        AnimWorld w;
        auto& o = w.engine.createObject("Hero");
        // The two passes differ only in whether Player is added before or after the Animator.
        Player* p = playerFirst ? &o.addComponent<Player>() : nullptr;
        auto& a = o.addComponent<Animator>();
        if (!p) p = &o.addComponent<Player>();
        a.setController(animtest::heroController());
        p->animator = a;
        w.run(animtest::kFrame);
        EXPECT_EQ(a.currentState(), "Walk");
        // Counting the entering frame would give 1/60 s here in the pass where the animator
        // updates after the player.
        EXPECT_FLOAT_EQ(a.stateTime(), 0);
        w.run(animtest::kFrame);
        EXPECT_NEAR(a.stateTime(), animtest::kFrame, 1e-6);
    }
}

TEST(Animator, ParametersByName) {
    AnimWorld w;
    auto& a = w.engine.createObject("Hero").addComponent<Animator>();
    a.setController(animtest::heroController());
    // Before any write, reads give the defaults set in the controller.
    EXPECT_FLOAT_EQ(a.getFloat("x"), 0);
    EXPECT_FLOAT_EQ(a.getFloat("y"), 0.5f);
    a.setFloat("x", 3);
    a.setFloat("y", -1);
    EXPECT_FLOAT_EQ(a.getFloat("x"), 3);
    EXPECT_FLOAT_EQ(a.getFloat("y"), -1);
    EXPECT_EQ(w.errorLines(), 0u);

    // An unknown name: one line per name, however often it is used; reads give 0.
    for (int i = 0; i < 3; ++i) a.setFloat("Spd", 1);
    EXPECT_FLOAT_EQ(a.getFloat("Spd"), 0);
    EXPECT_FLOAT_EQ(a.getFloat("z"), 0);
    // Three writes leave a single line.
    EXPECT_EQ(w.engine.log().count(
                  "error in Animator.setFloat on 'Hero': no parameter 'Spd' in 'test/hero'"),
              1u);
    EXPECT_TRUE(w.engine.log().contains(
        "error in Animator.getFloat on 'Hero': no parameter 'z' in 'test/hero'"));
    // One line for Spd and one for z. Reading Spd after the failed writes added nothing, so the
    // once-per-name rule is shared by reads and writes.
    EXPECT_EQ(w.errorLines(), 2u);

    // Setting a controller puts the parameters back to its defaults, so the 3 and -1 written above
    // are gone.
    a.setController(animtest::heroController());
    EXPECT_FLOAT_EQ(a.getFloat("x"), 0);
    EXPECT_FLOAT_EQ(a.getFloat("y"), 0.5f);
}

// Each row makes one bad request during a fade and expects exactly one line, with the layers left
// as they were.
TEST(Animator, WhatDoesNotExistIsOneErrorLineAndChangesNothing) {
    const struct {
        const char* label;
        bool withController;
        std::function<void(Animator&)> request;
        const char* line;
    } cases[] = {
        {"unknown state", true, [](Animator& a) { a.play("Jump"); },
         "error in Animator.play on 'Hero': no state 'Jump' on layer 0 ('Base') of 'test/hero'"},
        {"a state of another layer", true,
         [](Animator& a) { a.crossFadeInFixedTime("Wave", 0.2f, 0); },
         "error in Animator.crossFadeInFixedTime on 'Hero': no state 'Wave' on layer 0 ('Base') "
         "of 'test/hero'"},
        {"layer out of range", true, [](Animator& a) { a.play("Idle", 2); },
         "error in Animator.play on 'Hero': no layer 2 for state 'Idle': 'test/hero' has 2 "
         "layers"},
        {"negative layer", true, [](Animator& a) { a.crossFadeInFixedTime("Idle", 0.2f, -1); },
         "error in Animator.crossFadeInFixedTime on 'Hero': no layer -1 for state 'Idle': "
         "'test/hero' has 2 layers"},
        {"no controller", false, [](Animator& a) { a.play("Idle"); },
         "error in Animator.play on 'Hero': no layer 0 for state 'Idle': the animator has no "
         "controller"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        AnimWorld w;
        auto& a = w.engine.createObject("Hero").addComponent<Animator>();
        if (c.withController) a.setController(animtest::heroController());
        // Gives the bad request a fade that it could disturb. Without a controller this call logs
        // an error of its own, so the log is cleared before the request under test.
        a.crossFadeInFixedTime("Walk", 0.25f);
        w.engine.log().clear();
        c.request(a);
        EXPECT_EQ(w.errorLines(), 1u);
        EXPECT_TRUE(w.engine.log().contains(c.line)) << w.engine.log().lines().at(0).text;
        // With a controller the fade from Idle to Walk goes on untouched; without one there are no
        // layers, and both names are empty.
        EXPECT_EQ(a.currentState(), c.withController ? "Idle" : "");
        EXPECT_EQ(a.nextState(), c.withController ? "Walk" : "");
    }
}

// Requests for a missing layer log an error, but queries just return an empty name, false or 0, so
// they can be used to probe.
TEST(Animator, QueriesOnMissingLayersAreQuiet) {
    AnimWorld w;
    auto& a = w.engine.createObject("Hero").addComponent<Animator>();
    EXPECT_EQ(a.layerCount(), 0);
    a.setController(animtest::heroController());
    EXPECT_EQ(a.layerCount(), 2);
    EXPECT_EQ(a.layerIndex("Upper"), 1);
    EXPECT_EQ(a.layerIndex("Legs"), -1);
    // One below the range, the first index past the two layers, and one far outside.
    for (const int layer : {-1, 2, 99}) {
        EXPECT_EQ(a.currentState(layer), "");
        EXPECT_EQ(a.nextState(layer), "");
        EXPECT_FALSE(a.isInTransition(layer));
        EXPECT_EQ(a.transitionProgress(layer), 0);
        EXPECT_EQ(a.stateTime(layer), 0);
    }
    EXPECT_EQ(w.errorLines(), 0u);
}

TEST(Animator, AControllerHandedOverAsAFieldIsTakenUp) {
    // Scene files and instantiate fill the field itself; the layers follow it.
    AnimWorld w;
    auto& o = w.engine.createObject("Hero");
    auto& a = o.addComponent<Animator>();
    a.controller = animtest::heroController();
    // The read already sees the new layers, with neither setController nor a frame in between. The
    // controller leaves Upper's default empty, so its first state, Empty, is used.
    EXPECT_EQ(a.currentState(1), "Empty");
    a.play("Run");
    w.run(0.2);
    // Copied while the original is in Run at 0.2 s: the controller goes along, the running state
    // does not, and the original is not disturbed.
    auto& copy = *w.engine.instantiate(o).getComponent<Animator>();
    EXPECT_EQ(copy.controller, a.controller);
    EXPECT_EQ(copy.currentState(), "Idle");  // a copy starts afresh
    EXPECT_EQ(a.currentState(), "Run");
    EXPECT_NEAR(a.stateTime(), 0.2f, 1e-4);

    // On an object that has not woken yet, a request made after the field is filled stands.
    auto& sleeper = w.engine.createObject("Sleeper");
    // Switched off before the component is added, so the animator has not woken when the field is
    // filled and the play is requested.
    sleeper.setActive(false);
    auto& b = sleeper.addComponent<Animator>();
    b.controller = animtest::heroController();
    b.play("Walk");
    sleeper.setActive(true);
    // Waking must not set the layers up again, or Walk would fall back to Idle.
    EXPECT_EQ(b.currentState(), "Walk");
}

}  // namespace
