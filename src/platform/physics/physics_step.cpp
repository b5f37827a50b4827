// The fixed step: poses written by code into Bullet, bodies' settings and forces, the
// simulation, and the write-back of simulated bodies' poses.
#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace engine {

using physics::Entry;
using physics::Role;

namespace {

// Per-second linear drag (v' = v (1 - drag dt) per step) as Bullet's damping factor for `dt`.
float dampingFor(float drag, float dt) {
    if (drag <= 0 || dt <= 0) return 0;
    const float keep = std::max(0.f, 1.f - drag * dt);
    return std::clamp(1.f - std::pow(keep, 1.f / dt), 0.f, 1.f);
}

}  // namespace

void Physics::Impl::syncPoses(bool forQuery) {
    // Most transforms were not written: the scan reads a dense array of transform pointers
    // and goes to an entry only for the few that were.
    const std::size_t count = watched.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Transform* t = watched[i];
        if (!t || !t->poseWrittenSince(writebackEpoch)) continue;
        Entry& e = entries[i];
        const bool byCode = t->poseWrittenSince(codeEpoch);
        // What the last write-back moved is already where it should be; what moved with it
        // (its triggers, other colliders, children) follows now.
        if (!byCode && (e.role == Role::Dynamic || !e.followsBody)) continue;
        const glm::vec3 scale = e.transform->lossyScale();
        if (scale != e.scale) {
            rebuildShape(e, static_cast<std::int32_t>(i));
            continue;
        }
        const btTransform pose = physics::shapePose(e);
        btCollisionObject& o = *e.object;
        o.setWorldTransform(pose);
        // A kinematic body keeps its previous pose so that Bullet works out its velocity.
        if (e.role != Role::Kinematic) o.setInterpolationWorldTransform(pose);
        if (forQuery || !o.isActive()) world->updateSingleAabb(&o);
    }
}

void Physics::Impl::applyBodies(float dt) {
    for (std::size_t k = 0; k < bodies.size();) {
        const std::int32_t slot = bodies[k];
        Entry& e = entry(slot);
        Rigidbody& rb = *e.body;
        if (rb.isKinematic != (e.role == Role::Kinematic)) {
            rebuild(slot, nullptr);  // leaves `bodies` and comes back at its end
            continue;
        }
        ++k;
        auto* body = btRigidBody::upcast(e.object.get());
        if (e.role == Role::Kinematic) {
            rb.pendingForce_ = rb.pendingVelocity_ = glm::vec3(0.f);
            rb.velocitySet_ = false;
            continue;
        }
        if (rb.mass != e.mass) {
            const float mass = physics::massOf(rb);
            btVector3 inertia(0, 0, 0);
            e.shape->calculateLocalInertia(mass, inertia);
            body->setMassProps(mass, inertia);
            body->updateInertiaTensor();
            e.mass = rb.mass;
        }
        if (rb.drag != e.drag || rb.angularDrag != e.angularDrag || e.dampingStep != dt) {
            body->setDamping(dampingFor(rb.drag, dt), dampingFor(rb.angularDrag, dt));
            e.drag = rb.drag;
            e.angularDrag = rb.angularDrag;
            e.dampingStep = dt;
        }
        if (rb.useGravity != e.useGravity) {
            e.useGravity = rb.useGravity;
            int flags = body->getFlags();
            flags = rb.useGravity ? (flags & ~BT_DISABLE_WORLD_GRAVITY)
                                  : (flags | BT_DISABLE_WORLD_GRAVITY);
            body->setFlags(flags);
            body->setGravity(rb.useGravity ? physics::toBt(gravity) : btVector3(0, 0, 0));
        }
        // A frozen body: contacts and forces give it no turn, and it keeps none it had.
        body->setAngularFactor(rb.freezeRotation ? btScalar(0) : btScalar(1));
        if (rb.freezeRotation) body->setAngularVelocity(btVector3(0, 0, 0));
        if (rb.velocitySet_) body->setLinearVelocity(physics::toBt(rb.velocity_));
        if (rb.pendingVelocity_ != glm::vec3(0.f))
            body->setLinearVelocity(body->getLinearVelocity() + physics::toBt(rb.pendingVelocity_));
        if (rb.pendingForce_ != glm::vec3(0.f))
            body->applyCentralForce(physics::toBt(rb.pendingForce_));
        rb.pendingForce_ = rb.pendingVelocity_ = glm::vec3(0.f);
        rb.velocitySet_ = false;
        e.approach = physics::toGlm(body->getLinearVelocity());
    }
}

void Physics::Impl::writeBack() {
    for (const std::int32_t slot : bodies) {
        Entry& e = entry(slot);
        const auto* body = btRigidBody::upcast(e.object.get());
        Rigidbody& rb = *e.body;
        // A kinematic body's velocity is what its moves by code came to over the step.
        rb.velocity_ = physics::toGlm(body->getLinearVelocity());
        rb.angularVelocity_ = physics::toGlm(body->getAngularVelocity());
        if (e.role != Role::Dynamic) continue;
        const btTransform& pose = body->getWorldTransform();
        const glm::quat q = physics::toGlm(pose.getRotation());
        e.transform->setPosition(physics::toGlm(pose.getOrigin()) - q * e.params.offset);
        e.transform->setRotation(q);
    }
}

void Physics::Impl::step(Engine& engine) {
    // Poses first: colliders that go in now are built where they stand.
    syncPoses(false);
    flushPending();
    const float dt = static_cast<float>(engine.time().fixedDeltaTime());
    applyBodies(dt);
    world->stepSimulation(dt, 0);
    writebackEpoch = Transform::advancePoseEpoch();
    writeBack();
    codeEpoch = Transform::advancePoseEpoch();
    findContacts();
    dispatchEvents(engine);
}

}  // namespace engine
