// The legacy Animation component: states by clip name, their time and speed, fades, stops at
// the end of clips that do not loop, and upper-body states mixed over the rest.
#include "platform/anim/animation.h"

#include <gtest/gtest.h>

#include <functional>

#include "anim_world.h"

namespace {

using animtest::AnimWorld;
using engine::Animation;
using engine::AnimationClip;

// idle (default, 2 s, loops), walk (1 s, loops), wave (1.5 s, once).
Animation& makeAnimation(AnimWorld& w, engine::GameObject* on = nullptr) {
    // Pass `on` to put the component on an object that already has children, as the skeleton test
    // does. The name Rider appears in the expected error lines, so renaming it breaks those.
    auto& o = on ? *on : w.engine.createObject("Rider");
    o.setActive(false);  // so the clips are there when it first becomes live
    auto& a = o.addComponent<Animation>();
    a.clips = {{"idle", 2, true}, {"walk", 1, true}, {"wave", 1.5f, false}};
    // The default clip starts by itself once the object becomes active, so scripts begin with idle
    // playing at full weight.
    a.clip = a.clips[0];
    o.setActive(true);
    return a;
}

// What one state should look like after a script: whether it plays, its position in seconds, and
// its share of the mix from 0 to 1.
struct Seen {
    bool playing;
    float time;
    float weight;
};

// Each row runs its script in a new world and then checks all three states, so a state that the
// script should have left alone or stopped is checked as well.
TEST(Animation, StatesByClipName) {
    const struct {
        const char* label;
        std::function<void(Animation&, AnimWorld&)> script;
        Seen idle, walk, wave;
    } cases[] = {
        {"the default clip plays automatically",
         [](Animation&, AnimWorld& w) { w.run(0.5); },
         {true, 0.5f, 1},
         {false, 0, 0},
         {false, 0, 0}},
        {"playing a clip stops the others; time by speed, looped",
         [](Animation& a, AnimWorld& w) {
             // 0.75 s at speed 2 is 1.5 s of clip time, which wraps in the 1 s clip to 0.5.
             a.state("walk")->speed = 2;
             EXPECT_TRUE(a.play("walk"));
             w.run(0.75);
         },
         {false, 0, 0},
         {true, 0.5f, 1},
         {false, 0, 0}},
        {"playing a clip that plays goes on from where it is",
         [](Animation& a, AnimWorld& w) {
             // 0.5 s before the second play and 0.25 s after it make 0.75; a restart would give
             // 0.25.
             w.run(0.5);
             a.play("idle");
             w.run(0.25);
         },
         {true, 0.75f, 1},
         {false, 0, 0},
         {false, 0, 0}},
        {"a clip that does not loop stops at its length",
         [](Animation& a, AnimWorld& w) {
             // The 2 s run goes past the 1.5 s length. Time is held at 1.5 while the weight drops
             // to 0, and idle does not come back by itself.
             a.play("wave");
             w.run(2);
         },
         {false, 0, 0},
         {false, 0, 0},
         {false, 1.5f, 0}},
        {"and plays again from the start",
         [](Animation& a, AnimWorld& w) {
             // The first run leaves time at 1.5. The second play has to begin again at 0, or the
             // state would stop at once.
             a.play("wave");
             w.run(2);
             a.play("wave");
             w.run(0.5);
         },
         {false, 0, 0},
         {false, 0, 0},
         {true, 0.5f, 1}},
        {"backwards, it stops at 0",
         [](Animation& a, AnimWorld& w) {
             // From 0.5 s at speed -1 the state reaches 0 half-way through the run and stops there
             // instead of going negative.
             a.state("wave")->speed = -1;
             a.play("wave");
             a.state("wave")->time = 0.5f;
             w.run(1);
         },
         {false, 0, 0},
         {false, 0, 0},
         {false, 0, 0}},
        {"a cross-fade, half-way",
         [](Animation& a, AnimWorld& w) {
             // Both clips advance during the fade: idle reaches 0.5 + 0.25 = 0.75 and walk 0.25.
             // After 0.25 of 0.5 s each weight is 0.5, so together they still make 1.
             w.run(0.5);
             a.crossFade("walk", 0.5f);
             w.run(0.25);
         },
         {true, 0.75f, 0.5f},
         {true, 0.25f, 0.5f},
         {false, 0, 0}},
        {"a cross-fade, over: the faded-out clip stopped",
         [](Animation& a, AnimWorld& w) {
             // 0.6 s outlasts the 0.5 s fade, so idle is stopped and its time is back at 0, while
             // walk has counted since the fade began.
             a.crossFade("walk", 0.5f);
             w.run(0.6);
         },
         {false, 0, 0},
         {true, 0.6f, 1},
         {false, 0, 0}},
        {"a cross-fade of 0 s is a play",
         [](Animation& a, AnimWorld& w) {
             a.crossFade("walk", 0);
             w.run(0.25);
         },
         {false, 0, 0},
         {true, 0.25f, 1},
         {false, 0, 0}},
        {"stop one; stop all",
         [](Animation& a, AnimWorld& w) {
             // On a mixing set of its own, so idle goes on beside it.
             a.state("walk")->addMixingTransform(a.transform());
             a.play("walk");
             w.run(0.25);
             // A named stop ends that state only; the call without a name then ends whatever is
             // left.
             a.stop("idle");
             EXPECT_TRUE(a.isPlaying("walk"));
             a.stop();
         },
         {false, 0, 0},
         {false, 0, 0},
         {false, 0, 0}},
        {"a disabled component stands still",
         [](Animation& a, AnimWorld& w) {
             // Only the 0.25 s before disabling counts: the fade stays half done, and both states
             // still report that they are playing.
             a.crossFade("walk", 0.5f);
             w.run(0.25);
             a.setEnabled(false);
             w.run(1);
         },
         {true, 0.25f, 0.5f},
         {true, 0.25f, 0.5f},
         {false, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        AnimWorld w;
        Animation& a = makeAnimation(w);
        c.script(a, w);
        // The first pair fixes the element type of the list, which lets the other two be plain
        // braces.
        for (const auto& [name, seen] :
             {std::pair{"idle", c.idle}, {"walk", c.walk}, {"wave", c.wave}}) {
            SCOPED_TRACE(name);
            const engine::AnimationState* s = a.state(name);
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(a.isPlaying(name), seen.playing);
            // Times and weights are built up from 1/60 s steps, so they are compared with a small
            // tolerance.
            EXPECT_NEAR(s->time, seen.time, 1e-4);
            EXPECT_NEAR(s->weight, seen.weight, 1e-4);
        }
        EXPECT_EQ(w.errorLines(), 0u);
    }
}

// Replaces the clips on a live component and checks which states and settings come through.
TEST(Animation, StatesFollowTheClips) {
    AnimWorld w;
    Animation& a = makeAnimation(w);
    // Looking up an unknown name gives null or false.
    EXPECT_EQ(a.state("run"), nullptr);
    EXPECT_FALSE(a.isPlaying("run"));
    a.state("idle")->speed = 3;
    // A clip named twice has one state; the default clip has one even when not in `clips`; a
    // state whose clip stays keeps its settings.
    a.clips = {{"walk", 1, true}, {"idle", 2, true}, {"walk", 5, false}};
    a.clip = {"sit", 4, false};
    std::vector<std::string> names;
    for (const auto& s : a.states()) names.push_back(s.name);
    // States follow the order of `clips`, with the default clip added last if it is not among
    // them.
    EXPECT_EQ(names, (std::vector<std::string>{"walk", "idle", "sit"}));
    EXPECT_FLOAT_EQ(a.state("idle")->speed, 3);
    // Replacing the clips does not interrupt a state whose clip is still there.
    EXPECT_TRUE(a.isPlaying("idle"));
    // The first walk entry counts: length 1, not the 5 of the repeated one.
    EXPECT_FLOAT_EQ(a.state("walk")->length, 1);
    EXPECT_FALSE(a.state("sit")->loop);
    EXPECT_TRUE(a.play());  // the default clip
    EXPECT_TRUE(a.isPlaying("sit"));
    EXPECT_FALSE(a.isPlaying("idle"));
}

TEST(Animation, UnknownClipsAreErrorLines) {
    AnimWorld w;
    Animation& a = makeAnimation(w);
    EXPECT_FALSE(a.play("run"));
    a.crossFade("jump", 0.2f);
    a.stop("swim");
    // Has neither clips nor a default clip, so play without a name has nothing to start.
    auto& bare = w.engine.createObject("Cart").addComponent<Animation>();
    EXPECT_FALSE(bare.play());
    EXPECT_FALSE(bare.isPlaying());
    // One line each for the two plays, the cross-fade and the stop, so isPlaying on the bare
    // component adds none.
    EXPECT_EQ(w.engine.log().lines().size(), 4u);
    for (const char* line :
         {"error in Animation.play on 'Rider': no clip 'run' (it has idle, walk, wave)",
          "error in Animation.crossFade on 'Rider': no clip 'jump' (it has idle, walk, wave)",
          "error in Animation.stop on 'Rider': no clip 'swim' (it has idle, walk, wave)",
          "error in Animation.play on 'Cart': no default clip is assigned"})
        EXPECT_TRUE(w.engine.log().contains(line)) << line;
    EXPECT_TRUE(a.isPlaying("idle"));  // nothing changed
}

// Root > Hips > (Spine > Arm > Hand), (Leg).
struct Skeleton {
    // Holds references only, so it can be used only as long as the engine's objects exist.
    engine::GameObject& root;
    engine::Transform& hips;
    engine::Transform& spine;
    engine::Transform& arm;
    engine::Transform& hand;
    engine::Transform& leg;
    static Skeleton make(engine::Engine& e) {
        // Built from the top down, because each bone needs its parent's transform when it is
        // created.
        auto& root = e.createObject("Root");
        auto& hips = e.createObject("Hips", &root.transform()).transform();
        auto& spine = e.createObject("Spine", &hips).transform();
        auto& arm = e.createObject("Arm", &spine).transform();
        auto& hand = e.createObject("Hand", &arm).transform();
        auto& leg = e.createObject("Leg", &hips).transform();
        return {root, hips, spine, arm, hand, leg};
    }
};

TEST(Animation, MixingTransformsLimitAStateToPartOfTheBody) {
    AnimWorld w;
    const Skeleton k = Skeleton::make(w.engine);
    // The states are used without a component, since mixes depends only on a state's own list.
    // `whole` keeps that list empty, which means the entire body.
    engine::AnimationState whole, upper, armOnly;
    upper.addMixingTransform(k.spine);
    // With false the state covers the arm itself but not the hand below it; left out, as for the
    // spine, the whole branch is included.
    armOnly.addMixingTransform(k.arm, false);
    const struct {
        const char* label;
        const engine::Transform& t;
        bool whole, upper, armOnly;
    } cases[] = {
        {"the mixed bone", k.spine, true, true, false},
        {"its child", k.arm, true, true, true},
        {"a grandchild", k.hand, true, true, false},
        {"a sibling", k.leg, true, false, false},
        {"its parent", k.hips, true, false, false},
        {"the root", k.root.transform(), true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(whole.mixes(c.t), c.whole);
        EXPECT_EQ(upper.mixes(c.t), c.upper);
        EXPECT_EQ(armOnly.mixes(c.t), c.armOnly);
    }
    // Adding a transform again changes only whether it is recursive.
    armOnly.addMixingTransform(k.arm, true);
    // The second add updated the entry already there, so the hand now counts without a duplicate
    // in the list.
    EXPECT_EQ(armOnly.mixingTransforms.size(), 1u);
    EXPECT_TRUE(armOnly.mixes(k.hand));
}

TEST(Animation, AnUpperBodyStatePlaysOverTheRest) {
    AnimWorld w;
    const Skeleton k = Skeleton::make(w.engine);
    Animation& a = makeAnimation(w, &k.root);
    // Has to come before wave is played: the mixing set decides which states a play stops, and
    // without it wave would stop walk.
    a.state("wave")->addMixingTransform(k.spine);
    a.play("walk");
    a.play("wave");  // its own mixing set: walk goes on under it
    EXPECT_TRUE(a.isPlaying("walk"));
    EXPECT_TRUE(a.isPlaying("wave"));
    a.crossFade("idle", 0.2f);  // fades walk out, leaves wave alone
    // Long enough for the 0.2 s fade to finish, short enough that wave, 1.5 s long and not
    // looping, is still running.
    w.run(0.5);
    EXPECT_TRUE(a.isPlaying("idle"));
    EXPECT_FALSE(a.isPlaying("walk"));
    EXPECT_TRUE(a.isPlaying("wave"));
    // The fade shares out weight only among states of the same mixing set, so wave keeps all of
    // its own.
    EXPECT_FLOAT_EQ(a.state("wave")->weight, 1);
}

}  // namespace
