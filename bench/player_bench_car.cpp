// What driving adds to a frame: the whole runtime (makeRuntime, in-memory store) stepping a
// small town, once with a car driven round the town square (CarController on a simulated
// Rigidbody, the CarCamera rig following it) and once with the same car parked, a bare body
// with no CarController and no CarCamera. Both towns run in the same loop, a frame of each
// per iteration, timed one by one, so a busy machine slows both alike. The time reported is
// the driving frame's; the counters give the parked frame's and the difference, whose budget
// is 20 us a frame.
//
// The town: a 240 m square of ground and 324 boxes (houses, 6 to 12 m across) on an 18 x 18
// grid of blocks with streets between, and an open square in the middle. The car holds 45%
// throttle (about 10 m/s) with the wheels full to the right, which at that speed the grip
// limits to a circle of about 8 m round the middle of the square, for as long as the
// benchmark runs.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/packages/car/car_camera.h"
#include "platform/packages/car/car_controller.h"
#include "platform/physics/colliders.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/runtime/runtime.h"

namespace {

constexpr double kCarFrame = 1.0 / 60.0;
constexpr int kCarBlocks = 18;
constexpr float kCarBlock = 13.f;  // m from one block's centre to the next

using CarClock = std::chrono::steady_clock;

double carSecondsSince(CarClock::time_point t) {
    return std::chrono::duration<double>(CarClock::now() - t).count();
}

engine::Runtime carRuntime() {
    engine::RuntimeOptions o;
    o.store = engine::RuntimeOptions::StoreKind::Memory;
    return engine::makeRuntime(o);
}

struct CarTown {
    engine::Runtime rt = carRuntime();
    engine::GameObject* car = nullptr;
    engine::CarController* controller = nullptr;

    explicit CarTown(bool driving) {
        engine::Engine& e = *rt.engine;
        auto box = [&](glm::vec3 at, glm::vec3 size) {
            engine::GameObject& o = e.createObject("House");
            o.transform().setPosition(at);
            o.addComponent<engine::BoxCollider>().size = size;
        };
        box({0, -0.5f, 0}, {240, 1, 240});
        const float half = (kCarBlocks - 1) * kCarBlock / 2.f;
        for (int i = 0; i < kCarBlocks; ++i) {
            for (int j = 0; j < kCarBlocks; ++j) {
                const float x = -half + kCarBlock * static_cast<float>(i);
                const float z = -half + kCarBlock * static_cast<float>(j);
                if (std::fabs(x) < 20.f && std::fabs(z) < 20.f) {
                    // Benches round the square's edge, clear of the car's circle.
                    if (std::fabs(x) > 10.f || std::fabs(z) > 10.f)
                        box({x, 0.25f, z}, {1, 0.5f, 1});
                    continue;
                }
                const float w = 6.f + static_cast<float>((i * 7 + j * 3) % 7);
                const float h = 4.f + static_cast<float>((i * 5 + j) % 9);
                box({x, h / 2.f, z}, {w, h, w});
            }
        }

        car = &e.createObject("Car");
        car->transform().setPosition({-8, 0.7f, 0});  // heading +z, turning right round 0
        car->addComponent<engine::BoxCollider>().size = {1.8f, 1.4f, 4.2f};
        car->addComponent<engine::Rigidbody>().mass = 1200;
        engine::GameObject& cam = e.createObject("CarCameraRig");
        cam.addComponent<engine::Camera>();
        if (driving) {
            controller = &car->addComponent<engine::CarController>();
            controller->canControl = true;
            controller->engineRunning = true;
            cam.addComponent<engine::CarCamera>().setPlayerCar(*controller);
            rt.input->setAxis("Vertical", 0.45f);
            rt.input->setAxis("Horizontal", 1.f);
        }
        for (int i = 0; i < 300; ++i) e.runFrame(kCarFrame);  // settle, up to speed
    }
};

void BM_CarDriveFrame(benchmark::State& state) {
    CarTown driving(true);
    CarTown parked(false);
    double drivingSeconds = 0, parkedSeconds = 0;
    for (auto _ : state) {
        CarClock::time_point t = CarClock::now();
        driving.rt.engine->runFrame(kCarFrame);
        const double d = carSecondsSince(t);
        t = CarClock::now();
        parked.rt.engine->runFrame(kCarFrame);
        const double p = carSecondsSince(t);
        state.SetIterationTime(d);
        drivingSeconds += d;
        parkedSeconds += p;
    }
    const double frames = static_cast<double>(state.iterations());
    const glm::vec3 at = driving.car->transform().position();
    state.counters["parked_us"] = parkedSeconds / frames * 1e6;
    state.counters["extra_us"] = (drivingSeconds - parkedSeconds) / frames * 1e6;
    state.counters["budget_ratio"] = (drivingSeconds - parkedSeconds) / frames / 20e-6;
    state.counters["speed_mps"] = driving.controller->speed();
    state.counters["from_square_m"] = std::sqrt(at.x * at.x + at.z * at.z);
}

BENCHMARK(BM_CarDriveFrame)
    ->Iterations(6000)
    ->Repetitions(5)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
