// What walking the player adds to a frame, in the town of player_bench_town.h: the on-foot
// player (CharacterController, ThirdPersonInput, ThirdPersonController and the
// ThirdPersonCamera rig) walking, against a bare CharacterController player that nothing
// moves. The player holds "w" while the look axis turns the camera 0.2 degrees a frame, so it
// walks a circle of about 21 m round the square for as long as the benchmark runs (the
// counter from_square_m shows it stays on it), the camera's wall ray cast every frame among
// the benches.
#include <benchmark/benchmark.h>

#include "bench_smoke.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/packages/thirdperson/third_person_camera.h"
#include "platform/packages/thirdperson/third_person_controller.h"
#include "platform/packages/thirdperson/third_person_input.h"
#include "platform/physics/character_controller.h"
#include "platform/render/camera.h"
#include "player_bench_town.h"

namespace {

struct WalkTown {
    engine::Runtime rt = playerbench::townRuntime();
    engine::GameObject* player = nullptr;

    explicit WalkTown(bool walking) {
        engine::Engine& e = *rt.engine;
        playerbench::buildTown(e, playerbench::Square::Benches);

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
        for (int i = 0; i < 120; ++i) e.runFrame(playerbench::kFrame);  // settle, start walking
    }
};

void BM_WalkFrame(benchmark::State& state) {
    WalkTown walking(true);
    WalkTown bare(false);
    playerbench::timeFramePairs(state, *walking.rt.engine, *bare.rt.engine, "bare",
                                walking.player->transform());
}

BENCHMARK(BM_WalkFrame)
    ->Iterations(benchsmoke::iterations(6000))
    ->Repetitions(benchsmoke::repetitions(5))
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
