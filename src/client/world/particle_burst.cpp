#include "client/world/particle_burst.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

namespace client::world {

std::array<Spark, kSparksPerBurst> particleBurst(float progress) {
    const float t = std::clamp(progress, 0.f, 1.f);
    const float reach = 0.15f + 1.35f * t;
    const float diameter = 0.2f + 0.3f * t;
    const glm::vec4 color{1.f, 0.8f, 0.35f, 0.9f * (1.f - t * t)};
    std::array<Spark, kSparksPerBurst> sparks{};
    for (int i = 0; i < kSparksPerBurst; ++i) {
        // Evenly round, alternately steeper and flatter, all rising a little: a fountain more
        // than a ball, so it reads from a third-person camera.
        const float angle = 2.f * std::numbers::pi_v<float> * static_cast<float>(i) /
                            static_cast<float>(kSparksPerBurst);
        const float rise = i % 2 == 0 ? 0.9f : 0.4f;
        const glm::vec3 direction =
            glm::normalize(glm::vec3(std::cos(angle), rise, std::sin(angle)));
        sparks[static_cast<std::size_t>(i)] = {direction * reach, diameter, color};
    }
    return sparks;
}

float burstProgress(float time, float duration) {
    if (!(duration > 0.f)) return 0.f;
    return std::clamp(time / duration, 0.f, 1.f);
}

}  // namespace client::world
