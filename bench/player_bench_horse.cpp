// What riding adds to a frame, in the town of player_bench_town.h: the player seated on a
// horse (Rider, Mount, both on character controllers) galloping, against the same horse and
// player standing as bare character controllers that nothing moves. The rider holds "w",
// "left shift" and "d", so the horse gallops a circle of about 10 m radius round the open
// square's middle for as long as the benchmark runs.
#include <benchmark/benchmark.h>

#include "bench_smoke.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/packages/riding/mount.h"
#include "platform/packages/riding/rider.h"
#include "platform/physics/character_controller.h"
#include "player_bench_town.h"

namespace {

struct HorseTown {
    engine::Runtime rt = playerbench::townRuntime();
    engine::GameObject* horse = nullptr;
    engine::Rider* rider = nullptr;

    explicit HorseTown(bool riding) {
        engine::Engine& e = *rt.engine;
        playerbench::buildTown(e, playerbench::Square::Open);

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
        for (int i = 0; i < 30; ++i) e.runFrame(playerbench::kFrame);  // settle
        if (riding) {
            rider->mountToggle();
            for (int i = 0; i < 70; ++i) e.runFrame(playerbench::kFrame);  // seated
            rt.input->queueKeyDown("w");
            rt.input->queueKeyDown("left shift");
            rt.input->queueKeyDown("d");
        }
        for (int i = 0; i < 180; ++i) e.runFrame(playerbench::kFrame);  // up to a gallop
    }
};

void BM_HorseGallopFrame(benchmark::State& state) {
    HorseTown riding(true);
    HorseTown bare(false);
    if (!riding.rider->isMounted()) {
        state.SkipWithError("the rider did not get on the horse");
        return;
    }
    playerbench::timeFramePairs(state, *riding.rt.engine, *bare.rt.engine, "bare",
                                riding.horse->transform());
    const auto* mount = riding.horse->getComponent<engine::Mount>();
    state.counters["speed_mps"] = mount->speed();
}

BENCHMARK(BM_HorseGallopFrame)
    ->Iterations(benchsmoke::iterations(6000))
    ->Repetitions(benchsmoke::repetitions(5))
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
