// The Physics service's face: gravity, ignored pairs and the step, over Physics::Impl
// (raycasts are in physics_raycast.cpp).
#include "platform/physics/physics.h"

#include "platform/core/engine.h"
#include "platform/physics/physics_world.h"

namespace engine {

Physics::Physics(Log& log) : impl_(std::make_unique<Impl>(log)) {}
Physics::~Physics() = default;

glm::vec3 Physics::gravity() const {
    return impl_->gravity;
}

void Physics::setGravity(glm::vec3 g) {
    impl_->gravity = g;
    impl_->world->setGravity(physics::toBt(g));
}

void Physics::ignoreCollision(Collider& a, Collider& b, bool ignore) {
    if (&a == &b) return;
    PhysicsLink* la = Impl::linkOf(a);
    PhysicsLink* lb = Impl::linkOf(b);
    if (!la || !lb) return;  // the shapeless base type never meets anything
    const auto key = Impl::ignoreKey(a, b);
    if (ignore == (impl_->ignored.count(key) != 0)) return;
    if (ignore) {
        impl_->ignored.insert(key);
        ++la->ignores, ++lb->ignores;
    } else {
        impl_->ignored.erase(key);
        --la->ignores, --lb->ignores;
    }
    // A fresh broadphase proxy drops the pair's contacts (or finds the pair again).
    if (la->slot >= 0 && lb->slot >= 0)
        impl_->world->refreshBroadphaseProxy(impl_->entry(la->slot).object.get());
}

bool Physics::isIgnoring(const Collider& a, const Collider& b) const {
    return impl_->ignored.count(Impl::ignoreKey(a, b)) != 0;
}

void Physics::syncTransforms() {
    impl_->syncPoses(true);
    impl_->flushPending();
    impl_->codeEpoch = Transform::advancePoseEpoch();
}

void Physics::fixedStep(Engine& engine) {
    impl_->step(engine);
}

void Physics::componentRemoving(Engine& engine, Component& component) {
    impl_->removing(engine, component);
}

}  // namespace engine
