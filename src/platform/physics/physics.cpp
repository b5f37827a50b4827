// The Physics service's face: queries, ignored pairs and the step, over Physics::Impl.
#include "platform/physics/physics.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "platform/core/engine.h"
#include "platform/physics/physics_world.h"

namespace engine {

namespace {

// Rays longer than this are cut to it (an "infinite" distance would make Bullet's end point
// meaningless).
constexpr float kLongestRay = 1e5f;

class RayCallback final : public btCollisionWorld::ClosestRayResultCallback {
public:
    RayCallback(const btVector3& from, const btVector3& to, bool skipTriggers)
        : ClosestRayResultCallback(from, to), skipTriggers_(skipTriggers) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return !(skipTriggers_ && (proxy->m_collisionFilterGroup & physics::kGroupTrigger));
    }

private:
    bool skipTriggers_;
};

}  // namespace

GameObject* RaycastHit::gameObject() const {
    Collider* c = collider.get();
    return c ? &c->gameObject() : nullptr;
}

Physics::Physics(Log& log) : impl_(std::make_unique<Impl>(log)) {}
Physics::~Physics() = default;

glm::vec3 Physics::gravity() const {
    return impl_->gravity;
}

void Physics::setGravity(glm::vec3 g) {
    impl_->gravity = g;
    impl_->world->setGravity(physics::toBt(g));
}

std::optional<RaycastHit> Physics::raycast(glm::vec3 origin, glm::vec3 direction,
                                           float maxDistance, QueryTriggers triggers) const {
    impl_->flushPending();
    const float length = glm::length(direction);
    if (!(length > 0) || !(maxDistance > 0) || !std::isfinite(length)) return std::nullopt;
    const float distance = std::min(maxDistance, kLongestRay);
    const btVector3 from = physics::toBt(origin);
    const btVector3 to = physics::toBt(origin + direction / length * distance);
    RayCallback cb(from, to, triggers == QueryTriggers::Ignore);
    impl_->world->rayTest(from, to, cb);
    if (!cb.hasHit()) return std::nullopt;
    RaycastHit hit;
    hit.collider = impl_->entry(cb.m_collisionObject->getUserIndex()).collider;
    hit.point = physics::toGlm(cb.m_hitPointWorld);
    hit.normal = glm::normalize(physics::toGlm(cb.m_hitNormalWorld));
    hit.distance = cb.m_closestHitFraction * distance;
    return hit;
}

Ray Physics::forwardRay(const Transform& from, float height) {
    return Ray{from.position() + glm::vec3(0.f, height, 0.f), from.forward()};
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
    impl_->flushPending();
    impl_->syncPoses(true);
    impl_->codeEpoch = Transform::advancePoseEpoch();
}

void Physics::fixedStep(Engine& engine) {
    impl_->step(engine);
}

void Physics::componentRemoving(Engine& engine, Component& component) {
    impl_->removing(engine, component);
}

}  // namespace engine
