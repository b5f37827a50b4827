#pragma once
// The small town the player benchmarks play in, and the paired timing they share.
//
// The town: a 240 m square of ground and 324 boxes (houses, 6 to 12 m across and 4 to 12 m
// tall) on an 18 x 18 grid of blocks with streets between, round an open square in the
// middle. Each benchmark builds two towns in full runtimes (makeRuntime, in-memory store):
// one with the thing measured (a walking player, a ridden horse, a driven car) and one with
// the same objects standing bare. Both run in the same loop, a frame of each per iteration,
// each timed on its own, so a busy machine slows both alike. The time reported is the first
// town's frame; the counters give the bare frame's and the difference, whose budget is 20 us.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <string>

#include <glm/vec3.hpp>

#include "platform/core/engine.h"
#include "platform/physics/colliders.h"
#include "platform/runtime/runtime.h"

namespace playerbench {

constexpr double kFrame = 1.0 / 60.0;
constexpr double kBudgetSeconds = 20e-6;

inline engine::Runtime townRuntime() {
    engine::RuntimeOptions o;
    o.store = engine::RuntimeOptions::StoreKind::Memory;
    return engine::makeRuntime(o);
}

// What stands on the square: nothing, benches all over it, or benches only round its edge
// (clear of a car's circle in the middle).
enum class Square { Open, Benches, BenchesAtTheEdge };

inline void buildTown(engine::Engine& e, Square square) {
    constexpr int kBlocks = 18;
    constexpr float kBlock = 13.f;  // m from one block's centre to the next
    auto box = [&](glm::vec3 at, glm::vec3 size) {
        engine::GameObject& o = e.createObject("House");
        o.transform().setPosition(at);
        o.addComponent<engine::BoxCollider>().size = size;
    };
    box({0, -0.5f, 0}, {240, 1, 240});
    const float half = (kBlocks - 1) * kBlock / 2.f;
    for (int i = 0; i < kBlocks; ++i) {
        for (int j = 0; j < kBlocks; ++j) {
            const float x = -half + kBlock * static_cast<float>(i);
            const float z = -half + kBlock * static_cast<float>(j);
            if (std::fabs(x) < 20.f && std::fabs(z) < 20.f) {
                const bool edge = std::fabs(x) > 10.f || std::fabs(z) > 10.f;
                if (square == Square::Benches || (square == Square::BenchesAtTheEdge && edge))
                    box({x, 0.25f, z}, {1, 0.5f, 1});
                continue;
            }
            const float w = 6.f + static_cast<float>((i * 7 + j * 3) % 7);
            const float h = 4.f + static_cast<float>((i * 5 + j) % 9);
            box({x, h / 2.f, z}, {w, h, w});
        }
    }
}

// Times a frame of `measured` and one of `bare` per iteration, reports the measured frame's
// time, and sets the counters `<bareName>_us`, "extra_us", "budget_ratio" and
// "from_square_m" (how far `mover` ended from the middle of the square).
inline void timeFramePairs(benchmark::State& state, engine::Engine& measured, engine::Engine& bare,
                           const std::string& bareName, const engine::Transform& mover) {
    using Clock = std::chrono::steady_clock;
    auto since = [](Clock::time_point t) {
        return std::chrono::duration<double>(Clock::now() - t).count();
    };
    double measuredSeconds = 0, bareSeconds = 0;
    for (auto _ : state) {
        Clock::time_point t = Clock::now();
        measured.runFrame(kFrame);
        const double m = since(t);
        t = Clock::now();
        bare.runFrame(kFrame);
        bareSeconds += since(t);
        measuredSeconds += m;
        state.SetIterationTime(m);
    }
    const double frames = static_cast<double>(state.iterations());
    const glm::vec3 at = mover.position();
    state.counters[bareName + "_us"] = bareSeconds / frames * 1e6;
    state.counters["extra_us"] = (measuredSeconds - bareSeconds) / frames * 1e6;
    state.counters["budget_ratio"] = (measuredSeconds - bareSeconds) / frames / kBudgetSeconds;
    state.counters["from_square_m"] = std::sqrt(at.x * at.x + at.z * at.z);
}

}  // namespace playerbench
