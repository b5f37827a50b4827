// The character controller's collide-and-slide, on Bullet's convex sweeps.
//
// A move runs in three passes, the way stairs are climbed: up by the step offset (only when
// standing on the ground and moving sideways) plus any upward part of the motion; sideways,
// sliding along what it meets; then down by the step offset plus any downward part, which is
// where it lands and learns whether it stands on walkable ground. Each pass stops `skinWidth`
// short of what it hits, so the next sweep never starts inside something. A step that ends
// on nothing walkable is taken back and the move made again without it.
#include "platform/physics/character_controller.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "platform/core/engine.h"
#include "platform/physics/physics_world.h"

namespace engine {

using physics::Entry;
using physics::toBt;
using physics::toGlm;

namespace {

constexpr int kSlideIterations = 4;
constexpr int kRecoverIterations = 4;
constexpr float kTiny = 1e-5f;
// Contacts with a normal this far up count as below the capsule, this far down as above it.
constexpr float kBelowNormalY = 0.1f;

struct Hit {
    bool hit = false;
    float distance = 0;
    glm::vec3 normal{0.f};
};

// The first solid collider a sweep of the controller's capsule meets, leaving out its own
// object, triggers and the pairs set to be ignored.
class SweepCallback final : public btCollisionWorld::ConvexResultCallback {
public:
    SweepCallback(const Physics::Impl& w, std::int32_t self, btVector3 motion)
        : world_(w), self_(self), motion_(motion) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!(proxy->m_collisionFilterGroup & physics::kGroupSolid)) return false;
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const Entry& me = world_.entry(self_);
        if (o->getUserPointer() == me.owner) return false;
        return !world_.ignoring(self_, o->getUserIndex());
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool inWorld) override {
        const btVector3 n =
            inWorld ? r.m_hitNormalLocal
                    : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (n.dot(motion_) >= 0) return 1;  // moving away from it, or along it
        if (r.m_hitFraction < m_closestHitFraction) {
            m_closestHitFraction = r.m_hitFraction;
            normal = n;
        }
        return r.m_hitFraction;
    }
    btVector3 normal{0, 0, 0};

private:
    const Physics::Impl& world_;
    std::int32_t self_;
    btVector3 motion_;
};

// The deepest overlap of the capsule with solid colliders, to push it out along.
class OverlapCallback final : public btCollisionWorld::ContactResultCallback {
public:
    OverlapCallback(const Physics::Impl& w, std::int32_t self, const btCollisionObject* me)
        : world_(w), self_(self), me_(me) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!(proxy->m_collisionFilterGroup & physics::kGroupSolid)) return false;
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o->getUserPointer() == world_.entry(self_).owner) return false;
        return !world_.ignoring(self_, o->getUserIndex());
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        const float d = cp.getDistance();
        if (d < depth) {
            depth = d;
            // The normal points from the second object toward the first.
            push = (w0->getCollisionObject() == me_ ? 1.f : -1.f) * toGlm(cp.m_normalWorldOnB);
        }
        return 0;
    }
    float depth = 0;
    glm::vec3 push{0.f};

private:
    const Physics::Impl& world_;
    std::int32_t self_;
    const btCollisionObject* me_;
};

struct Mover {
    Physics::Impl& world;
    std::int32_t slot;
    const btConvexShape& shape;
    float skin;
    float walkableY;  // cos of the slope limit
    std::uint8_t flags = kCollidedNone;
    bool grounded = false;

    Hit sweep(glm::vec3 from, glm::vec3 motion) const {
        const btVector3 m = toBt(motion);
        SweepCallback cb(world, slot, m);
        const btTransform a(btQuaternion::getIdentity(), toBt(from));
        const btTransform b(btQuaternion::getIdentity(), toBt(from + motion));
        world.world->convexSweepTest(&shape, a, b, cb);
        Hit h;
        if (!cb.hasHit()) return h;
        h.hit = true;
        h.distance = cb.m_closestHitFraction * glm::length(motion);
        h.normal = glm::normalize(toGlm(cb.normal));
        return h;
    }

    void note(glm::vec3 n) {
        if (n.y > kBelowNormalY) {
            flags |= kCollidedBelow;
            if (n.y >= walkableY) grounded = true;
        } else if (n.y < -kBelowNormalY) {
            flags |= kCollidedAbove;
        } else {
            flags |= kCollidedSides;
        }
    }

    // Moves `pos` by `motion`, sliding along what it meets. The landing pass (`landing`)
    // stops on walkable ground instead of sliding down it.
    void slide(glm::vec3& pos, glm::vec3 motion, bool landing) {
        const glm::vec3 intended = motion;
        glm::vec3 planes[kSlideIterations];
        int planeCount = 0;
        for (int it = 0; it < kSlideIterations; ++it) {
            const float len = glm::length(motion);
            if (len < kTiny) return;
            const glm::vec3 dir = motion / len;
            const Hit h = sweep(pos, motion);
            if (!h.hit) {
                pos += motion;
                return;
            }
            note(h.normal);
            const float advance = backOff(h, dir, len);
            pos += dir * advance;
            motion -= dir * advance;
            if (landing && h.normal.y >= walkableY) return;
            glm::vec3 n = h.normal;
            // Walls and slopes too steep to walk are slid along, never climbed.
            if (!landing && n.y < walkableY) {
                n.y = 0;
                const float nl = glm::length(n);
                if (nl < kTiny) return;
                n /= nl;
            }
            motion -= n * glm::dot(motion, n);
            // Between two planes: follow the crease; a third makes a corner.
            for (int p = 0; p < planeCount; ++p) {
                if (glm::dot(motion, planes[p]) >= 0) continue;
                const glm::vec3 crease = glm::cross(planes[p], n);
                const float cl = glm::length(crease);
                if (cl < kTiny) return;
                motion = crease / cl * glm::dot(motion, crease / cl);
                break;
            }
            planes[planeCount++] = n;
            if (glm::dot(motion, intended) <= 0) return;
        }
    }

