#pragma once
// The benchmark scenes of physics, described once and built twice: through the engine
// (objects with colliders, the Physics service) and directly in Bullet, with the same shapes,
// the same collision filter groups and the same world settings, so that the difference is
// what the engine adds.
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

namespace physicsbench {

// A small deterministic generator (the scene must be the same in every run).
class Lcg {
public:
    explicit Lcg(std::uint64_t seed) : s_(seed) {}
    float uniform(float lo, float hi) {
        s_ = s_ * 6364136223846793005ull + 1442695040888963407ull;
        return lo + (hi - lo) * static_cast<float>(s_ >> 40) / static_cast<float>(1 << 24);
    }

private:
    std::uint64_t s_;
};

struct Box {
    glm::vec3 center, size;
};

// Kinematic capsules walk along +x on lanes of fixed z, one `kStride` per step, and wrap
// from +kWrap to -kWrap, outside every trigger.
constexpr float kArea = 100.f;  // scenery and triggers lie within +-kArea in x and z
constexpr float kWrap = 105.f;
constexpr float kStride = 0.1f;
constexpr int kCycle = static_cast<int>(2 * kWrap / kStride + 0.5f);  // steps per lap
constexpr float kCapsuleRadius = 0.4f, kCapsuleHeight = 1.8f, kCapsuleY = 1.f;
constexpr float kBoxMargin = 0.04f;  // Bullet's, which rounds box edges

struct Lane {
    float z;
    int phase;  // step of the lap it starts at
};

inline float laneX(const Lane& lane, long step) {
    const long k = (lane.phase + step) % kCycle;
    return -kWrap + kStride * static_cast<float>(k);
}

struct Scene {
    std::vector<Box> statics, triggers;
    std::vector<Lane> lanes;
};

// Whether a capsule at (x, z) overlaps a trigger box (which spans the capsule's height): the
// distance in the ground plane to the box, whose vertical edges Bullet rounds by its margin.
inline float overlapDepth(const Box& b, float x, float z) {
    const float hx = b.size.x / 2 - kBoxMargin, hz = b.size.z / 2 - kBoxMargin;
    const float dx = std::max(std::fabs(x - b.center.x) - hx, 0.f);
    const float dz = std::max(std::fabs(z - b.center.z) - hz, 0.f);
    return std::sqrt(dx * dx + dz * dz) - (kCapsuleRadius + kBoxMargin);
}

// Steps of a lap at which lane `l` overlaps trigger `t`, and how many separate crossings
// that makes in a lap (a crossing running over the lap's end counts once).
struct Crossings {
    long enters = 0, exits = 0;
    bool ambiguous = false;  // some step lies too close to the boundary to call
};

// Whether a lane comes near a trigger at all.
inline bool lanePasses(const Box& t, const Lane& l) {
    return std::fabs(l.z - t.center.z) < t.size.z / 2 + kCapsuleRadius + kBoxMargin + 0.1f;
}

inline Crossings crossingsOver(const Box& t, const Lane& l, long steps) {
    Crossings c;
    bool inside = false;
    for (long k = 0; k < steps; ++k) {
        const float depth = overlapDepth(t, laneX(l, k), l.z);
        if (std::fabs(depth) < 5e-3f) c.ambiguous = true;
        const bool now = depth < 0;
        if (now && !inside) ++c.enters;
        if (!now && inside) ++c.exits;
        inside = now;
    }
    return c;
}

// Scenery boxes on the ground, trigger volumes the capsules' height, lanes across the area.
// Triggers that some step of some lane would touch too closely to call are nudged.
inline Scene makeScene(int statics, int triggers, int lanes) {
    Scene s;
    Lcg rng(20240611);
    for (int i = 0; i < statics; ++i) {
        const glm::vec3 size(rng.uniform(1, 3), rng.uniform(1, 3), rng.uniform(1, 3));
        s.statics.push_back(
            {{rng.uniform(-kArea, kArea), size.y / 2, rng.uniform(-kArea, kArea)}, size});
    }
    for (int i = 0; i < lanes; ++i)
        s.lanes.push_back(
            {-kArea + (2 * kArea) * (static_cast<float>(i) + 0.5f) / static_cast<float>(lanes),
             static_cast<int>(rng.uniform(0, static_cast<float>(kCycle)))});
    for (int i = 0; i < triggers; ++i) {
        Box t{{rng.uniform(-kArea, kArea), 1.f, rng.uniform(-kArea, kArea)},
              {rng.uniform(2, 5), 2.f, rng.uniform(2, 5)}};
        for (bool clear = false; !clear;) {
            clear = true;
            for (const Lane& l : s.lanes) {
                if (!lanePasses(t, l)) continue;
                if (crossingsOver(t, l, kCycle).ambiguous) {
                    t.center += glm::vec3(0.037f, 0, 0.029f);
                    clear = false;
                    break;
                }
            }
        }
        s.triggers.push_back(t);
    }
    return s;
}

// Collision filter groups, as the engine gives them: scenery pairs with simulated bodies
// only, triggers with moving solids only, kinematic bodies with simulated bodies and
// triggers.
constexpr int kStatic = 1, kDynamic = 2, kMover = 4, kTrigger = 8;

// The scene built straight in Bullet, as a Bullet user would for the same behaviour.
struct RawWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<btRigidBody*> movers;

    RawWorld() { world.setForceUpdateAllAabbs(false); }
    ~RawWorld() {
        for (auto& o : objects) world.removeCollisionObject(o.get());
    }

    static btVector3 bt(glm::vec3 v) { return {v.x, v.y, v.z}; }

    void addBox(const Box& b, bool trigger) {
        shapes.push_back(std::make_unique<btBoxShape>(bt(b.size * 0.5f)));
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shapes.back().get());
        o->setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(b.center)));
        o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                             (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
        o->setActivationState(ISLAND_SLEEPING);
        world.addCollisionObject(o.get(), trigger ? kTrigger : kStatic,
                                 trigger ? kDynamic | kMover : kDynamic);
        objects.push_back(std::move(o));
    }

    void addMover(glm::vec3 at) {
        shapes.push_back(
            std::make_unique<btCapsuleShape>(kCapsuleRadius, kCapsuleHeight - 2 * kCapsuleRadius));
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shapes.back().get());
        info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), bt(at));
        auto body = std::make_unique<btRigidBody>(info);
        body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        body->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(body.get(), kMover, kDynamic | kTrigger);
        movers.push_back(body.get());
        objects.push_back(std::move(body));
    }
};

}  // namespace physicsbench
