#pragma once
// PlayerController: records the player's start point (its position plus `offset`, in world
// space) when it starts. It has no other effect on play; `MaxRay` and `animator` are settings
// nothing reads.
#include <glm/vec3.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/type_info.h"

namespace engine {
class Animator;
}

namespace outrider {

class PlayerController : public engine::Behaviour {
public:
    float MaxRay = 0;
    glm::vec3 offset{0.f};

    // Runtime state.
    engine::Ref<engine::Animator> animator;  // not used
    glm::vec3 startP{0.f};                   // the start point, set when it starts

    void start() override;

    static void describe(engine::TypeInfo<PlayerController>& t);
};

}  // namespace outrider
