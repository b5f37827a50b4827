// One fixed step of a busy scene with its trigger events, against a raw Bullet step of the
// same scene: 5,000 scenery boxes, 1,000 trigger volumes and 200 kinematic capsules moved by
// code every step along lanes that cross the triggers. The setup runs a whole lap first and
// checks that every crossing gave exactly one enter and one exit.
//
// Also: a trigger volume overlapping 50 scenery boxes against one overlapping none, which
// should cost the same (triggers never pair with scenery).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "physics_bench_scene.h"
#include "platform/core/engine.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"

namespace physicsbench {
namespace {

constexpr int kStatics = 5000, kTriggers = 1000, kMovers = 200;

// Counts the trigger hooks its capsule hears.
struct Counter : engine::Behaviour {
    static inline long enters = 0, exits = 0, stays = 0;
    void onTriggerEnter(engine::Collider&) override { ++enters; }
    void onTriggerStay(engine::Collider&) override { ++stays; }
    void onTriggerExit(engine::Collider&) override { ++exits; }
};

struct EngineWorld {
    engine::Engine engine;
    engine::Physics& physics = engine.addService<engine::Physics>(engine.log());
    std::vector<engine::Transform*> movers;
    long step = 0;

    void addBox(const Box& b, bool trigger) {
        engine::GameObject& o = engine.createObject(trigger ? "Trigger" : "Scenery");
        o.transform().setPosition(b.center);
        auto& c = o.addComponent<engine::BoxCollider>();
        c.size = b.size;
        c.isTrigger = trigger;
    }
    void addMover(glm::vec3 at) {
        engine::GameObject& o = engine.createObject("Capsule");
        o.transform().setPosition(at);
        auto& c = o.addComponent<engine::CapsuleCollider>();
        c.radius = kCapsuleRadius;
        c.height = kCapsuleHeight;
        o.addComponent<engine::Rigidbody>().isKinematic = true;
        o.addComponent<Counter>();
        movers.push_back(&o.transform());
    }
};

template <class World>
void build(World& w, const Scene& s) {
    for (const Box& b : s.statics) w.addBox(b, false);
    for (const Box& b : s.triggers) w.addBox(b, true);
    for (const Lane& l : s.lanes) w.addMover({laneX(l, 0), kCapsuleY, l.z});
}

const Scene& scene() {
    static const Scene s = makeScene(kStatics, kTriggers, kMovers);
    return s;
}

// Moves every capsule to its place at `w.step` and runs the step.
void stepEngine(EngineWorld& w, const Scene& s) {
    for (std::size_t i = 0; i < w.movers.size(); ++i)
        w.movers[i]->setPosition({laneX(s.lanes[i], w.step), kCapsuleY, s.lanes[i].z});
    w.physics.fixedStep(w.engine);
    ++w.step;
}

void stepRaw(RawWorld& w, const Scene& s, long& step) {
    for (std::size_t i = 0; i < w.movers.size(); ++i)
        w.movers[i]->setWorldTransform(
            btTransform(btQuaternion::getIdentity(),
                        btVector3(laneX(s.lanes[i], step), kCapsuleY, s.lanes[i].z)));
    w.world.stepSimulation(0.02f, 0);
    ++step;
}

void BM_TriggerStep_Engine(benchmark::State& state) {
    const Scene& s = scene();
    EngineWorld w;
    build(w, s);
    // A whole lap: every crossing must give one enter and one exit.
    long expectedEnters = 0, expectedExits = 0;
    for (const Box& t : s.triggers)
        for (const Lane& l : s.lanes) {
            if (!lanePasses(t, l)) continue;
            const Crossings c = crossingsOver(t, l, kCycle);
            expectedEnters += c.enters;
            expectedExits += c.exits;
        }
    Counter::enters = Counter::exits = Counter::stays = 0;
    for (int k = 0; k < kCycle; ++k) stepEngine(w, s);
    if (Counter::enters != expectedEnters || Counter::exits != expectedExits) {
        std::fprintf(stderr, "crossings: expected %ld enters and %ld exits, got %ld and %ld\n",
                     expectedEnters, expectedExits, Counter::enters, Counter::exits);
        std::abort();
    }
    state.counters["crossings_per_lap"] = static_cast<double>(expectedExits);
    state.counters["enters_per_lap"] = static_cast<double>(Counter::enters);
    state.counters["exits_per_lap"] = static_cast<double>(Counter::exits);
    state.counters["stays_per_step"] =
        static_cast<double>(Counter::stays) / static_cast<double>(kCycle);
    for (auto _ : state) stepEngine(w, s);
}
BENCHMARK(BM_TriggerStep_Engine)->Unit(benchmark::kMicrosecond);

void BM_TriggerStep_RawBullet(benchmark::State& state) {
    const Scene& s = scene();
    RawWorld w;
    build(w, s);
    long step = 0;
    for (int k = 0; k < kCycle; ++k) stepRaw(w, s, step);  // the same warm-up lap
    for (auto _ : state) stepRaw(w, s, step);
}
BENCHMARK(BM_TriggerStep_RawBullet)->Unit(benchmark::kMicrosecond);

// Both worlds stepped by turns, each step timed on its own: the ratio of the two sums is
// steadier on a busy machine than that of two separate runs.
void BM_TriggerStep_Interleaved(benchmark::State& state) {
    const Scene& s = scene();
    EngineWorld mine;
    build(mine, s);
    RawWorld raw;
    build(raw, s);
    long rawStep = 0;
    for (int k = 0; k < kCycle; ++k) {
        stepEngine(mine, s);
        stepRaw(raw, s, rawStep);
    }
    double engineNs = 0, rawNs = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        stepEngine(mine, s);
        auto t1 = std::chrono::steady_clock::now();
        stepRaw(raw, s, rawStep);
        auto t2 = std::chrono::steady_clock::now();
        engineNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
        rawNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["engine_us"] = engineNs / n / 1000;
    state.counters["raw_us"] = rawNs / n / 1000;
    state.counters["ratio"] = engineNs / rawNs;
}
BENCHMARK(BM_TriggerStep_Interleaved)->Unit(benchmark::kMicrosecond);

// One big trigger with a capsule pacing inside it, and 50 scenery boxes either inside the
// trigger too (arg 50) or far away from it (arg 0).
void BM_TriggerOverlappingScenery(benchmark::State& state) {
    const bool overlapping = state.range(0) > 0;
    EngineWorld w;
    w.addBox({{0, 1, 0}, {20, 2, 20}}, true);
    Lcg rng(7);
    for (int i = 0; i < 50; ++i) {
        const glm::vec3 at(rng.uniform(-8, 8), 0.5f, rng.uniform(-8, 8));
        w.addBox({overlapping ? at : at + glm::vec3(500, 0, 0), {1, 1, 1}}, false);
    }
    w.addMover({0, kCapsuleY, 0});
    long step = 0;
    auto pace = [&] {
        w.movers[0]->setPosition({std::sin(0.05f * static_cast<float>(step++)) * 5, kCapsuleY, 0});
        w.physics.fixedStep(w.engine);
    };
    pace();
    for (auto _ : state) pace();
}
BENCHMARK(BM_TriggerOverlappingScenery)->Arg(0)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace physicsbench
