#pragma once
// The legacy Animation component: one state per clip, each with its own time, speed, weight and
// the transforms it animates, played, cross-faded and stopped by the clip's name. State only,
// like the Animator: a renderer (or game code) reads which clips play, how far and how much.
//
// The rules, kept simple on purpose:
// - `clips` gives one state per clip, named like it; the default `clip` has a state too (when
//   it is not among `clips`). A clip named twice has one state.
// - A state is on a mixing set: the transforms it animates (`addMixingTransform`), or the
//   whole object when it has none. Playing (or fading in) a state stops (or fades out) the
//   others on the *same* set only, so an upper-body state plays over a full-body one and the
//   full-body states go on under it. Sets are the same when they hold the same transforms
//   with the same recursion, in any order.
// - `play` starts a stopped state at time 0 with weight 1; a state that is already playing
//   goes on from where it is (so calling it every frame is fine). `crossFade` starts the state
//   at weight 0 (if stopped) and moves weights at 1/fadeLength per second: up to 1 for it,
//   down to 0 for the others on its set, which stop when they get there. A fade of 0 seconds
//   (or less) is a `play`.
// - Time advances by the state's speed times the scaled frame time, from the frame after the
//   state starts. A looping clip wraps around its length; one that does not loop stops when
//   it gets to its length (or back to 0, at a speed below 0), its time left at that end.
// - A disabled component (or one on an inactive object) keeps its states as they are; time and
//   fades stand still. With `playAutomatically` the default clip plays whenever the component
//   becomes live.
// - An unknown clip name in `play`, `crossFade` or `stop` is an error line naming the object
//   and the clip; `play` then returns false. `state` and `isPlaying` just say no.
//
// The states follow `clips` and `clip` as they change (a state whose clip is still there keeps
// its time and settings). A state pointer is for the current call only: the next change of
// the clips may move it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/animation_clip.h"
#include "platform/core/behaviour.h"
#include "platform/core/transform.h"

namespace engine {

struct AnimationState {
    std::string name;  // the clip's
    float speed = 1;
    float time = 0;    // seconds into the clip
    float weight = 0;  // 0..1
    bool enabled = false;
    float length = 1;  // the clip's
    bool loop = true;  // the clip's
    // The transforms this state animates; none means the whole object. `mixingRecursive[i]`
    // says whether everything under `mixingTransforms[i]` is animated too.
    std::vector<Ref<Transform>> mixingTransforms;
    std::vector<bool> mixingRecursive;

    // Limits the state to `t` (and, recursively, everything under it). Adding a transform the
    // state already has changes only its recursion.
    void addMixingTransform(Transform& t, bool recursive = true);
    // Whether the state animates `t`.
    bool mixes(const Transform& t) const;
    // time / length: 0 at the start, 1 at the end.
    float normalizedTime() const { return length > 0 ? time / length : 0.f; }
    // Whether playing this state stops `other` (they are on the same mixing set).
    bool sharesMixingSet(const AnimationState& other) const;

private:
    friend class Animation;
    float fadeTarget_ = 0;
    float fadeRate_ = 0;  // weight per second; 0: no fade
    std::uint64_t startFrame_ = 0;
};

class Animation final : public Behaviour {
public:
    std::vector<AnimationClip> clips;
    AnimationClip clip;  // the default clip
    bool playAutomatically = true;

    // Null when it holds no such clip.
    AnimationState* state(std::string_view clipName);
    const AnimationState* state(std::string_view clipName) const;
    // Every state, in the order of `clips` (the default clip's last when it is not in them).
    const std::vector<AnimationState>& states() const;

    bool play(std::string_view clipName = {});  // the default clip when empty
    void crossFade(std::string_view clipName, float fadeLength = 0.3f);
    void stop(std::string_view clipName = {});  // every state when empty
    bool isPlaying(std::string_view clipName) const;
    bool isPlaying() const;  // any state

    void onEnable() override;
    void update() override;

    static void describe(TypeInfo<Animation>& t);

private:
    void sync() const;
    AnimationState* find(std::string_view clipName) const;
    AnimationState* known(const char* operation, std::string_view clipName);
    void begin(AnimationState& s);
    static void halt(AnimationState& s);
    std::string clipList() const;

    mutable std::vector<AnimationState> states_;
};

}  // namespace engine
