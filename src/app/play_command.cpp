#include "play_command.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "client/client.h"
#include "content_location.h"
#include "platform/core/engine.h"
#include "platform/runtime/runtime.h"

namespace outrider {
namespace {

using Clock = std::chrono::steady_clock;

// A frame on the clock never simulates more than this, so a stall (the window dragged, a
// breakpoint) does not throw the game a second at once.
constexpr double kLongestFrame = 0.1;

class WindowFrontEnd final : public FrontEnd {
public:
    WindowFrontEnd(const PlayOptions& options, std::ostream& err) : options_(options), err_(err) {}

    void prepare(engine::RuntimeOptions& ro,
                 const std::shared_ptr<const engine::content::ContentIndex>& index) override {
        ro.openUrlsForReal = true;
        client::useAudioDevice(ro, index);
    }

    bool attach(engine::Runtime& runtime,
                const std::shared_ptr<const engine::content::ContentIndex>& index,
                std::string* why) override {
        runtime_ = &runtime;
        client::ClientOptions co;
        co.width = options_.width;
        co.height = options_.height;
        co.vsync = options_.vsync;
        co.screenshotDir = options_.screenshots;
        co.drawOnlyScreenshots = options_.drawOnlyScreenshots;
        // Not in the game's log: a windowed run and a headless one write the same log.
        co.faults = &err_;
        client_ = client::Client::open(runtime, index, co, why);
        return client_ && client_->pumpEvents();
    }

    // The next frame's input: the window's events, taken between two frames.
    bool afterFrame() override { return client_->pumpEvents(); }

    void screenshot(std::string_view name) override { client_->requestScreenshot(name); }
    void toggleOverlay() override { client_->toggleOverlay(); }

    void runOnTheClock(std::optional<double> seconds) override {
        engine::Engine& e = *runtime_->engine;
        // A person watches the loading bar fill: background loads take the time they take.
        e.scenes().setFinishLoadsEachFrame(false);
        Clock::time_point last = Clock::now();
        while (!e.quitRequested() && (!seconds || e.time().time() < *seconds)) {
            if (!client_->pumpEvents()) break;
            const Clock::time_point now = Clock::now();
            const double dt =
                std::clamp(std::chrono::duration<double>(now - last).count(), 1e-4, kLongestFrame);
            last = now;
            e.runFrame(dt);  // draws and shows the frame too
        }
    }

private:
    const PlayOptions& options_;
    std::ostream& err_;
    engine::Runtime* runtime_ = nullptr;
    std::unique_ptr<client::Client> client_;
};

}  // namespace

CLI::App* addPlayCommand(CLI::App& cli, PlayOptions& o) {
    CLI::App* play = cli.add_subcommand(
        "play", "Play the game in a window (headless on the demo script when there is no display)");
    addRunOptions(*play, o.run);
    play->add_option("--width", o.width, "Window width in points (default 1280)")
        ->check(CLI::Range(320, 7680));
    play->add_option("--height", o.height, "Window height in points (default 720)")
        ->check(CLI::Range(240, 4320));
    play->add_option("--screenshots", o.screenshots,
                     "Folder for the PNG files of the script's screenshot commands");
    play->add_flag("--headless", o.headless, "Run headless as if there were no display");
    play->add_flag("!--no-vsync", o.vsync, "Draw as fast as possible, not at the display's rate");
    play->add_flag("--draw-only-screenshots", o.drawOnlyScreenshots,
                   "Draw only the frames the script saves; play every other frame undrawn")
        ->needs("--script");
    return play;
}

int runPlay(const PlayOptions& options, std::ostream& out, std::ostream& err) {
    std::string why = "--headless was given";
    if (!options.headless && client::displayAvailable(&why)) {
        WindowFrontEnd frontEnd(options, err);
        return runGame(options.run, out, err, &frontEnd, "outrider play");
    }
    RunOptions headless = options.run;
    std::string notice = "outrider play: no window (" + why + "); running headless";
    if (headless.script.empty()) {
        const std::filesystem::path demo = contentDir(headless.content) / kDemoScript;
        if (std::filesystem::exists(demo)) {
            headless.script = demo.string();
            headless.summary = true;
            notice += " on the demo " + headless.script;
            // A demo is a show, not the player's game: it keeps no progress unless asked to,
            // so it plays the same every time and never closes a level of the real store.
            if (headless.store.empty()) {
                headless.store = ":memory:";
                notice += ", with a store in memory (give --store to keep its progress)";
            }
        }
    } else {
        notice += " on " + headless.script;
    }
    err << notice << '\n';
    return runGame(headless, out, err, nullptr, "outrider play");
}

}  // namespace outrider
