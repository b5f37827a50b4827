// One frame of a walking crowd through our components (Engine::runFrame with NavMeshAgents,
// which the Navigation service moves) against DetourCrowd driven directly (dtCrowd::update on
// the same mesh, with the same agents, parameters, starts and targets). Both walks run in the
// same loop, a frame of each per iteration, timed one by one, so a busy machine slows both
// alike. The time reported is ours; the counters give raw Detour's, the ratio and our extra
// cost per agent. The budget is ours <= 1.1 x raw + 0.3 us per agent.
//
// The world: a 140 m square of ground with a 6 x 6 field of crates in the middle. The agents
// stand in a block on the west side, 1.5 m apart, and each walks to the same place in a block
// on the east side, through the crates. Every repetition is one walk of 600 frames (10 s at 60
// frames a second; nobody arrives), so each measures the same mix of planning and walking.
// The two walks are the same bit for bit (the tests check determinism; here it is by
// construction: same mesh, same order of agents, same requests).
//
// BM_BuildMesh: building the mesh of a town-sized scene (a 300 m square of ground and a few
// buildings) as a surface wakes, at a coarse and at the default cell size.
#include <benchmark/benchmark.h>

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <chrono>
#include <memory>
#include <vector>

#include "bench_smoke.h"
#include "platform/core/engine.h"
#include "platform/nav/nav_crowd_params.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_mesh_surface.h"
#include "platform/nav/nav_query.h"
#include "platform/nav/navigation.h"
#include "platform/physics/colliders.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kFrames = 600;

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}

struct World {
    engine::Engine engine;
    engine::Navigation& nav;
    std::vector<glm::vec3> starts, goals;

    explicit World(int count) : nav(engine.addService<engine::Navigation>(engine.log())) {
        auto box = [&](glm::vec3 at, glm::vec3 size) {
            engine::GameObject& o = engine.createObject("Box");
            o.transform().setPosition(at);
            o.addComponent<engine::BoxCollider>().size = size;
        };
        box({0, -0.5f, 0}, {140, 1, 140});
        for (int i = 0; i < 6; ++i)
            for (int j = 0; j < 6; ++j)
                box({-20.f + 8.f * static_cast<float>(i), 1.f, -20.f + 8.f * static_cast<float>(j)},
                    {3, 2, 3});
        engine.createObject("World").addComponent<engine::NavMeshSurface>();
        const int rows = 25;
        for (int i = 0; i < count; ++i) {
            const float x = -65.f + 1.5f * static_cast<float>(i / rows);
            const float z = -18.f + 1.5f * static_cast<float>(i % rows);
            starts.push_back({x, 0, z});
            goals.push_back({x + 95.f, 0, z});
        }
    }

    void addAgents() {
        for (std::size_t i = 0; i < starts.size(); ++i) {
            engine::GameObject& o = engine.createObject("Walker");
            o.transform().setPosition(starts[i]);
            o.addComponent<engine::NavMeshAgent>().setDestination(goals[i]);
        }
    }
};

// DetourCrowd on the mesh of `w`, with the agents NavMeshAgent's defaults give.
struct RawCrowd {
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    dtCrowd* crowd = dtAllocCrowd();

    explicit RawCrowd(const World& w) {
        const int count = static_cast<int>(w.starts.size());
        query->init(w.nav.detourMesh(), 2048);
        crowd->init(count, 1.f, w.nav.detourMesh());
        const dtCrowdAgentParams params = engine::crowdParams(0.5f, 2.f, 3.5f, 8.f);
        const glm::vec3 box(engine::kNearestAcross, engine::kNearestUp, engine::kNearestAcross);
        for (std::size_t i = 0; i < w.starts.size(); ++i) {
            glm::vec3 start, goal;
            dtPolyRef ref = 0;
            engine::nearestOnMesh(*query, w.starts[i], box, start);
            engine::nearestOnMesh(*query, w.goals[i], box, goal, &ref);
            crowd->requestMoveTarget(crowd->addAgent(&start.x, &params), ref, &goal.x);
        }
    }
    ~RawCrowd() {
        dtFreeCrowd(crowd);
        dtFreeNavMeshQuery(query);
    }
    RawCrowd(const RawCrowd&) = delete;
    RawCrowd& operator=(const RawCrowd&) = delete;
};

void BM_CrowdFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    World ours(count);
    ours.addAgents();
    World base(count);  // its own mesh (the same one, built again) for the raw crowd
    RawCrowd raw(base);
    double oursSeconds = 0, rawSeconds = 0;
    for (auto _ : state) {
        Clock::time_point t = Clock::now();
        ours.engine.runFrame(kFrame);
        const double o = secondsSince(t);
        t = Clock::now();
        raw.crowd->update(static_cast<float>(kFrame), nullptr);
        const double r = secondsSince(t);
        state.SetIterationTime(o);
        oursSeconds += o;
        rawSeconds += r;
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["agents"] = static_cast<double>(ours.nav.crowdSize());
    state.counters["raw_us"] = rawSeconds / frames * 1e6;
    state.counters["ratio"] = oursSeconds / rawSeconds;
    state.counters["extra_us_per_agent"] = (oursSeconds - rawSeconds) / frames * 1e6 / count;
    state.counters["budget_ratio"] =
        oursSeconds / (1.1 * rawSeconds + 0.3e-6 * count * frames);  // <= 1 is within budget
}

void BM_BuildMesh(benchmark::State& state) {
    const float cellSize = static_cast<float>(state.range(0)) / 10.f;
    engine::Engine e;
    engine::Navigation& nav = e.addService<engine::Navigation>(e.log());
    auto box = [&](glm::vec3 at, glm::vec3 size) {
        engine::GameObject& o = e.createObject("Box");
        o.transform().setPosition(at);
        o.addComponent<engine::BoxCollider>().size = size;
    };
    box({0, -0.5f, 0}, {300, 1, 300});
    box({31, 2, 37}, {6, 4, 6});
    box({-25, 2, 48}, {6, 4, 5});
    box({6, 2.5f, -29}, {10, 5, 6});
    box({38, 0.25f, -128}, {2, 0.5f, 0.6f});
    engine::GameObject& world = e.createObject("World");
    e.beginWakeBatch();
    engine::NavMeshSurface& surface = world.addComponent<engine::NavMeshSurface>();
    surface.cellSize = cellSize;
    surface.cellHeight = cellSize / 2.f;
    e.endWakeBatch();
    for (auto _ : state) benchmark::DoNotOptimize(surface.buildNavMesh());
    state.counters["polygons"] = static_cast<double>(nav.polygonCount());
}

BENCHMARK(BM_BuildMesh)->Arg(5)->Arg(2)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_CrowdFrame)
    ->Arg(25)
    ->Arg(100)
    ->Arg(500)
    ->Iterations(benchsmoke::iterations(kFrames))
    ->Repetitions(benchsmoke::repetitions(5))
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
