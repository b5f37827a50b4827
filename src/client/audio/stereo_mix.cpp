/*
 * Turns a listener and a source position into one distance gain and two ear shares, then a volume
 * into the mixer's integer scale.
 */
#include "client/audio/stereo_mix.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace client {

StereoMix stereoMix(const ListenerPose& listener, glm::vec3 source,
                    const SpatialSettings& settings) {
    StereoMix mix;
    const glm::vec3 offset = source - listener.position;
    const float distance = glm::length(offset);
    if (!std::isfinite(distance) || distance < 1e-3f) return mix;  // at the ears: centred
    const float near = std::max(settings.fullVolumeDistance, 1e-3f);
    // With the default 4 m, a source at 8 m gets 4 / 8 = 0.5.
    mix.gain = distance <= near ? 1.f : near / distance;
    const glm::vec3 right = listener.rotation * glm::vec3(1.f, 0.f, 0.f);
    const float pan = std::clamp(glm::dot(offset, right) / distance, -1.f, 1.f);
    const float depth = std::clamp(settings.panDepth, 0.f, 1.f);
    // Only the far ear is lowered: pan 1 at depth 0.6 gives left 0.4, right 1.
    mix.left = 1.f - std::max(pan, 0.f) * depth;
    mix.right = 1.f - std::max(-pan, 0.f) * depth;
    return mix;
}

int mixerVolume(float volume) {
    if (!(volume > 0.f)) return 0;  // NaN too
    return static_cast<int>(std::lround(std::min(volume, 1.f) * 128.f));
}

}  // namespace client
