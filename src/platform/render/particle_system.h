#pragma once
// A particle effect, as state: it plays for `duration` seconds of game time (again and again
// with `looping`) from the moment it wakes when `playOnAwake` is set. Whoever spawns a copy
// reads `duration` to know when to remove it; the client draws the effect while it plays.
#include "platform/core/behaviour.h"
#include "platform/core/type_info.h"

namespace engine {

class ParticleSystem : public Behaviour {
public:
    float duration = 1.f;  // seconds of one cycle
    bool looping = false;
    bool playOnAwake = true;

    void awake() override;
    void update() override;

    void play();
    void stop();
    bool isPlaying() const { return playing_; }
    // Seconds into the current cycle.
    float time() const { return time_; }

    static void describe(TypeInfo<ParticleSystem>& t);

private:
    bool playing_ = false;
    float time_ = 0.f;
};

}  // namespace engine
