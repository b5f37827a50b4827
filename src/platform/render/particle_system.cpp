/*
 * Keeps the clock of a particle effect: play and stop both set it back to zero, and update moves
 * it on by the engine's frame time until a cycle ends.
 */
#include "platform/render/particle_system.h"

#include <cmath>

#include "platform/core/engine.h"

namespace engine {

void ParticleSystem::awake() {
    if (playOnAwake) play();
}

void ParticleSystem::update() {
    if (!playing_) return;
    time_ += engine().time().deltaTime();
    if (time_ < duration) return;
    // With a duration of 2, a clock at 2.5 goes on from 0.5, so the overshoot counts towards the
    // next cycle. A duration of 0 would make fmod return NaN, so such an effect stops even when
    // looping.
    if (looping && duration > 0.f) {
        time_ = std::fmod(time_, duration);
    } else {
        stop();
    }
}

void ParticleSystem::play() {
    playing_ = true;
    time_ = 0.f;
}

void ParticleSystem::stop() {
    playing_ = false;
    time_ = 0.f;
}

void ParticleSystem::describe(TypeInfo<ParticleSystem>& t) {
    t.name("ParticleSystem")
        .field("duration", &ParticleSystem::duration)
        .field("looping", &ParticleSystem::looping)
        .field("playOnAwake", &ParticleSystem::playOnAwake)
        .method("Play", &ParticleSystem::play)
        .method("Stop", &ParticleSystem::stop);
}

}  // namespace engine
