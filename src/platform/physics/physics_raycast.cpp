// Raycasts: Bullet's broadphase finds the shapes whose boxes the ray crosses; each shape is
// then met exactly, in closed form (boxes by slabs, spheres and capsules by quadratics).
// That is both faster and more exact than Bullet's general convex cast, which is off by
// millimetres near faces and edges, by an amount that depends on the order it visits
// shapes in. A ray that starts inside a collider does not hit that collider.
#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "platform/core/engine.h"
#include "platform/physics/physics_world.h"

namespace engine {

namespace {

// Rays longer than this are cut to it (an "infinite" distance would make the end point
// meaningless).
constexpr float kLongestRay = 1e5f;
constexpr float kParallel = 1e-12f;

struct ShapeHit {
    float t = 0;
    glm::vec3 normal{0.f};  // in the shape's frame
};

// The first entry of the ray o + t d (t >= 0, d of unit length) into a sphere.
bool raySphere(glm::vec3 o, glm::vec3 d, glm::vec3 centre, float r, ShapeHit& hit) {
    const glm::vec3 oc = o - centre;
    const float c = glm::dot(oc, oc) - r * r;
    if (c <= 0) return false;  // starts inside
    const float b = glm::dot(oc, d);
    const float disc = b * b - c;
    if (b >= 0 || disc < 0) return false;
    hit.t = -b - std::sqrt(disc);
    hit.normal = (oc + d * hit.t) / r;
    return true;
}

bool rayBox(glm::vec3 o, glm::vec3 d, glm::vec3 h, ShapeHit& hit) {
    float near = -1e30f, far = 1e30f;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < kParallel) {
            if (std::fabs(o[i]) > h[i]) return false;
            continue;
        }
        float t1 = (-h[i] - o[i]) / d[i], t2 = (h[i] - o[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > near) near = t1, axis = i;
        far = std::min(far, t2);
        if (near > far) return false;
    }
    if (axis < 0 || near < 0) return false;  // starts inside (or never enters)
    hit.t = near;
    hit.normal = glm::vec3(0.f);
    hit.normal[axis] = d[axis] > 0 ? -1.f : 1.f;
    return true;
}

// A capsule along y: the cylinder of radius r between y = -hh and hh, and the two spheres.
// The ray enters the union where it first enters any part of it.
bool rayCapsule(glm::vec3 o, glm::vec3 d, float r, float hh, ShapeHit& hit) {
    const glm::vec3 nearest(0.f, std::clamp(o.y, -hh, hh), 0.f);
    if (glm::dot(o - nearest, o - nearest) <= r * r) return false;  // starts inside
    bool found = false;
    const float a = d.x * d.x + d.z * d.z;
    if (a > kParallel) {
        const float b = o.x * d.x + o.z * d.z;
        const float c = o.x * o.x + o.z * o.z - r * r;
        const float disc = b * b - a * c;
        if (disc >= 0) {
            const float t = (-b - std::sqrt(disc)) / a;
            const float y = o.y + d.y * t;
            if (t >= 0 && std::fabs(y) <= hh) {
                hit.t = t;
                hit.normal = glm::vec3(o.x + d.x * t, 0.f, o.z + d.z * t) / r;
                found = true;
            }
        }
    }
    for (const float cap : {-hh, hh}) {
        ShapeHit s;
        if (raySphere(o, d, glm::vec3(0.f, cap, 0.f), r, s) && (!found || s.t < hit.t)) {
            hit = s;
            found = true;
        }
    }
    return found;
}

// Meets one collision object; `o` and `d` in world space.
bool rayObject(const btCollisionObject& obj, glm::vec3 o, glm::vec3 d, ShapeHit& hit) {
    const btTransform& pose = obj.getWorldTransform();
    const btMatrix3x3& basis = pose.getBasis();
    const glm::vec3 lo = physics::toGlm((physics::toBt(o) - pose.getOrigin()) * basis);
    const glm::vec3 ld = physics::toGlm(physics::toBt(d) * basis);
    const btCollisionShape& shape = *obj.getCollisionShape();
    bool met = false;
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE:
            met = rayBox(
                lo, ld,
                physics::toGlm(static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin()),
                hit);
            break;
        case SPHERE_SHAPE_PROXYTYPE:
            met = raySphere(lo, ld, glm::vec3(0.f),
                            static_cast<const btSphereShape&>(shape).getRadius(), hit);
            break;
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            met = rayCapsule(lo, ld, capsule.getRadius(), capsule.getHalfHeight(), hit);
            break;
        }
        default:
            break;
    }
    if (met) hit.normal = physics::toGlm(basis * physics::toBt(hit.normal));
    return met;
}

class RayCallback final : public btBroadphaseRayCallback {
public:
    RayCallback(glm::vec3 origin, glm::vec3 dir, float length, bool skipTriggers)
        : origin_(origin), dir_(dir), skipTriggers_(skipTriggers) {
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = dir[i] == 0 ? BT_LARGE_FLOAT : 1.f / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = length;
        best_ = length;
    }
    bool process(const btBroadphaseProxy* proxy) override {
        if (skipTriggers_ && (proxy->m_collisionFilterGroup & physics::kGroupTrigger)) return true;
        const auto& obj = *static_cast<const btCollisionObject*>(proxy->m_clientObject);
        ShapeHit h;
        if (rayObject(obj, origin_, dir_, h) && h.t <= best_) {
            // Equal distances go to the collider that went into the world first.
            if (h.t == best_ && hit_ && obj.getUserIndex2() > hit_->getUserIndex2()) return true;
            best_ = h.t;
            normal_ = h.normal;
            hit_ = &obj;
        }
        return true;
    }
    const btCollisionObject* hit() const { return hit_; }
    float distance() const { return best_; }
    glm::vec3 normal() const { return normal_; }

private:
    glm::vec3 origin_, dir_;
    bool skipTriggers_;
    float best_;
    glm::vec3 normal_{0.f};
    const btCollisionObject* hit_ = nullptr;
};

}  // namespace

GameObject* RaycastHit::gameObject() const {
    Collider* c = collider.get();
    return c ? &c->gameObject() : nullptr;
}

std::optional<RaycastHit> Physics::raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                           QueryTriggers triggers) const {
    impl_->flushPending();
    const float length = glm::length(direction);
    if (!(length > 0) || !(maxDistance > 0) || !std::isfinite(length)) return std::nullopt;
    const float distance = std::min(maxDistance, kLongestRay);
    const glm::vec3 dir = direction / length;
    RayCallback cb(origin, dir, distance, triggers == QueryTriggers::Ignore);
    impl_->broadphase->rayTest(physics::toBt(origin), physics::toBt(origin + dir * distance), cb);
    if (!cb.hit()) return std::nullopt;
    RaycastHit hit;
    hit.collider = impl_->entry(cb.hit()->getUserIndex()).collider;
    hit.distance = cb.distance();
    hit.point = origin + dir * hit.distance;
    hit.normal = cb.normal();
    return hit;
}

Ray Physics::forwardRay(const Transform& from, float height) {
    return Ray{from.position() + glm::vec3(0.f, height, 0.f), from.forward()};
}

}  // namespace engine
