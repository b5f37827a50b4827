// What preparing a frame of the gameplay scene costs the window client's main thread before
// any GL call: gathering what to draw from MainScene (the player walking a circle on the
// green, so the figures move) the old way, every mesh listed again each frame
// (collectDrawList), against the retained list that keeps still meshes in batches and only
// checks them (SceneryCache), side by side, in the world as it is (/1) and with 63 copies of
// its still meshes far away (/64). Needs no display. Only the preparation is timed; the
// simulation frames between run outside the clock.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>

#include "bench_smoke.h"
#include "client/world/draw_list.h"
#include "client/world/figure_motion.h"
#include "client/world/scenery_cache.h"
#include "client/world/texture_colours.h"
#include "client_bench_world.h"
#include "platform/core/engine.h"
#include "platform/runtime/runtime.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr float kCircleRadius = 6.f;

enum class Way { Collect, Retained };

template <Way way>
void BM_ClientPrepare(benchmark::State& state) {
    clientbench::GameRuntime game = clientbench::gameRuntime();
    engine::Engine& e = *game.rt.engine;
    const auto& index = game.index;
    e.scenes().setFinishLoadsEachFrame(true);
    e.scenes().loadScene("MainScene");
    for (int i = 0; i < 60; ++i) e.runFrame(kFrame);
    clientbench::copyStillMeshes(e, static_cast<int>(state.range(0)));

    client::world::TextureColours textures(index, [](const std::string&) {});
    client::world::FigureMotion motion;
    client::world::SceneryCache scenery;
    client::world::DrawList list;
    const auto prepare = [&] {
        if constexpr (way == Way::Collect)
            client::world::collectDrawList(e, list, &textures, &motion);
        else
            scenery.update(e, list, &textures, &motion);
    };
    for (int i = 0; i < 30; ++i) {  // the copies in, the still meshes settled into batches
        e.runFrame(kFrame);
        prepare();
    }
    clientbench::CircleWalk walk(e, kCircleRadius);
    for (auto _ : state) {
        walk.step();
        e.runFrame(kFrame);
        const auto start = std::chrono::steady_clock::now();
        prepare();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["listed"] = static_cast<double>(list.opaque.size() + list.seeThrough.size());
    state.counters["objects"] = static_cast<double>(e.objectCount());
}
BENCHMARK(BM_ClientPrepare<Way::Collect>)
    ->Name("BM_ClientPrepare/Collect")
    ->Arg(1)
    ->Arg(64)
    ->UseManualTime()
    ->Iterations(benchsmoke::iterations(600))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClientPrepare<Way::Retained>)
    ->Name("BM_ClientPrepare/Retained")
    ->Arg(1)
    ->Arg(64)
    ->UseManualTime()
    ->Iterations(benchsmoke::iterations(600))
    ->Unit(benchmark::kMicrosecond);

}  // namespace
