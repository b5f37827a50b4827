// The two set-ups of a model's legacy clips: the upper-body mix (which clips end up limited to
// the upper body, and how that plays) and the playback speed, with the real Animation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/anim/animation.h"
#include "platform/core/engine.h"
#include "platform/packages/rpg/character_status.h"
#include "player/animation_mix.h"
#include "test_world.h"

namespace {

using engine::AnimationClip;
using engine::GameObject;
using namespace outrider;

// Runs the two clip set-up components against a real Animation and reads the outcome back from its
// animation states and the log. The fixture builds a character with a model below it; a test adds
// a component to the character, fills in its fields and then steps the world, and the checks
// follow that step. One group covers which clips are limited to the bones under the spine, the
// other how fast the listed clips run.
const AnimationClip kWalk{"anim/clips/walk", 10.f, true};
const AnimationClip kAim{"anim/clips/aim", 10.f, true};
const AnimationClip kReload{"anim/clips/reload", 10.f, true};
const AnimationClip kWave{"anim/clips/wave", 10.f, true};
// Stands for a list entry nobody assigned. The mix ends its list at such an entry, while the speed
// set-up skips it and goes on.
const AnimationClip kNone{};

// A character with a model whose Animation holds four clips, and a spine with an arm under it
// beside a leg.
class AnimationSetupTest : public testing::Test {
protected:
    AnimationSetupTest() {
        GameObject& character = w.make("Player");
        player = character;
        GameObject& m = w.make("Model", &character);
        model = m;
        animation = m.addComponent<engine::Animation>();
        // Nothing starts by itself, so the clips playing in a test are the ones it started with
        // play.
        animation->playAutomatically = false;
        animation->clips = {kWalk, kAim, kReload, kWave};
        spine = w.make("Spine", &m).transform();
        arm = w.make("Arm", &spine->gameObject()).transform();
        // The leg hangs from the model, not from the spine, so a mix limited to the spine and what
        // is below it must leave the leg out.
        leg = w.make("Leg", &m).transform();
    }
    const engine::AnimationState& state(const AnimationClip& clip) {
        // The Animation must hold the clip, because the state found by name is dereferenced at
        // once. Neither kNone nor 'anim/clips/dance' qualifies.
        return *animation->state(clip.name);
    }
    // True when the clip moves the spine and the arm below it but not the leg. A clip left
    // unrestricted gives false, because it moves the leg too.
    bool upperBodyOnly(const AnimationClip& clip) {
        const engine::AnimationState& s = state(clip);
        return s.mixes(*spine) && s.mixes(*arm) && !s.mixes(*leg);
    }

