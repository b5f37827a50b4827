// Rigidbody: what game code asks of a body, kept until the next step hands it to Bullet.
#include "platform/physics/rigidbody.h"

#include <glm/geometric.hpp>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/number_text.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_world.h"

namespace engine {

namespace {

void checkRigidbody(const Rigidbody& rb, RuleReport& report) {
    const std::string who = "Rigidbody on '" + rb.gameObject().name() + "'";
    // Written as a negation so that a NaN mass is reported as well as zero and negative ones.
    if (!rb.isKinematic && !(rb.mass > 0))
        report.problem("mass", who + " has a mass of " + shortNumber(rb.mass) +
                                   "; give it a mass above 0, or make it kinematic");
    // Counts solid and trigger colliders apart, because two triggers beside one solid collider are
    // fine while two solid ones are not.
    std::size_t solid = 0, triggers = 0;
    for (const ShapeCollider* c : rb.gameObject().getComponents<ShapeCollider>())
        ++(c->isTrigger ? triggers : solid);
    // A kinematic body that only carries a trigger (a projectile, a pickup) is moved by its
    // transform and needs no solid shape; a simulated one would have nothing to fall with.
    const bool carriesTriggerOnly = rb.isKinematic && triggers > 0;
    if (solid == 0 && !carriesTriggerOnly)
        report.problem("", who +
                               " has no solid collider to move; add a box, sphere or capsule "
                               "collider that is not a trigger");
    else if (solid > 1)
        report.problem("", who + " has " + std::to_string(solid) +
                               " solid colliders, but only the first shapes the body; keep one "
                               "(the others would follow it without pushing anything)");
}

}  // namespace

glm::vec3 Rigidbody::velocity() const {
    return velocity_;
}

// Takes effect on velocity() at once, while the flag marks the value as set by code. Velocity
// changes added earlier are discarded, but pendingForce_ is kept, so order matters: an impulse
// before this call is lost, one after it stays pending.
void Rigidbody::setVelocity(glm::vec3 v) {
    velocity_ = v;
    velocitySet_ = true;
    pendingVelocity_ = glm::vec3(0.f);
}

float Rigidbody::speed() const {
    return glm::length(velocity_);
}

glm::vec3 Rigidbody::angularVelocity() const {
    return angularVelocity_;
}

// Only adds to the pending sums, so calls before a step accumulate and velocity() does not show
// them yet.
void Rigidbody::addForce(glm::vec3 force, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force:
            // Kept in newtons; unlike the other modes, neither mass nor step time is applied here.
            pendingForce_ += force;
            break;
        case ForceMode::Impulse:
            // An impulse of 10 on a mass of 2 adds 5 m/s. The guard prevents a division by zero,
            // and at a mass of 0 or below the impulse is dropped.
            if (mass > 0) pendingVelocity_ += force / mass;
            break;
        case ForceMode::VelocityChange:
            pendingVelocity_ += force;
            break;
        case ForceMode::Acceleration:
            // Turned into a velocity change with the fixed step's length: 10 m/s² over a 0.02 s
            // step adds 0.2 m/s.
            pendingVelocity_ += force * static_cast<float>(engine().time().fixedDeltaTime());
            break;
    }
}

void Rigidbody::describe(TypeInfo<Rigidbody>& t) {
    t.name("Rigidbody")
        .field("mass", &Rigidbody::mass)
        .field("isKinematic", &Rigidbody::isKinematic)
        .field("useGravity", &Rigidbody::useGravity)
        .field("drag", &Rigidbody::drag)
        .field("angularDrag", &Rigidbody::angularDrag)
        .field("freezeRotation", &Rigidbody::freezeRotation)
        .rule(checkRigidbody);
}

}  // namespace engine
