#pragma once
// `outrider run`: the engine headless, on a fixed frame time, for a given span of game time.
#include <cstdint>
#include <string>

namespace CLI {
class App;
}

namespace outrider {

struct RunOptions {
    double seconds = 30;
    double frameTime = 1.0 / 60.0;
    std::uint64_t seed = 1;
    std::string store;    // empty: the user's data directory; ":memory:" for none
    std::string logFile;  // empty: stderr
    std::string scene = "Menu";
};

void addRunCommand(CLI::App& cli, RunOptions& options, int& exitCode);
int runHeadless(const RunOptions& options);

}  // namespace outrider
