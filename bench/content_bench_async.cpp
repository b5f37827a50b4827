// A background load under a running game: 10,000 behaviours on objects kept across loads,
// each with a small update, while the generated scene of 20,000 objects is built on a worker
// thread and then takes over from the same scene loaded before. Frames run back to back on
// the main thread (no vsync wait), each timed with the wall clock. Counters (milliseconds):
//   usual_ms           median frame before the load
//   worst_ms           worst frame while the load ran (the takeover frame apart)
//   worst_over_ms      worst_ms - usual_ms                       (target: <= 1)
//   over_16ms          frames of the load above 16.7 ms           (target: 0)
//   takeover_ms        the frame in which the scene takes over (adopts and wakes the new
//                      objects, removes the old scene)
//   at_once_ms         the frame of a load at once of the same scene, from the same state
//   total_over_at_once whole background load (call to takeover) / at_once_ms (target <= 1.2)
//   backwards          1 when the progress a frame saw was ever below an earlier one
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "content_bench_support.h"
#include "mission/mission_types.h"
#include "platform/content/asset_kinds.h"
#include "platform/content/content_index.h"
#include "platform/content/scene_loader.h"
#include "platform/core/engine.h"
#include "platform/runtime/runtime.h"

namespace {

using Clock = std::chrono::steady_clock;
using engine::Behaviour;
using engine::Engine;
using engine::GameObject;
using namespace contentbench;

constexpr double kFrame = 1.0 / 60.0;

double msSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

struct Drifter : Behaviour {
    void update() override {
        transform().setLocalPosition(transform().localPosition() + glm::vec3(0.01f, 0, 0));
    }
};

double timedFrame(Engine& e) {
    const auto t = Clock::now();
    e.runFrame(kFrame);
    return msSince(t);
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void BM_BackgroundLoad(benchmark::State& state) {
    engine::registerEngineTypes();
    engine::content::registerEngineAssetKinds();
    outrider::registerMissionTypes();
    const GeneratedContent& content = generatedContent();
    for (auto _ : state) {
        engine::RuntimeOptions options;
        options.store = engine::RuntimeOptions::StoreKind::Memory;
        options.maxKeptLogLines = 1000;
        engine::Runtime rt = engine::makeRuntime(options);
        Engine& e = *rt.engine;
        e.time().setFixedDeltaTime(1e9);  // no fixed steps: the frames are update passes
        for (int i = 0; i < 10000; ++i) {
            GameObject& o = e.createObject("kept");
            o.addComponent<Drifter>();
            e.keepAcrossLoads(o);
        }
        engine::content::registerScenes(std::make_shared<const engine::content::ContentIndex>(
                                            engine::content::ContentIndex::scan(content.root)),
                                        e.scenes());
        for (int i = 0; i < 60; ++i) e.runFrame(kFrame);

        // A load at once, twice: the first puts the scene in place, the second (timed) replaces
        // it, as the background load below will.
        e.scenes().loadScene("Big");
        e.runFrame(kFrame);
        for (int i = 0; i < 30; ++i) e.runFrame(kFrame);
        e.scenes().loadScene("Big");
        const double atOnce = timedFrame(e);
        for (int i = 0; i < 30; ++i) e.runFrame(kFrame);

        std::vector<double> before;
        for (int i = 0; i < 120; ++i) before.push_back(timedFrame(e));
        const double usual = median(before);

        const auto start = Clock::now();
        engine::AsyncOperation load = e.scenes().loadSceneAsync("Big");
        double worst = 0, takeover = 0, lastProgress = 0;
        int frames = 0, over16 = 0;
        bool backwards = false;
        while (load.valid() && !load.isDone() && frames < 100000) {
            const double ms = timedFrame(e);
            ++frames;
            if (load.progress() < lastProgress) backwards = true;
            lastProgress = load.progress();
            if (load.isDone()) {
                takeover = ms;
            } else {
                worst = std::max(worst, ms);
                if (ms > 1000.0 / 60.0) ++over16;
            }
        }
        const double total = msSince(start);
        if (!load.valid() || load.failed() || !load.isDone()) {
            state.SkipWithError("the background load did not finish");
            return;
        }
        state.SetIterationTime(total / 1000);
        state.counters["usual_ms"] = usual;
        state.counters["worst_ms"] = worst;
        state.counters["worst_over_ms"] = worst - usual;
        state.counters["over_16ms"] = over16;
        state.counters["frames"] = frames;
        state.counters["takeover_ms"] = takeover;
        state.counters["at_once_ms"] = atOnce;
        state.counters["total_ms"] = total;
        state.counters["total_over_at_once"] = total / atOnce;
        state.counters["backwards"] = backwards ? 1 : 0;
        state.counters["objects"] = static_cast<double>(e.objectCount());
    }
}
BENCHMARK(BM_BackgroundLoad)
    ->Iterations(1)
    ->Repetitions(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
