// Sphere casts: Bullet's convex sweep of a sphere along a segment, with the same trigger rule as
// raycasts and a filter for colliders the caller does not want to meet (its own).
#include <cmath>
#include <glm/geometric.hpp>

#include "platform/core/engine.h"
#include "platform/physics/physics_world.h"

namespace engine {

namespace {

// Sweeps longer than this are cut to it, as raycasts are.
constexpr float kLongestSweep = 1e5f;

// Gathers the nearest hit of one sweep: needsCollision turns proxies away before their shapes are
// tested, and addSingleResult keeps the closest of what is left.
class SweepCallback final : public btCollisionWorld::ConvexResultCallback {
public:
    SweepCallback(const Physics::Impl& impl, bool skipTriggers,
                  const std::function<bool(const Collider&)>& skip)
        : impl_(impl), skipTriggers_(skipTriggers), skip_(skip) {}

    // Replaces Bullet's own group and mask test, so only the trigger rule and the caller's filter
    // decide here.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (skipTriggers_ && (proxy->m_collisionFilterGroup & physics::kGroupTrigger)) return false;
        // An empty std::function throws when called, so having no filter must be settled first.
        if (!skip_) return true;
        const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const Collider* c = impl_.entry(obj->getUserIndex()).collider;
        return c && !skip_(*c);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        // The fraction starts at 1, the full sweep, and only shrinks; on a tie the hit reported
        // first stays.
        if (r.m_hitFraction < m_closestHitFraction) {
            m_closestHitFraction = r.m_hitFraction;
            hitObject = r.m_hitCollisionObject;
            point = physics::toGlm(r.m_hitPointLocal);
            normal = normalInWorld
                         ? physics::toGlm(r.m_hitNormalLocal)
                         : physics::toGlm(r.m_hitCollisionObject->getWorldTransform().getBasis() *
                                          r.m_hitNormalLocal);
        }
        return m_closestHitFraction;
    }

    const btCollisionObject* hitObject = nullptr;
    glm::vec3 point{0.f};
    glm::vec3 normal{0.f};

private:
    const Physics::Impl& impl_;
    bool skipTriggers_;
    // Held by reference, so the callback must not outlive the sphereCast call that makes it.
    const std::function<bool(const Collider&)>& skip_;
};

}  // namespace

std::optional<RaycastHit> Physics::sphereCast(
    glm::vec3 origin, float radius, glm::vec3 direction, float maxDistance, QueryTriggers triggers,
    const std::function<bool(const Collider&)>& skip) const {
    impl_->flushPending();
    const float length = glm::length(direction);
    // Written as negated comparisons so that NaN is refused along with zero and negative values.
    if (!(length > 0) || !(maxDistance > 0) || !std::isfinite(length) || !(radius > 0))
        return std::nullopt;
    // An infinite maxDistance becomes 1e5 here, which keeps the end point finite.
    const float distance = std::min(maxDistance, kLongestSweep);
    const glm::vec3 dir = direction / length;
    btSphereShape sphere(radius);
    btTransform from, to;
    from.setIdentity();
    to.setIdentity();
    from.setOrigin(physics::toBt(origin));
    to.setOrigin(physics::toBt(origin + dir * distance));
    SweepCallback cb(*impl_, triggers == QueryTriggers::Ignore, skip);
    impl_->world->convexSweepTest(&sphere, from, to, cb);
    if (!cb.hitObject) return std::nullopt;
    RaycastHit hit;
    hit.collider = impl_->entry(cb.hitObject->getUserIndex()).collider;
    // The fraction is of the cut distance: 0.25 of a 20 unit sweep gives 5, which is how far the
    // sphere's centre travels, not how far the contact point lies from the origin.
    hit.distance = cb.m_closestHitFraction * distance;
    hit.point = cb.point;
    hit.normal = cb.normal;
    return hit;
}

}  // namespace engine
