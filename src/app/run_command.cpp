#include "run_command.h"

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <cmath>
#include <fstream>
#include <memory>
#include <utility>

#include "content_location.h"
#include "log_echo.h"
#include "mission/mission_types.h"
#include "platform/content/content_index.h"
#include "platform/content/record_file.h"
#include "platform/content/scene_loader.h"
#include "platform/runtime/runtime.h"
#include "program_settings.h"
#include "script_runner.h"
#include "store_outcome.h"

namespace outrider {
namespace {

namespace content = engine::content;

const CLI::Validator kFinite(
    [](std::string& text) -> std::string {
        double v = 0;
        try {
            v = std::stod(text);
        } catch (const std::exception&) {
            return "not a number: " + text;
        }
        return std::isfinite(v) ? "" : "not a finite number: " + text;
    },
    "FINITE");

const CLI::Validator kCount(
    [](std::string& text) -> std::string {
        const bool digits =
            !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
        return digits ? "" : "not a whole number, 0 or more: " + text;
    },
    "COUNT");

// Every scene a script loads must be in the content folder, checked before the run starts.
void checkScriptScenes(const Script& script, const content::ContentIndex& index) {
    for (const ScriptCommand& c : script.commands) {
        if (c.kind != ScriptCommand::Kind::Load) continue;
        std::string why;
        if (!index.scene(c.text, &why))
            throw ScriptError(script.where(c.line) + ": 'load': " + why);
    }
}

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

void addRunOptions(CLI::App& command, RunOptions& o) {
    CLI::App* run = &command;
    run->add_option("--content", o.content,
                    "Content folder (default: $OUTRIDER_CONTENT, else this build's content/)");
    run->add_option("--scene", o.scene, "Scene to start in (default: the settings' firstScene)");
    run->add_option("--script", o.script,
                    "Script of player actions to play (see src/app/README.md)");
    CLI::Option* seconds =
        run->add_option("-s,--seconds", o.seconds,
                        "Seconds to run on after the script (without one: the run's length, "
                        "default 30)")
            ->check(CLI::NonNegativeNumber & kFinite);
    CLI::Option* frames = run->add_option(
        "--frames", o.frames, "Frames to run on after the script, instead of --seconds");
    // Without this CLI11 would read "-1" as the largest count, a run without end.
    frames->check(kCount);
    seconds->excludes(frames);
    run->add_option("--dt", o.frameTime, "Frame time in seconds (default 1/60)")
        ->check(CLI::PositiveNumber & kFinite);
    run->add_option("--seed", o.seed, "Seed of the random source");
    run->add_option("--store", o.store,
                    "Store file (default: the user's data directory; :memory: for none)");
    run->add_option("--log", o.logFile, "Write the log to this file instead of standard output");
}

int runHeadless(const RunOptions& options, std::ostream& out, std::ostream& err) {
    return runGame(options, out, err, nullptr, "outrider run");
}

int runGame(const RunOptions& options, std::ostream& out, std::ostream& err, FrontEnd* frontEnd,
            std::string_view command) {
    // Everything that can be wrong with the content or the script is found before a frame runs.
    Script script;
    std::shared_ptr<const content::ContentIndex> index;
    ProgramSettings settings;
    const std::filesystem::path folder = contentDir(options.content);
    try {
        if (!options.script.empty()) script = readScript(options.script);
        index = std::make_shared<content::ContentIndex>(content::ContentIndex::scan(folder));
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
    if (std::string why; !index->scene(first, &why)) {
        err << command << ": cannot start in scene '" << first << "': " << why << " in "
            << folder.string() << " (scenes: " << sceneList(*index) << ")\n";
        return 2;
    }

    engine::RuntimeOptions ro;
    ro.seed = options.seed;
    ro.advertFill = settings.adverts.fill;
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

    registerMissionTypes();
    // Bounded: a long run keeps only recent lines; every line is echoed as it is written,
    // the services' own start-up lines (the store's faults) included.
    ro.maxKeptLogLines = 10000;
    if (frontEnd) frontEnd->prepare(ro, index);
    engine::Runtime rt = engine::makeRuntime(ro, [&logOut](engine::Log& log) {
        echoLogTo(log, logOut);
        return true;
    });
    engine::Engine& e = *rt.engine;
    const std::string store = storeName(options.store);
    if (int status = refuseUnusableStore(*rt.store, store, command, err)) return status;
    applySettings(settings, rt);

    content::registerScenes(index, e.scenes());

    GameSession::Hooks hooks;
    if (frontEnd) {
        if (std::string why; !frontEnd->attach(rt, index, &why)) {
            err << command << ": " << why << '\n';
            return 1;
        }
        hooks.afterFrame = [frontEnd] { return frontEnd->afterFrame(); };
        hooks.screenshot = [frontEnd](std::string_view name) { frontEnd->screenshot(name); };
    }
    GameSession session(rt, options.frameTime, std::move(hooks));
    e.scenes().loadScene(first);
    session.runFrames(1);
    if (e.scenes().activeSceneName() != first) {
        if (!e.scenes().lastBuildFault().empty())
            err << e.scenes().lastBuildFault() << '\n';
        else
            err << command << ": scene '" << first << "' did not load (see the log)\n";
        return 2;
    }

    ScriptRunner runner(session);
    if (frontEnd && options.script.empty() && !options.frames) {
        // A person at the window: the game runs on the clock until they close it.
        frontEnd->runOnTheClock(options.seconds);
    } else if (runner.run(script)) {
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
    e.log().info(fmt::format("ran {} frames, {:.2f} s of game time", e.time().frameCount(),
                             e.time().time()));
    // Lost changes outrank failed script commands: both are said, the status is the save's.
    const int saved = saveBeforeExit(*rt.store, store, command, err);
    if (runner.failures() > 0) {
        err << command << ": " << runner.failures() << " script command"
            << (runner.failures() == 1 ? "" : "s") << " failed (error lines in the log)\n";
        return saved ? saved : 3;
    }
    return saved;
}

}  // namespace outrider
