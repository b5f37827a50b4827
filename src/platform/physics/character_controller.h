#pragma once
// A character controller: an upright capsule that code moves by a vector, sliding along what
// it meets, climbing steps up to `stepOffset` and slopes up to `slopeLimit`, and reporting
// whether it stands on the ground. It is not simulated (no gravity of its own: the caller
// adds a downward motion); it counts as a moving body for triggers (physics.h).
#include <cstdint>
#include <glm/vec3.hpp>

#include "platform/core/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_link.h"

namespace engine {

enum CollisionFlags : std::uint8_t {
    kCollidedNone = 0,
    kCollidedSides = 1 << 0,
    kCollidedAbove = 1 << 1,
    kCollidedBelow = 1 << 2,
};

class CharacterController final : public Collider {
public:
    glm::vec3 center{0.f, 1.f, 0.f};
    float radius = 0.5f;
    float height = 2.f;
    float slopeLimit = 45.f;  // degrees
    float stepOffset = 0.3f;  // metres
    float skinWidth = 0.02f;

    // Moves the object by `motion` (world metres) now, stopping at and sliding along solid
    // colliders; returns which sides it touched. On an inactive object nothing moves.
    std::uint8_t move(glm::vec3 motion);
    bool isGrounded() const { return grounded_; }
    // What the last move achieved, per second of the frame it was made in.
    glm::vec3 velocity() const { return velocity_; }

    void onEnable() override;
    void onDisable() override;

    static void describe(TypeInfo<CharacterController>& t);

private:
    friend struct Physics::Impl;
    PhysicsLink link_;
    bool grounded_ = false;
    glm::vec3 velocity_{0.f};
};

}  // namespace engine