    // How far to go toward a hit so that the gap along its normal is the skin width.
    float backOff(const Hit& h, glm::vec3 dir, float len) const {
        const float facing = std::max(-glm::dot(dir, h.normal), 0.1f);
        return std::clamp(h.distance - skin / facing, 0.f, len);
    }

    // The landing pass: down by `drop`, probing a little further so that a controller
    // standing still on the ground still finds it.
    void land(glm::vec3& pos, float drop) {
        const glm::vec3 dir(0.f, -1.f, 0.f);
        const Hit h = sweep(pos, dir * (drop + 2.f * skin));
        if (!h.hit) {
            pos += dir * drop;
            return;
        }
        note(h.normal);
        const float advance = backOff(h, dir, drop);
        pos += dir * advance;
        if (h.normal.y >= walkableY) return;
        glm::vec3 rest = dir * (drop - advance);  // down a steep slope: slide along it
        rest -= h.normal * glm::dot(rest, h.normal);
        slide(pos, rest, true);
    }

    void recover(glm::vec3& pos, btCollisionObject& object) {
        for (int it = 0; it < kRecoverIterations; ++it) {
            object.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(pos)));
            OverlapCallback cb(world, slot, &object);
            world.world->contactTest(&object, cb);
            if (cb.depth >= -kTiny) return;
            pos += cb.push * (-cb.depth + 0.1f * skin);
        }
    }

    glm::vec3 run(glm::vec3 start, glm::vec3 motion, float step) {
        glm::vec3 pos = start;
        const glm::vec3 side(motion.x, 0.f, motion.z);
        const float up = step + std::max(motion.y, 0.f);
        float lifted = 0;
        if (up > 0) {
            const Hit h = sweep(pos, glm::vec3(0.f, up, 0.f));
            lifted = h.hit ? std::clamp(h.distance - skin, 0.f, up) : up;
            if (h.hit && motion.y > 0) note(h.normal);
            pos.y += lifted;
        }
        slide(pos, side, false);
        land(pos, std::min(lifted, step) + std::max(-motion.y, 0.f));
        return pos;
    }
};

}  // namespace

std::uint8_t Physics::Impl::moveController(CharacterController& cc, glm::vec3 motion) {
    flushPending();
    Transform& t = cc.transform();
    const std::int32_t slot = cc.link_.slot;
    if (slot < 0) {  // not in this world (no shape yet): moves freely
        t.setPosition(t.position() + motion);
        cc.grounded_ = false;
        return kCollidedNone;
    }
    Entry& e = entry(slot);
    if (t.lossyScale() != e.scale) rebuildShape(e, slot);
    auto& shape = static_cast<btConvexShape&>(*e.shape);
    const glm::vec3 origin = t.position();
    const glm::vec3 offset = t.rotation() * e.params.offset;
    const float slope = std::clamp(cc.slopeLimit, 0.f, 90.f);
    Mover mover{*this, slot, shape, std::max(cc.skinWidth, 1e-4f),
                std::cos(glm::radians(slope)) - 1e-4f};

    glm::vec3 start = origin + offset;
    mover.recover(start, *e.object);
    const bool stepping = cc.grounded_ && cc.stepOffset > 0 && (motion.x != 0 || motion.z != 0);
    glm::vec3 end = mover.run(start, motion, stepping ? cc.stepOffset : 0.f);
    if (stepping && !mover.grounded) {  // the step led nowhere walkable: move without it
        mover.flags = kCollidedNone;
        mover.grounded = false;
        end = mover.run(start, motion, 0.f);
    }
    const btTransform pose(btQuaternion::getIdentity(), toBt(end));
    e.object->setWorldTransform(pose);
    e.object->setInterpolationWorldTransform(pose);
    world->updateSingleAabb(e.object.get());
    t.setPosition(end - offset);

    const float dt = cc.engine().time().deltaTime();
    cc.velocity_ = dt > 0 ? (end - (origin + offset)) / dt : glm::vec3(0.f);
    cc.grounded_ = mover.grounded;
    return mover.flags;
}

std::uint8_t CharacterController::move(glm::vec3 motion) {
    if (!isActiveAndEnabled()) return kCollidedNone;
    if (Physics* p = engine().findService<Physics>())
        return p->impl().moveController(*this, motion);
    transform().setPosition(transform().position() + motion);
    grounded_ = false;
    velocity_ = glm::vec3(0.f);
    return kCollidedNone;
}

void CharacterController::onEnable() {
    if (Physics* p = engine().findService<Physics>()) p->impl().enable(*this, link_);
}

void CharacterController::onDisable() {
    if (Physics* p = engine().findService<Physics>()) p->impl().disable(*this, link_);
    grounded_ = false;
}

}  // namespace engine
