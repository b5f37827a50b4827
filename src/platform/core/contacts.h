#pragma once
// What the contact hooks receive. Physics (and, in tests, the test world) reports trigger
// overlaps and solid contacts through `Engine::dispatchTrigger` / `dispatchCollision`,
// which call the hooks on every behaviour of both objects. The collider itself is in
// collider.h.
#include <glm/vec3.hpp>
#include <vector>

#include "platform/core/component.h"

namespace engine {

class Collider;

struct ContactPoint {
    glm::vec3 point{0.f};
    glm::vec3 normal{0.f, 1.f, 0.f};
};

struct Collision {
    Ref<Collider> collider;  // the other collider
    glm::vec3 relativeVelocity{0.f};
    std::vector<ContactPoint> contacts;

    GameObject* gameObject() const;
};

enum class TriggerPhase { Enter, Stay, Exit };

}  // namespace engine
