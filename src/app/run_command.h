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
// Exit status: 0 when the run went through; 1 when the log cannot be opened or written (a full
// disk, say: the run's record is lost); 2 for a content error (the folder, settings.json, the
// first scene, an unknown --scene), a bad script or a log that would write over the store
// (nothing is run then); 3 when the run went through but script commands failed (each is an
// error line in the log).
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace CLI {
class App;
}

namespace engine {
struct Runtime;
struct RuntimeOptions;
namespace content {
class ContentIndex;
}
}  // namespace engine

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
    // The file behind the output stream (the program's standard output; -1: none known), so
    // that a log sent there never writes over the store.
    int outputDescriptor = -1;
    // Set for the demo: a closing summary line on the error stream, naming the level played
    // (from the script's first line, "# wins: Level 1") and how it ended.
    bool summary = false;
};

// What a window adds to a run: its own services, a look at every frame, and a loop on the
// clock when there is no script. `outrider play` has one; headless runs have none.
class FrontEnd {
public:
    virtual ~FrontEnd() = default;
    // Before the runtime is built: the audio device, opening addresses for real.
    virtual void prepare(engine::RuntimeOptions& options,
                         const std::shared_ptr<const engine::content::ContentIndex>& index) = 0;
    // After the runtime is built and before the first frame; false (with `why`) stops the run.
    virtual bool attach(engine::Runtime& runtime,
                        const std::shared_ptr<const engine::content::ContentIndex>& index,
                        std::string* why) = 0;
    // Called after every frame of a fixed-step run; false ends it (the window was closed).
    virtual bool afterFrame() = 0;
    virtual void screenshot(std::string_view name) = 0;
    // F1 in a script: the developer overlay opens or closes.
    virtual void toggleOverlay() = 0;
    // A run without a script: frames on the wall clock until the window closes, the game
    // quits, or `seconds` of game time have passed (when given).
    virtual void runOnTheClock(std::optional<double> seconds) = 0;
};

// Adds the sub-command; its options land in `options`.
CLI::App* addRunCommand(CLI::App& cli, RunOptions& options);
// Adds run's options, shared by `run` and `play`, to `command`.
void addRunOptions(CLI::App& command, RunOptions& options);
// Log lines go to `out` (or the log file), errors about the run itself to `err`.
int runHeadless(const RunOptions& options, std::ostream& out, std::ostream& err);
// The same run with a front end (null: headless). `command` names it in messages.
int runGame(const RunOptions& options, std::ostream& out, std::ostream& err, FrontEnd* frontEnd,
            std::string_view command);

// Without a script and without --seconds or --frames, a run lasts this long.
inline constexpr double kDefaultRunSeconds = 30;

}  // namespace outrider
