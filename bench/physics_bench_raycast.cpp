// 10,000 rays of 20 m among 5,000 scenery boxes: Physics::raycast against Bullet's own
// closest-hit rayTest on the same boxes, with its default cast and with its more exact GJK
// cast. The setup checks the engine's hits against a brute-force slab test of every box.
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <glm/geometric.hpp>

#include "physics_bench_scene.h"
#include "platform/core/engine.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics.h"

namespace physicsbench {
namespace {

constexpr int kBoxes = 5000, kRays = 10000;
constexpr float kRayLength = 20.f;

struct Rays {
    std::vector<glm::vec3> origins, directions;  // directions of unit length
};

const Scene& boxes() {
    static const Scene s = makeScene(kBoxes, 0, 0);
    return s;
}

const Rays& rays() {
    static const Rays r = [] {
        Rays out;
        Lcg rng(99);
        for (int i = 0; i < kRays; ++i) {
            const float x = rng.uniform(-kArea, kArea), y = rng.uniform(0.2f, 3.f);
            const float z = rng.uniform(-kArea, kArea), a = rng.uniform(0, 6.2831853f);
            const float dy = rng.uniform(-0.2f, 0.1f);
            out.origins.emplace_back(x, y, z);
            out.directions.push_back(glm::normalize(glm::vec3(std::cos(a), dy, std::sin(a))));
        }
        return out;
    }();
    return r;
}

// The exact answer: the nearest box face the ray enters (boxes holding the origin excluded).
float bruteForce(glm::vec3 o, glm::vec3 d) {
    float best = kRayLength + 1;
    for (const Box& b : boxes().statics) {
        const glm::vec3 lo = b.center - b.size * 0.5f - o, hi = b.center + b.size * 0.5f - o;
        float near = -1e30f, far = 1e30f;
        for (int i = 0; i < 3; ++i) {
            float t1 = lo[i] / d[i], t2 = hi[i] / d[i];
            if (t1 > t2) std::swap(t1, t2);
            near = std::max(near, t1);
            far = std::min(far, t2);
        }
        if (near <= far && near >= 0) best = std::min(best, near);
    }
    return best;
}

struct EngineBoxes {
    engine::Engine engine;
    engine::Physics& physics = engine.addService<engine::Physics>(engine.log());
    EngineBoxes() {
        for (const Box& b : boxes().statics) {
            engine::GameObject& o = engine.createObject("Scenery");
            o.transform().setPosition(b.center);
            o.addComponent<engine::BoxCollider>().size = b.size;
        }
        // A few steps, as in a running game: Bullet's broadphase settles resting shapes into
        // its tree for things that do not move.
        for (int i = 0; i < 4; ++i) physics.fixedStep(engine);
    }
};

struct RawBoxes : RawWorld {
    RawBoxes() {
        for (const Box& b : boxes().statics) addBox(b, false);
        for (int i = 0; i < 4; ++i) world.stepSimulation(0.02f, 0);
    }
};

// How many rays hit and how far they went in all, for a check and a counter.
struct Tally {
    int hits = 0;
    double distance = 0;
};

Tally castEngine(const EngineBoxes& w) {
    Tally t;
    const Rays& r = rays();
    for (std::size_t i = 0; i < r.origins.size(); ++i)
        if (auto hit = w.physics.raycast(r.origins[i], r.directions[i], kRayLength)) {
            ++t.hits;
            t.distance += hit->distance;
        }
    return t;
}

Tally castRaw(const RawBoxes& w, int flags) {
    Tally t;
    const Rays& r = rays();
    for (std::size_t i = 0; i < r.origins.size(); ++i) {
        const btVector3 from = RawWorld::bt(r.origins[i]);
        const btVector3 to = RawWorld::bt(r.origins[i] + r.directions[i] * kRayLength);
        btCollisionWorld::ClosestRayResultCallback cb(from, to);
        cb.m_collisionFilterGroup = btBroadphaseProxy::AllFilter;
        cb.m_flags = static_cast<unsigned>(flags);
        w.world.rayTest(from, to, cb);
        if (cb.hasHit()) {
            ++t.hits;
            t.distance += cb.m_closestHitFraction * kRayLength;
        }
    }
    return t;
}

void BM_Raycasts_Engine(benchmark::State& state) {
    EngineBoxes w;
    const Rays& r = rays();
    float worst = 0;
    for (std::size_t i = 0; i < r.origins.size(); ++i) {
        const float exact = bruteForce(r.origins[i], r.directions[i]);
        const auto hit = w.physics.raycast(r.origins[i], r.directions[i], kRayLength);
        // Float rounding only: a grazing ray turns a tiny error in a face's place into a
        // larger one along the ray.
        const float error = hit ? std::fabs(hit->distance - exact) : 0.f;
        worst = std::max(worst, error);
        if (bool(hit) != (exact <= kRayLength) || error > 1e-3f) {
            std::fprintf(stderr, "ray %zu: exact %.5f, engine %s %.5f\n", i, exact,
                         hit ? "hit" : "missed", hit ? hit->distance : 0.f);
            std::abort();
        }
    }
    state.counters["worst_error_mm"] = worst * 1000;
    state.counters["hits"] = castEngine(w).hits;
    for (auto _ : state) benchmark::DoNotOptimize(castEngine(w));
}
BENCHMARK(BM_Raycasts_Engine)->Unit(benchmark::kMillisecond);

void BM_Raycasts_RawBullet(benchmark::State& state) {
    RawBoxes raw;
    state.counters["hits"] = castRaw(raw, 0).hits;
    for (auto _ : state) benchmark::DoNotOptimize(castRaw(raw, 0));
}
BENCHMARK(BM_Raycasts_RawBullet)->Unit(benchmark::kMillisecond);

void BM_Raycasts_RawBulletGjkCast(benchmark::State& state) {
    RawBoxes raw;
    const int gjk = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    state.counters["hits"] = castRaw(raw, gjk).hits;
    for (auto _ : state) benchmark::DoNotOptimize(castRaw(raw, gjk));
}
BENCHMARK(BM_Raycasts_RawBulletGjkCast)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace physicsbench
