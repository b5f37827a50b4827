#include "client/world/animator_tint.h"

#include <array>

#include <glm/common.hpp>
#include <glm/vec3.hpp>

#include "platform/anim/animator.h"

namespace client::world {
namespace {

constexpr float kTintStrength = 0.3f;

// Hues far apart, so neighbouring states read differently.
const std::array<glm::vec3, 6> kStateHues = {{
    {1.f, 0.85f, 0.2f},   // yellow
    {0.2f, 0.8f, 1.f},    // sky blue
    {1.f, 0.3f, 0.8f},    // magenta
    {0.3f, 1.f, 0.35f},   // green
    {1.f, 0.5f, 0.15f},   // orange
    {0.45f, 0.35f, 1.f},  // violet
}};

}  // namespace

glm::vec4 stateTint(int stateIndex, int initialState) {
    if (stateIndex < 0 || stateIndex == initialState) return glm::vec4(0.f);
    // The starting state takes no hue, so the others count past it.
    const int rank = stateIndex < initialState || initialState < 0 ? stateIndex : stateIndex - 1;
    return glm::vec4(kStateHues[static_cast<std::size_t>(rank) % kStateHues.size()], kTintStrength);
}

glm::vec4 tintedByAnimator(glm::vec4 color, const engine::Animator& animator) {
    if (animator.layerCount() == 0 || animator.controller.layers.empty()) return color;
    const engine::AnimatorLayer& layer = animator.controller.layers.front();
    const int initial = layer.initialState();
    const glm::vec4 from = stateTint(layer.stateIndex(animator.currentState(0)), initial);
    glm::vec4 tint = from;
    if (animator.isInTransition(0)) {
        const glm::vec4 to = stateTint(layer.stateIndex(animator.nextState(0)), initial);
        // A state without a tint fades its strength, not toward black.
        const glm::vec3 hue = from.a == 0.f ? glm::vec3(to)
                              : to.a == 0.f ? glm::vec3(from)
                                            : glm::mix(glm::vec3(from), glm::vec3(to),
                                                       animator.transitionProgress(0));
        tint = glm::vec4(hue, glm::mix(from.a, to.a, animator.transitionProgress(0)));
    }
    return glm::vec4(glm::mix(glm::vec3(color), glm::vec3(tint), tint.a), color.a);
}

}  // namespace client::world