    // Declared before the references so that it is built first and destroyed last; they point at
    // objects that live in it.
    testworld::TestWorld w;
    engine::Ref<GameObject> player, model;
    engine::Ref<engine::Animation> animation;
    engine::Ref<engine::Transform> spine, arm, leg;
};

TEST_F(AnimationSetupTest, MixStopsAtTheFirstUnassignedClip) {
    auto& mix = player->addComponent<UpperBodyAnimationMixC>();
    mix.mainModel = model;
    mix.upperBody = spine;
    mix.animationFile = {kAim, kNone, kReload};
    w.step();
    EXPECT_TRUE(upperBodyOnly(kAim));
    EXPECT_TRUE(state(kReload).mixingTransforms.empty());  // past the gap: the whole body
    EXPECT_TRUE(state(kWalk).mixingTransforms.empty());

    // The restricted clip plays over the walk instead of stopping it.
    animation->play(kWalk.name);
    animation->play(kAim.name);
    w.step();
    EXPECT_TRUE(animation->isPlaying(kWalk.name));
    EXPECT_TRUE(animation->isPlaying(kAim.name));
}

TEST_F(AnimationSetupTest, MixTakesTheModelFromTheCharacterStatus) {
    player->addComponent<engine::CharacterStatus>().mainModel = model;
    auto& mix = player->addComponent<UpperBodyAnimationMixC>();
    mix.upperBody = spine;
    mix.animationFile = {kAim, kWave};
    w.step();
    // The mix was given no model of its own; it stores the one it took from the status in its own
    // field.
    EXPECT_EQ(mix.mainModel.get(), model.get());
    EXPECT_TRUE(upperBodyOnly(kAim));
    EXPECT_TRUE(upperBodyOnly(kWave));
}

struct MixFault {
    const char* name;
    bool withModel, withBone;
    std::vector<AnimationClip> clips;
    const char* line;              // "" for none
    std::vector<bool> restricted;  // per clip of the Animation: aim, wave
};

class MixFaultTest : public AnimationSetupTest, public testing::WithParamInterface<MixFault> {};

TEST_P(MixFaultTest, MissingPiecesChangeNothingOrSkipOnlyTheirClip) {
    const MixFault& c = GetParam();
    auto& mix = player->addComponent<UpperBodyAnimationMixC>();
    if (c.withModel) mix.mainModel = model;
    if (c.withBone) mix.upperBody = spine;
    mix.animationFile = c.clips;
    w.step();
    // With no line expected the log must hold nothing whatever, not merely no errors.
    if (*c.line)
        EXPECT_TRUE(w.logged(c.line));
    else
        EXPECT_EQ(w.log().lines().size(), 0u);
    EXPECT_EQ(upperBodyOnly(kAim), c.restricted[0]);
    EXPECT_EQ(upperBodyOnly(kWave), c.restricted[1]);
    EXPECT_EQ(w.errorCount(), 0u);
}

// The first two cases lack the model and the bone too, yet log nothing: with no clip before the
// first gap there is nothing to restrict, and the missing pieces go unmentioned. In the last case
// the unknown clip sits between aim and wave, so a restricted wave proves that it is skipped and
// does not end the list.
INSTANTIATE_TEST_SUITE_P(
    Faults, MixFaultTest,
    testing::Values(
        MixFault{"EmptyListDoesNothing", false, false, {}, "", {false, false}},
        MixFault{"FirstEntryEmptyDoesNothing", false, false, {kNone, kAim}, "", {false, false}},
        MixFault{"NoModelAnywhere",
                 false,
                 true,
                 {kAim},
                 "UpperBodyAnimationMixC on 'Player' has no main model (mainModel, or the "
                 "mainModel of a CharacterStatus beside it); no clip is restricted",
                 {false, false}},
        MixFault{"NoBone",
                 true,
                 false,
                 {kAim},
                 "UpperBodyAnimationMixC on 'Player' has no upperBody bone; no clip is restricted",
                 {false, false}},
        MixFault{"ClipTheModelLacks",
                 true,
                 true,
                 {kAim, AnimationClip{"anim/clips/dance", 1.f, true}, kWave},
                 "UpperBodyAnimationMixC on 'Player': the Animation of 'Model' has no clip "
                 "'anim/clips/dance'; it is skipped",
                 {true, true}}),
    [](const testing::TestParamInfo<MixFault>& p) { return p.param.name; });

TEST_F(AnimationSetupTest, SpeedDefaultsToOneAndAHalfForTheListedClips) {
    auto& speed = player->addComponent<SetAnimationSpeedC>();
    speed.model = model;
    speed.animations = {kWalk, kWave};
    w.step();
    EXPECT_FLOAT_EQ(state(kWalk).speed, 1.5f);
    EXPECT_FLOAT_EQ(state(kWave).speed, 1.5f);
    EXPECT_FLOAT_EQ(state(kAim).speed, 1.f);
    animation->play(kWalk.name);
    w.step();
    w.advance(1.0);
    EXPECT_NEAR(state(kWalk).time, 1.5f, 0.05f);  // one second of play covers 1.5 s of clip
}

TEST_F(AnimationSetupTest, SpeedWithoutAModelAsksForOne) {
    auto& speed = player->addComponent<SetAnimationSpeedC>();
    speed.animations = {kWalk};
    w.step();
    EXPECT_TRUE(w.logged("Please assign the model"));
    EXPECT_FLOAT_EQ(state(kWalk).speed, 1.f);
}

TEST_F(AnimationSetupTest, SpeedSkipsUnassignedAndUnknownClipsAndSetsTheRest) {
    auto& speed = player->addComponent<SetAnimationSpeedC>();
    speed.model = model;
    // Differs from the default of 1.5, so the value checked on wave cannot come from the default.
    speed.speed = 2.f;
    speed.animations = {kNone, AnimationClip{"anim/clips/dance", 1.f, true}, kWave};
    w.step();
    EXPECT_TRUE(w.logged("SetAnimationSpeedC on 'Player': animations/0 is not assigned; skipped"));
    EXPECT_TRUE(
        w.logged("SetAnimationSpeedC on 'Player': the Animation of 'Model' has no clip "
                 "'anim/clips/dance'; skipped"));
    EXPECT_FLOAT_EQ(state(kWave).speed, 2.f);
    EXPECT_EQ(w.errorCount(), 0u);
}

TEST_F(AnimationSetupTest, SpeedOnAModelWithoutAnimationSaysSo) {
    auto& speed = player->addComponent<SetAnimationSpeedC>();
    // The Animation sits on the child 'Model', so naming the player shows that the component asks
    // the named object itself and not its children.
    speed.model = player;
    speed.animations = {kWalk};
    w.step();
    EXPECT_TRUE(w.logged(
        "SetAnimationSpeedC on 'Player': the model 'Player' has no Animation; no speed is set"));
    EXPECT_EQ(w.errorCount(), 0u);
}

}  // namespace
