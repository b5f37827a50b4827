/*
 * Defines the options of a run and carries the run out, with or without a window. runGame refuses
 * bad input first, then opens the log, builds the runtime with the log echo attached, attaches the
 * game and the front end, and loads the first scene. After that it plays the script or runs on the
 * clock, saves, and picks the exit status. Objects the log callback refers to are declared before
 * the runtime, so that they outlive it.
 */
#include "run_command.h"

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <utility>

#include "baked_nav_mesh.h"
#include "check_command.h"
#include "content_location.h"
#include "game/attach_game.h"
#include "game/game_types.h"
#include "log_echo.h"
#include "platform/content/content_index.h"
#include "platform/content/record_file.h"
#include "platform/content/scene_loader.h"
#include "platform/runtime/runtime.h"
#include "play_through.h"
#include "program_settings.h"
#include "run_arguments.h"
#include "script_runner.h"
#include "store_outcome.h"

namespace outrider {
namespace {

namespace content = engine::content;

// Every scene a script loads must be in the content folder, checked before the run starts.
void checkScriptScenes(const Script& script, const content::ContentIndex& index) {
    for (const ScriptCommand& c : script.commands) {
        if (c.kind != ScriptCommand::Kind::Load) continue;
        std::string why;
        if (!index.scene(c.text, &why))
            throw ScriptError(script.where(c.line) + ": 'load': " + why);
    }
}

// Joins the names with ", " for the error about an unknown first scene. An empty index gives
// "none", so the message does not end in an empty list.
std::string sceneList(const content::ContentIndex& index) {
    std::string names;
    for (const auto* entry : index.all(content::ContentIndex::Kind::Scene))
        names += (names.empty() ? "" : ", ") + entry->name;
    return names.empty() ? "none" : names;
}

}  // namespace

CLI::App* addRunCommand(CLI::App& cli, RunOptions& o) {
    CLI::App* run =
        cli.add_subcommand("run", "Run the game headless on a fixed frame time, printing its log");
    addRunOptions(*run, o);
    return run;
}

// CLI11 keeps references to the fields of `o` and writes them while parsing, so `o` must stay
// alive and in place until the parse is over.
void addRunOptions(CLI::App& command, RunOptions& o) {
    CLI::App* run = &command;
    run->add_option("--content", o.content,
                    "Content folder (default: $OUTRIDER_CONTENT, else this build's content/)")
        ->check(notEmptyOption());
    run->add_option("--scene", o.scene, "Scene to start in (default: the settings' firstScene)")
        ->check(notEmptyOption());
    run->add_option("--script", o.script,
                    "Script of player actions to play (see src/app/README.md)")
        ->check(notEmptyOption());
    CLI::Option* seconds =
        run->add_option("-s,--seconds", o.seconds,
                        "Seconds to run on after the script (without one: the run's length, "
                        "default 30)")
            ->check(secondsOption(kMostSeconds));
    // Checked as text: CLI11 alone would read "-1" as the largest count, a run without end.
    CLI::Option* frames = run->add_option("--frames", o.frames,
                                          "Frames to run on after the script, instead of --seconds")
                              ->check(countOption(kMostFrames));
    // Giving both is a parse error, so after parsing at most one of the two is set and runGame
    // need not weigh them against each other.
    seconds->excludes(frames);
    run->add_option("--dt", o.frameTime, "Frame time in seconds (default 1/60)")
        ->check(positiveOption());
    // The limit is the type's own largest value, so this check is about form: signs, hex and
    // numbers too big for 64 bits are refused.
    run->add_option("--seed", o.seed, "Seed of the random source")->check(countOption(UINT64_MAX));
    run->add_option("--store", o.store,
                    "Store file (default: the user's data directory; :memory: for none)")
        ->check(notEmptyOption());
    run->add_option("--log", o.logFile, "Write the log to this file instead of standard output")
        ->check(notEmptyOption());
}

int runHeadless(const RunOptions& options, std::ostream& out, std::ostream& err) {
    return runGame(options, out, err, nullptr, "outrider run");
}

// Returns the exit status. Refusals before the first frame return at once; after the run, the
// status from saving comes before 1 for a lost log, and that before 3 for failed script commands.
int runGame(const RunOptions& options, std::ostream& out, std::ostream& err, FrontEnd* frontEnd,
            std::string_view command) {
    // Must stay ahead of logFile.open below, which truncates its file: checked later, the store
    // would already be empty.
    if (auto refused = refuseLogOnStore(options, options.outputDescriptor, command, err))
        return *refused;
    // Everything that can be wrong with the content or the script is found before a frame runs.
    Script script;
    // Shared, because the front end, the game and the baked nav meshes are each handed this same
    // index.
    std::shared_ptr<const content::ContentIndex> index;
    ProgramSettings settings;
    const std::filesystem::path folder = contentDir(options.content);
    try {
        if (!options.script.empty()) script = readScript(options.script);
        index = std::make_shared<content::ContentIndex>(content::ContentIndex::scan(folder));
        // Content that `outrider check` refuses does not play; its warnings are told and play
        // goes on.
        if (!contentPlays(*index, err, command)) return 2;
        // Without a settings entry in the index, `settings` keeps the defaults it was built with.
        if (const auto* entry = index->settings())
            content::readRecordFile(entry->path, entry->file, settings);
        checkScriptScenes(script, *index);
    } catch (const ScriptError& e) {
        err << e.what() << '\n';
        return 2;
    } catch (const content::ContentError& e) {
        err << e.problem().text() << '\n';
        return 2;
    }
    const std::string first = options.scene.empty() ? settings.firstScene : options.scene;
    // `first` may come from --scene or from the settings, so neither source has been checked
    // against the index until here.
    if (std::string why; !index->scene(first, &why)) {
        err << command << ": cannot start in scene '" << first << "': " << why << " in "
            << folder.string() << " (scenes: " << sceneList(*index) << ")\n";
        return 2;
    }

    engine::RuntimeOptions ro;
    ro.seed = options.seed;
    ro.advertFill = settings.adverts.fill;
    // With no --store neither branch runs, and the runtime options keep their own default store.
    if (options.store == ":memory:") {
        ro.store = engine::RuntimeOptions::StoreKind::Memory;
    } else if (!options.store.empty()) {
        ro.store = engine::RuntimeOptions::StoreKind::File;
        ro.storePath = options.store;
    }
    // The log's destination must be open before any service can write a line.
    std::ofstream logFile;
    if (!options.logFile.empty()) {
        logFile.open(options.logFile, std::ios::out | std::ios::trunc);
        if (!logFile) {
            err << command << ": cannot write the log to '" << options.logFile << "'\n";
            return 1;
        }
    }
    std::ostream& logOut = options.logFile.empty() ? out : logFile;
    // The callback given to makeRuntime refers to `echo` and the log stream, and `echo` refers to
    // `playThrough`. Being declared before `rt`, they are destroyed after it, so a line logged
    // while the runtime shuts down still has somewhere to go.
    LogEcho echo;
    PlayThrough playThrough(script);
    // Set before the runtime exists, so that the play-through sees the start-up lines as well.
    echo.onLine = [&playThrough](std::string_view line) { playThrough.see(line); };

    registerGameTypes();
    // Bounded: a long run keeps only recent lines; every line is echoed as it is written,
    // the services' own start-up lines (the store's faults) included.
    ro.maxKeptLogLines = 10000;
    // The front end may still change `ro` here; after makeRuntime a change would come too late.
    if (frontEnd) frontEnd->prepare(ro, index);
    engine::Runtime rt = engine::makeRuntime(ro, [&logOut, &echo](engine::Log& log) {
        echoLogTo(log, logOut, &echo);
        return true;
    });
    engine::Engine& e = *rt.engine;
    playThrough.start(e);
    const std::string store = storeName(options.store);
    // A status other than 0 means the store cannot be used, and the run ends before settings are
    // applied or a scene is loaded.
    if (int status = refuseUnusableStore(*rt.store, store, command, err)) return status;
    applySettings(settings, rt);

    // The content's scenes become loadable with the game attached to this engine.
    attachGame(e, index);
    useBakedNavMeshes(*rt.navigation, index);

    // Left empty for a headless run; with a front end the hooks forward to it. They capture the
    // bare pointer, so the caller must keep the front end alive until runGame returns.
    GameSession::Hooks hooks;
    if (frontEnd) {
        if (std::string why; !frontEnd->attach(rt, index, &why)) {
            err << command << ": " << why << '\n';
            return 1;
        }
        hooks.afterFrame = [frontEnd] { return frontEnd->afterFrame(); };
        hooks.screenshot = [frontEnd](std::string_view name) { frontEnd->screenshot(name); };
        hooks.toggleOverlay = [frontEnd] { frontEnd->toggleOverlay(); };
    }
    GameSession session(rt, options.frameTime, std::move(hooks));
    // loadScene only asks for the scene, which takes over at the end of a frame. One frame has to
    // run before the active name can show whether the load worked.
    e.scenes().loadScene(first);
    session.runFrames(1);
    // The build fault is the more exact reason, so it is printed when there is one; otherwise the
    // message points to the log.
    if (e.scenes().activeSceneName() != first) {
        if (!e.scenes().lastBuildFault().empty())
            err << e.scenes().lastBuildFault() << '\n';
        else
            err << command << ": scene '" << first << "' did not load (see the log)\n";
        return 2;
    }

    ScriptRunner runner(session);
    // With --frames even a window run takes the fixed-step branch, since a count of frames means
    // nothing exact on the wall clock.
    if (frontEnd && options.script.empty() && !options.frames) {
        // A person at the window: the game runs on the clock until they close it.
        frontEnd->runOnTheClock(options.seconds);
    } else if (runner.run(script)) {
        // Frames still to run. With --seconds 2 at 1/60 s framesFor gives 120: without a script
        // 119 remain after the loading frame, while after a script all 120 are run.
        std::uint64_t more = 0;
        if (options.frames)
            more = *options.frames;
        else if (options.seconds)
            more = framesFor(*options.seconds, options.frameTime);
        else if (options.script.empty())
            more = framesFor(kDefaultRunSeconds, options.frameTime);
        // Without a script the length is the whole run's, the frame that loaded included.
        if (options.script.empty() && more > 0) --more;
        session.runFrames(more);
    }
    // Logged before writeFailed is read, so a disk that fills up on this last line is still
    // reported.
    e.log().info(fmt::format("ran {} frames, {:.2f} s of game time", e.time().frameCount(),
                             e.time().time()));
    // Lost changes outrank a lost log and failed script commands: each is said, the status is
    // the save's.
    const int saved = saveBeforeExit(*rt.store, store, command, err);
    // The stream may fail without leaving an error number; EIO then stands in, so that the message
    // does not end in the text for "no error".
    if (echo.writeFailed) {
        err << command << ": cannot write the log to "
            << (options.logFile.empty() ? std::string("the output") : "'" + options.logFile + "'")
            << ": " << std::strerror(echo.writeError ? echo.writeError : EIO)
            << " (the run's log is incomplete)\n";
        return saved ? saved : 1;
    }
    if (options.summary) err << playThrough.summary(e) << '\n';
    // The run itself went through, so the failures are only counted here; their details are
    // already error lines in the log.
    if (runner.failures() > 0) {
        if (const std::string why = playThrough.missed(); !why.empty())
            err << command << ": " << why << '\n';
        err << command << ": " << runner.failures() << " script command"
            << (runner.failures() == 1 ? "" : "s") << " failed (error lines in the log)\n";
        return saved ? saved : 3;
    }
    return saved;
}

}  // namespace outrider
