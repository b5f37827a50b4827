// What walking the player adds to a frame: the whole runtime (makeRuntime, in-memory store)
// stepping a small town, once with the on-foot player (CharacterController, ThirdPersonInput,
// ThirdPersonController and the ThirdPersonCamera rig) walking, once with a bare
// CharacterController player that nothing moves. Both towns run in the same loop, a frame of
// each per iteration, timed one by one, so a busy machine slows both alike. The time reported
// is the walking frame's; the counters give the bare frame's and the difference, whose budget
// is 20 us a frame.
//
// The town: a 240 m square of ground and 324 boxes (houses, 6 to 12 m across) on an 18 x 18
// grid of blocks with streets between, and an open square in the middle. The player holds
// "w" while the look axis turns the camera 0.2 degrees a frame, so it walks a circle of about
// 21 m round the square for as long as the benchmark runs (the counter from_square_m shows it
// stays on it), the camera's wall ray cast every frame among the benches.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/packages/thirdperson/third_person_camera.h"
#include "platform/packages/thirdperson/third_person_controller.h"
#include "platform/packages/thirdperson/third_person_input.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/colliders.h"
#include "platform/render/camera.h"
#include "platform/runtime/runtime.h"

namespace {

constexpr double kWalkFrame = 1.0 / 60.0;
constexpr int kWalkBlocks = 18;
constexpr float kWalkBlock = 13.f;  // m from one block's centre to the next

using WalkClock = std::chrono::steady_clock;

double walkSecondsSince(WalkClock::time_point t) {
    return std::chrono::duration<double>(WalkClock::now() - t).count();
}

engine::Runtime walkRuntime() {
    engine::RuntimeOptions o;
    o.store = engine::RuntimeOptions::StoreKind::Memory;
    return engine::makeRuntime(o);
}

struct WalkTown {
    engine::Runtime rt = walkRuntime();
    engine::GameObject* player = nullptr;

    explicit WalkTown(bool walking) {
        engine::Engine& e = *rt.engine;
        auto box = [&](glm::vec3 at, glm::vec3 size) {
            engine::GameObject& o = e.createObject("House");
            o.transform().setPosition(at);
            o.addComponent<engine::BoxCollider>().size = size;
        };
        box({0, -0.5f, 0}, {240, 1, 240});
        const float half = (kWalkBlocks - 1) * kWalkBlock / 2.f;
        for (int i = 0; i < kWalkBlocks; ++i) {
            for (int j = 0; j < kWalkBlocks; ++j) {
                const float x = -half + kWalkBlock * static_cast<float>(i);
                const float z = -half + kWalkBlock * static_cast<float>(j);
                if (std::fabs(x) < 20.f && std::fabs(z) < 20.f) {
                    box({x, 0.25f, z}, {1, 0.5f, 1});  // a bench on the square
                    continue;
                }
                const float w = 6.f + static_cast<float>((i * 7 + j * 3) % 7);
                const float h = 4.f + static_cast<float>((i * 5 + j) % 9);
                box({x, h / 2.f, z}, {w, h, w});
            }
        }

        player = &e.createObject("Player");
        player->transform().setPosition({0, 0.05f, -22});
        player->addComponent<engine::CharacterController>();
        engine::GameObject& cam = e.createObject("CameraRig");
        cam.setTag("MainCamera");
        cam.addComponent<engine::Camera>();
        if (walking) {
            player->addComponent<engine::ThirdPersonInput>();
            player->addComponent<engine::ThirdPersonController>();
            cam.transform().setEulerAngles({15.f, 90.f, 0.f});
            cam.addComponent<engine::ThirdPersonCamera>().target = &player->transform();
            rt.input->queueKeyDown("w");
            rt.input->setAxis("Mouse X", -0.1f);  // 0.2 degrees a frame to the left
        }
        for (int i = 0; i < 120; ++i) e.runFrame(kWalkFrame);  // settle, start walking
    }
};

void BM_WalkFrame(benchmark::State& state) {
    WalkTown walking(true);
    WalkTown bare(false);
    double walkingSeconds = 0, bareSeconds = 0;
    for (auto _ : state) {
        WalkClock::time_point t = WalkClock::now();
        walking.rt.engine->runFrame(kWalkFrame);
        const double w = walkSecondsSince(t);
        t = WalkClock::now();
        bare.rt.engine->runFrame(kWalkFrame);
        const double b = walkSecondsSince(t);
        state.SetIterationTime(w);
        walkingSeconds += w;
        bareSeconds += b;
    }
    const double frames = static_cast<double>(state.iterations());
    const glm::vec3 at = walking.player->transform().position();
    state.counters["bare_us"] = bareSeconds / frames * 1e6;
    state.counters["extra_us"] = (walkingSeconds - bareSeconds) / frames * 1e6;
    state.counters["budget_ratio"] = (walkingSeconds - bareSeconds) / frames / 20e-6;
    state.counters["from_square_m"] = std::sqrt(at.x * at.x + at.z * at.z);
}

BENCHMARK(BM_WalkFrame)
    ->Iterations(6000)
    ->Repetitions(5)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
