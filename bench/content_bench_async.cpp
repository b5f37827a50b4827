// A background load under a running game: 10,000 behaviours on objects kept across loads,
// each with a small update, while the generated scene of 20,000 objects is built on a worker
// thread and then takes over from a small loading scene, as the game's loading screen does. Frames
// run back to back on the main thread (no vsync wait), each timed with the wall clock. Each
// repetition makes five loads at once and five in the background, turn about. Counters
// (milliseconds):
//   usual_ms            median frame before a background load (the highest of the five)
//   worst_over_ms       worst frame during a load, the takeover apart, minus the usual frame
//                       before that load                                    (target: <= 1)
//   over_16ms           frames of the loads above 16.7 ms, takeovers apart   (target: 0)
//   frames              frames a background load took (the most of the five)
//   takeover_ms         the frame in which the scene takes over (adopts and wakes the new
//                       objects, removes the loading scene): the median; takeover_max_ms
//   at_once_ms          the frame of a load at once of the same scene (median)
//   total_over_at_once  median whole background load (call to takeover) / at_once_ms
//                                                                            (target <= 1.2)
//   backwards           1 when the progress a frame saw was ever below an earlier one
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "bench_smoke.h"
#include "content_bench_support.h"
#include "game/game_types.h"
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
constexpr int kRounds = 5;  // loads of each kind per repetition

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
    outrider::registerGameTypes();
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

        // The scene every load below replaces: a loading screen's few objects.
        e.scenes().registerScene("Loading", [](Engine& engine) {
            GameObject& canvas = engine.createObject("Canvas");
            engine.createObject("Bar", &canvas.transform()).addComponent<Drifter>();
        });
        auto toLoadingScreen = [&] {
            e.scenes().loadScene("Loading");
            for (int i = 0; i < 30; ++i) e.runFrame(kFrame);
        };

        // Loads at once and in the background, turn about, so that both meet the same machine.
        std::vector<double> atOnce, totals, takeovers;
        double usual = 0, worst = 0, lastProgress = 0;
        int frames = 0, over16 = 0;
        bool backwards = false, finished = true;
        for (int round = 0; round < kRounds && finished; ++round) {
            toLoadingScreen();
            e.scenes().loadScene("Big");
            atOnce.push_back(timedFrame(e));
            toLoadingScreen();

            std::vector<double> before;
            for (int i = 0; i < 120; ++i) before.push_back(timedFrame(e));
            const double usualNow = median(before);
            usual = std::max(usual, usualNow);

            const auto start = Clock::now();
            engine::AsyncOperation load = e.scenes().loadSceneAsync("Big");
            lastProgress = 0;
            int roundFrames = 0;
            while (load.valid() && !load.isDone() && roundFrames < 100000) {
                const double ms = timedFrame(e);
                ++roundFrames;
                if (load.progress() < lastProgress) backwards = true;
                lastProgress = load.progress();
                if (load.isDone()) {
                    takeovers.push_back(ms);
                } else {
                    worst = std::max(worst, ms - usualNow);
                    if (ms > 1000.0 / 60.0) ++over16;
                }
            }
            totals.push_back(msSince(start));
            frames = std::max(frames, roundFrames);
            finished = load.valid() && !load.failed() && load.isDone();
            for (int i = 0; i < 30; ++i) e.runFrame(kFrame);
        }
        if (!finished) {
            state.SkipWithError("the background load did not finish");
            return;
        }
        const double total = median(totals);
        state.SetIterationTime(total / 1000);
        state.counters["usual_ms"] = usual;
        state.counters["worst_over_ms"] = worst;
        state.counters["over_16ms"] = over16;
        state.counters["frames"] = frames;
        state.counters["takeover_ms"] = median(takeovers);
        state.counters["takeover_max_ms"] = *std::max_element(takeovers.begin(), takeovers.end());
        state.counters["at_once_ms"] = median(atOnce);
        state.counters["total_ms"] = total;
        state.counters["total_over_at_once"] = total / median(atOnce);
        state.counters["backwards"] = backwards ? 1 : 0;
        state.counters["objects"] = static_cast<double>(e.objectCount());
    }
}
BENCHMARK(BM_BackgroundLoad)
    ->Iterations(1)
    ->Repetitions(benchsmoke::repetitions(5))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
