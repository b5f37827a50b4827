#pragma once
// A rigid body: makes its object's solid collider a simulated body. Physics moves the object
// after every fixed step (a kinematic body is moved by code instead and pushes what it meets).
// One Rigidbody drives the first solid collider on its own object; its other colliders and
// those of child objects follow it (they report contacts but do not shape the body). Without
// a solid collider in the world it is not simulated, and it keeps the velocity it had. Bodies
// never fall asleep, so what rests still reports its contacts.
#include <cstdint>
#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/physics/physics.h"

namespace engine {

enum class ForceMode {
    Force,           // newtons, acting over one fixed step: the change of velocity depends on mass
    Impulse,         // newton-seconds, at once: depends on mass
    VelocityChange,  // metres per second, at once, whatever the mass
    Acceleration,    // metres per second squared over one fixed step, whatever the mass
};

class Rigidbody final : public Component {
public:
    float mass = 1.f;
    bool isKinematic = false;
    bool useGravity = true;
    float drag = 0.f;  // linear damping
    float angularDrag = 0.05f;
    // Nothing but code turns the body: contacts and forces leave its rotation alone, and it
    // has no angular velocity while this is set. Its rotation can still be written (a
    // teleport, like any pose written by code).
    bool freezeRotation = false;

    glm::vec3 velocity() const;
    void setVelocity(glm::vec3 v);
    float speed() const;  // length of the velocity, m/s
    glm::vec3 angularVelocity() const;
    // Forces given before a fixed step act during it (and are then used up).
    void addForce(glm::vec3 force, ForceMode mode = ForceMode::Force);

    static void describe(TypeInfo<Rigidbody>& t);

private:
    friend class Physics;
    friend struct Physics::Impl;
    // The velocity the body had after the last step, and what it will get before the next,
    // kept here so that a body not in the world (inactive object) still answers.
    glm::vec3 velocity_{0.f};
    glm::vec3 angularVelocity_{0.f};
    glm::vec3 pendingForce_{0.f};     // newtons this step
    glm::vec3 pendingVelocity_{0.f};  // m/s this step (impulses already divided by mass)
    bool velocitySet_ = false;
    std::int32_t driver_ = -1;  // the world slot of the collider it moves, if any
};

}  // namespace engine
