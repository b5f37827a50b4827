#pragma once
// The state-machine animator: which state each layer of its controller is in, which state it
// is fading to and how far, how long it has been in its state, and the float parameters game
// code sets by name. It keeps state only (no poses, no skinning), for game code, tests and a
// renderer to read. It needs no engine service: it advances in its own `update`.
//
// The rules, as a designer would expect them:
// - A layer starts in its default state (see AnimatorController), at time 0; parameters start
//   at their defaults. `setController` goes back to exactly that.
// - `play` switches at once and restarts the state, even the one the layer is already in.
// - `crossFadeInFixedTime` fades from the current state to another over `seconds` of game
//   time (scaled, times `speed`); when the fade ends the layer is in that state, with the
//   time it has spent in it since the fade began. A fade of 0 seconds (or less) is a `play`.
//   A new request replaces a fade in progress (the current state stays; the fade starts over
//   toward the new state). A fade to the state the layer is already fading to, or (with no
//   fade going on) to the state it is in, changes nothing, so game code may ask every frame.
// - Time counts from the frame after a request: a state entered during a frame has time 0
//   at its end, whichever order the behaviours run in.
// - A disabled animator (or one on an inactive object) keeps its states and parameters and
//   time stands still; requests still take effect. A `speed` below 0 counts as 0.
// - An unknown state or a layer index out of range is one error line naming the animator's
//   object, the state and the layer, and nothing changes. An unknown parameter is an error
//   line once per name; reading one gives 0. Queries on a layer that does not exist give
//   "", false or 0 without a word.
//
// The controller is taken up when the animator wakes, by `setController`, and whenever the
// animator sees it was handed another one (another name, or another number of layers or
// parameters); change it with `setController`.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/animator_controller.h"
#include "platform/core/behaviour.h"

namespace engine {

class Animator final : public Behaviour {
public:
    AnimatorController controller;
    float speed = 1;  // multiplies game time for every layer

    void play(std::string_view state, int layer = 0);
    void crossFadeInFixedTime(std::string_view state, float seconds, int layer = 0);

    void setFloat(std::string_view name, float value);
    float getFloat(std::string_view name) const;

    void setController(const AnimatorController& c);

    const std::string& currentState(int layer = 0) const;  // "" for a layer that doesn't exist
    const std::string& nextState(int layer = 0) const;     // the state faded to, "" when none
    bool isInTransition(int layer = 0) const;
    float transitionProgress(int layer = 0) const;  // 0..1; 0 when not fading
    float stateTime(int layer = 0) const;           // seconds in the current state
    int layerCount() const;
    int layerIndex(std::string_view name) const;  // -1 when the controller has no such layer

    void awake() override;
    void update() override;

    static void describe(TypeInfo<Animator>& t);

private:
    struct LayerRun {
        int current = -1;  // index into the layer's states; -1: a layer without states
        int next = -1;     // the state faded to; -1: no fade
        float time = 0;    // seconds in `current`
        float nextTime = 0;
        float fadeLength = 0;
        float fadeElapsed = 0;
        std::uint64_t requestFrame = 0;  // the frame of the last request (see the rules)
    };

    // Takes up `controller` when it is not the one the layers were made for.
    void sync() const;
    void reset() const;
    const LayerRun* run(int layer) const;
    // The layer and state index of a request, or null after an error line.
    LayerRun* target(const char* operation, std::string_view state, int layer, int& stateIndex);
    const std::string& stateName(int layer, int state) const;
    int parameter(const char* operation, std::string_view name) const;

    mutable std::vector<LayerRun> layers_;
    mutable std::vector<float> values_;
    mutable std::string syncedName_;
    mutable std::size_t syncedParameters_ = 0;
    mutable bool synced_ = false;
    mutable std::vector<std::string> unknownParameters_;  // already reported
};

}  // namespace engine
