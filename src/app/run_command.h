#pragma once
// `outrider run`: the game headless on a fixed frame time. It scans the content folder, reads
// settings.json, loads the first scene (or --scene), plays a script when given one, and runs
// on for --seconds or --frames. Every log line goes to the output as it was written.
//
// The first frame brings the first scene in (a scene takes over at the end of the frame that
// asks for it). Without a script the run lasts --seconds or --frames in all, that frame
// included (30 s when neither is given). With a script, the script starts after that frame,
// and --seconds or --frames say how long the run goes on once the script has ended; when
// neither is given the run stops with the script.
//
// Exit status: 0 when the run went through; 1 when the log file cannot be written; 2 for a
// content error (the folder, settings.json, the first scene, an unknown --scene) or a bad
// script (nothing is run then); 3 when the run went through but script commands failed
// (each is an error line in the log).
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

namespace CLI {
class App;
}

namespace outrider {

struct RunOptions {
    std::string content;  // empty: defaultContentDir()
    std::string scene;    // empty: the settings' first scene
    std::string script;   // empty: none
    std::optional<double> seconds;
    std::optional<std::uint64_t> frames;
    double frameTime = 1.0 / 60.0;
    std::uint64_t seed = 1;
    std::string store;    // empty: the user's data directory; ":memory:" for none
    std::string logFile;  // empty: the output stream
};

// Adds the sub-command; its options land in `options`.
CLI::App* addRunCommand(CLI::App& cli, RunOptions& options);
// Log lines go to `out` (or the log file), errors about the run itself to `err`.
int runHeadless(const RunOptions& options, std::ostream& out, std::ostream& err);

// Without a script and without --seconds or --frames, a run lasts this long.
inline constexpr double kDefaultRunSeconds = 30;

}  // namespace outrider
