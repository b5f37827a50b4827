// What a frame of the window client costs in the gameplay scene: MainScene at 1280 x 720
// with the player walking a circle on the green (so the view and the culling change), drawn
// every frame without waiting for the display. Run it under a display; on a machine without a
// screen, with Mesa's software renderer:
//     xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" build/release/bench/client_bench
//
// Each iteration is one frame: the window's events, the simulation, the drawing and the swap.
// Reported: the median and the 99th percentile of the frame time, and the share of it that is
// simulation (everything but the drawing). BM_ClientFrame/64 adds 63 copies of the world's
// still meshes (client_bench_world.h),
// each copy a tile of a grid far beyond the camera's reach, so the difference to /1 is what
// a frame pays per still object that it does not show.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bench_smoke.h"
#include "client/client.h"
#include "client_bench_world.h"
#include "platform/content/scene_loader.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/runtime/runtime.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr float kCircleRadius = 6.f;

double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(std::ceil(p * static_cast<double>(values.size())));
    return values[std::min(values.size() - 1, index == 0 ? 0 : index - 1)];
}

void BM_ClientFrame(benchmark::State& state) {
    std::string why;
    if (!client::displayAvailable(&why)) {
        state.SkipWithError(("no display: " + why).c_str());
        return;
    }
    clientbench::GameRuntime game = clientbench::gameRuntime();
    engine::Runtime& rt = game.rt;
    engine::Engine& e = *rt.engine;
    const auto& index = game.index;
    client::ClientOptions co;
    co.width = 1280;
    co.height = 720;
    co.vsync = false;
    std::unique_ptr<client::Client> window = client::Client::open(rt, index, co, &why);
    if (!window) {
        state.SkipWithError(("no window: " + why).c_str());
        return;
    }
    e.scenes().setFinishLoadsEachFrame(true);
    e.scenes().loadScene("MainScene");
    for (int i = 0; i < 60; ++i) {  // the scene in, the fade over
        window->pumpEvents();
        e.runFrame(kFrame);
    }
    const int copies = static_cast<int>(state.range(0));
    clientbench::copyStillMeshes(e, copies);
    for (int i = 0; i < 30; ++i) {  // the copies settled in
        window->pumpEvents();
        e.runFrame(kFrame);
    }
    clientbench::CircleWalk walk(e, kCircleRadius);

    std::vector<double> frameMs, simulationMs;
    for (auto _ : state) {
        walk.step();
        const auto start = std::chrono::steady_clock::now();
        window->pumpEvents();
        e.runFrame(kFrame);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        frameMs.push_back(ms);
        simulationMs.push_back(std::max(0.0, ms - window->lastFrame().drawMs));
    }
    double frameSum = 0, simulationSum = 0;
    for (std::size_t i = 0; i < frameMs.size(); ++i) {
        frameSum += frameMs[i];
        simulationSum += simulationMs[i];
    }
    state.counters["median_ms"] = percentile(frameMs, 0.5);
    state.counters["p99_ms"] = percentile(frameMs, 0.99);
    state.counters["simulation_share"] = frameSum > 0 ? simulationSum / frameSum : 0;
    state.counters["width"] = window->drawableSize().x;
    state.counters["height"] = window->drawableSize().y;
    state.counters["objects"] = static_cast<double>(e.objectCount());
}
BENCHMARK(BM_ClientFrame)
    ->Arg(1)
    ->Arg(64)
    ->Iterations(benchsmoke::iterations(600))
    ->Unit(benchmark::kMillisecond);

}  // namespace
