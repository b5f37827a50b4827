// What riding adds to a frame: the whole runtime (makeRuntime, in-memory store) stepping a
// small town, once with the player seated on a horse (Rider, Mount, both on character
// controllers) galloping, once with the same horse and player standing as bare character
// controllers that nothing moves. Both towns run in the same loop, a frame of each per
// iteration, timed one by one, so a busy machine slows both alike. The time reported is the
// riding frame's; the counters give the bare frame's and the difference, whose budget is
// 20 us a frame.
//
// The town: a 240 m square of ground and 320 boxes (houses, 6 to 12 m across) on an 18 x 18
// grid of blocks with streets between, and an open square of 40 m in the middle. The rider
// holds "w", "left shift" and "d", so the horse gallops a circle of about 10 m radius round
// the square's middle for as long as the benchmark runs.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/packages/riding/mount.h"
#include "platform/packages/riding/rider.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/colliders.h"
#include "platform/runtime/runtime.h"

namespace {

constexpr double kHorseFrame = 1.0 / 60.0;
constexpr int kHorseBlocks = 18;
constexpr float kHorseBlock = 13.f;  // m from one block's centre to the next

using HorseClock = std::chrono::steady_clock;

double horseSecondsSince(HorseClock::time_point t) {
    return std::chrono::duration<double>(HorseClock::now() - t).count();
}

engine::Runtime horseRuntime() {
    engine::RuntimeOptions o;
    o.store = engine::RuntimeOptions::StoreKind::Memory;
    return engine::makeRuntime(o);
}

struct HorseTown {
    engine::Runtime rt = horseRuntime();
    engine::GameObject* horse = nullptr;
    engine::Rider* rider = nullptr;

    explicit HorseTown(bool riding) {
        engine::Engine& e = *rt.engine;
        auto box = [&](glm::vec3 at, glm::vec3 size) {
            engine::GameObject& o = e.createObject("House");
            o.transform().setPosition(at);
            o.addComponent<engine::BoxCollider>().size = size;
        };
        box({0, -0.5f, 0}, {240, 1, 240});
        const float half = (kHorseBlocks - 1) * kHorseBlock / 2.f;
        for (int i = 0; i < kHorseBlocks; ++i) {
            for (int j = 0; j < kHorseBlocks; ++j) {
                const float x = -half + kHorseBlock * static_cast<float>(i);
                const float z = -half + kHorseBlock * static_cast<float>(j);
                if (std::fabs(x) < 20.f && std::fabs(z) < 20.f) continue;  // the square
                const float w = 6.f + static_cast<float>((i * 7 + j * 3) % 7);
                const float h = 4.f + static_cast<float>((i * 5 + j) % 9);
                box({x, h / 2.f, z}, {w, h, w});
            }
        }

        horse = &e.createObject("Horse");
        horse->setTag("Mount");
        horse->transform().setPosition({-9.7f, 0.05f, 0});
        horse->addComponent<engine::CharacterController>();
        engine::GameObject& player = e.createObject("Player");
        player.transform().setPosition({-7.7f, 0.05f, 0});
        player.addComponent<engine::CharacterController>();
        if (riding) {
            horse->addComponent<engine::Mount>();
            rider = &player.addComponent<engine::Rider>();
        }
        for (int i = 0; i < 30; ++i) e.runFrame(kHorseFrame);  // settle
        if (riding) {
            rider->mountToggle();
            for (int i = 0; i < 70; ++i) e.runFrame(kHorseFrame);  // seated
            rt.input->queueKeyDown("w");
            rt.input->queueKeyDown("left shift");
            rt.input->queueKeyDown("d");
        }
        for (int i = 0; i < 180; ++i) e.runFrame(kHorseFrame);  // up to a gallop
    }
};

void BM_HorseGallopFrame(benchmark::State& state) {
    HorseTown riding(true);
    HorseTown bare(false);
    if (!riding.rider->isMounted()) {
        state.SkipWithError("the rider did not get on the horse");
        return;
    }
    double ridingSeconds = 0, bareSeconds = 0;
    for (auto _ : state) {
        HorseClock::time_point t = HorseClock::now();
        riding.rt.engine->runFrame(kHorseFrame);
        const double r = horseSecondsSince(t);
        t = HorseClock::now();
        bare.rt.engine->runFrame(kHorseFrame);
        const double b = horseSecondsSince(t);
        state.SetIterationTime(r);
        ridingSeconds += r;
        bareSeconds += b;
    }
    const double frames = static_cast<double>(state.iterations());
    const glm::vec3 at = riding.horse->transform().position();
    const auto* mount = riding.horse->getComponent<engine::Mount>();
    state.counters["bare_us"] = bareSeconds / frames * 1e6;
    state.counters["extra_us"] = (ridingSeconds - bareSeconds) / frames * 1e6;
    state.counters["budget_ratio"] = (ridingSeconds - bareSeconds) / frames / 20e-6;
    state.counters["speed_mps"] = mount->speed();
    state.counters["from_square_m"] = std::sqrt(at.x * at.x + at.z * at.z);
}

BENCHMARK(BM_HorseGallopFrame)
    ->Iterations(6000)
    ->Repetitions(5)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
