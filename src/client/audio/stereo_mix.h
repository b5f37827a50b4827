#pragma once
// How loud a positioned sound is in each ear: a simple model that is enough for a greybox
// game. Full volume within `fullVolumeDistance` of the listener, then falling as 1/distance;
// panned by how far the sound is to the listener's right (+x of its rotation) or left, the
// far ear keeping `1 - panDepth` of the volume at the most.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace client {

struct ListenerPose {
    glm::vec3 position{0.f};
    glm::quat rotation{1.f, 0.f, 0.f, 0.f};
};

struct SpatialSettings {
    float fullVolumeDistance = 4.f;  // m
    float panDepth = 0.6f;
};

struct StereoMix {
    float gain = 1.f;  // distance attenuation, 0..1
    float left = 1.f;  // per-ear share, 0..1
    float right = 1.f;
};

StereoMix stereoMix(const ListenerPose& listener, glm::vec3 source,
                    const SpatialSettings& settings = {});

// A volume of 0..1 (louder is capped, nonsense is silence) as SDL_mixer's 0..128.
int mixerVolume(float volume);

}  // namespace client
