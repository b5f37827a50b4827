// What driving adds to a frame, in the town of player_bench_town.h: a car driven round the
// town square (CarController on a simulated Rigidbody, the CarCamera rig following it)
// against the same car parked, a bare body with no CarController and no CarCamera. The car
// holds 45% throttle (about 10 m/s) with the wheels full to the right, which at that speed
// the grip limits to a circle of about 8 m round the middle of the square, clear of the
// benches at its edge, for as long as the benchmark runs.
#include <benchmark/benchmark.h>

#include "bench_smoke.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/packages/car/car_camera.h"
#include "platform/packages/car/car_controller.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "player_bench_town.h"

namespace {

struct CarTown {
    engine::Runtime rt = playerbench::townRuntime();
    engine::GameObject* car = nullptr;
    engine::CarController* controller = nullptr;

    explicit CarTown(bool driving) {
        engine::Engine& e = *rt.engine;
        playerbench::buildTown(e, playerbench::Square::BenchesAtTheEdge);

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
        for (int i = 0; i < 300; ++i) e.runFrame(playerbench::kFrame);  // settle, up to speed
    }
};

void BM_CarDriveFrame(benchmark::State& state) {
    CarTown driving(true);
    CarTown parked(false);
    playerbench::timeFramePairs(state, *driving.rt.engine, *parked.rt.engine, "parked",
                                driving.car->transform());
    state.counters["speed_mps"] = driving.controller->speed();
}

BENCHMARK(BM_CarDriveFrame)
    ->Iterations(benchsmoke::iterations(6000))
    ->Repetitions(benchsmoke::repetitions(5))
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
