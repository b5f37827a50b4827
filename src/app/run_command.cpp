#include "run_command.h"

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include "demo_world.h"
#include "platform/runtime/runtime.h"

namespace outrider {

void addRunCommand(CLI::App& cli, RunOptions& options, int& exitCode) {
    CLI::App* run = cli.add_subcommand(
        "run", "Run the game headless for a span of game time and print its log");
    run->add_option("-s,--seconds", options.seconds, "Seconds of game time to run")
        ->check(CLI::PositiveNumber);
    run->add_option("--frame-time", options.frameTime, "Length of one frame in seconds")
        ->check(CLI::PositiveNumber);
    run->add_option("--seed", options.seed, "Seed of the random source");
    run->add_option("--store", options.store,
                    "Store file (default: the user's data directory; :memory: for none)");
    run->add_option("--log", options.logFile, "Write the log to this file instead of stderr");
    run->add_option("--scene", options.scene, "Scene to start in");
    run->callback([&] { exitCode = runHeadless(options); });
}

int runHeadless(const RunOptions& options) {
    engine::RuntimeOptions ro;
    ro.seed = options.seed;
    ro.maxKeptLogLines = 10000;  // a long run must not grow without end; the sink has them all
    if (options.store == ":memory:") {
        ro.store = engine::RuntimeOptions::StoreKind::Memory;
    } else if (!options.store.empty()) {
        ro.store = engine::RuntimeOptions::StoreKind::File;
        ro.storePath = options.store;
    }
    // The sink must be there before the store opens, so its messages reach the user too.
    engine::Runtime rt = engine::makeRuntime(ro, [&](engine::Log& log) {
        if (options.logFile.empty()) {
            log.writeToStderr();
            return true;
        }
        return log.writeToFile(options.logFile);
    });
    if (!rt.engine) {
        fmt::print(stderr, "outrider: cannot write the log to '{}'\n", options.logFile);
        return 1;
    }
    engine::Engine& e = *rt.engine;
    registerDemoScenes(e);
    if (!e.scenes().loadScene(options.scene)) return 2;

    engine::FixedFrameClock clock(options.frameTime);
    const auto frames = static_cast<std::uint64_t>(options.seconds / options.frameTime + 0.5);
    e.run(clock, frames);
    e.log().info(fmt::format("ran {} frames, {:.2f} s of game time", e.time().frameCount(),
                             e.time().time()));
    return 0;
}

}  // namespace outrider
