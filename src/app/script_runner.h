#pragma once
// Plays a script (script.h) against a running engine, frame by frame on a fixed frame time,
// the way a player would: keys go to Input as a backend queues them (they take effect at the
// next frame), clicks go to the widget with its own refusals (selectable.h), moves set the
// world position at once (physics, where there is some, sees it at its next step) and loads
// ask the scene manager.
//
// A command that names an object no longer there (or a click on an object without a widget)
// does not stop the run: it writes an error line to the log, naming the script line, the run
// goes on, and the failure is counted so that the program can end with a failing status. A
// click the widget refuses (inactive, not interactable, under a disabled canvas) is the
// game's own rule at work, and nothing happens; the line says why, and it counts as a failed
// command too: the script meant to press something it could not.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "script.h"

namespace engine {
struct Runtime;
class GameObject;
class Engine;
}  // namespace engine

namespace outrider {

// An engine stepped on a fixed frame time, with the keys a script taps. Headless runs use it
// as it is; the window client hooks in after every frame (to take the window's events and
// draw) and takes the screenshots a script asks for.
class GameSession {
public:
    struct Hooks {
        // After each frame; false ends the run (the window was closed).
        std::function<bool()> afterFrame;
        // A script's `screenshot NAME`; headless runs have none and skip the command.
        std::function<void(std::string_view name)> screenshot;
        // A script's press or tap of F1: the window's developer overlay opens or closes.
        std::function<void()> toggleOverlay;
    };

    // The runtime must outlive the session.
    GameSession(engine::Runtime& runtime, double frameTime, Hooks hooks = {});

    // Runs `frames` frames, fewer when the game asks to quit; returns false once it has.
    bool runFrames(std::uint64_t frames);
    // Down at the next frame, up at the one after.
    void tap(std::string_view key);
    // The game asked to quit, or a hook ended the run.
    bool quit() const;
    double frameTime() const { return frameTime_; }
    void screenshot(std::string_view name);
    // F1 belongs to the window, as at a real keyboard: it opens and closes the developer
    // overlay (where there is a window) and never reaches the game, so a script that shows
    // the overlay writes the same log in a window and headless.
    void toggleOverlay();

    engine::Runtime& runtime() const { return runtime_; }

private:
    engine::Runtime& runtime_;
    double frameTime_;
    Hooks hooks_;
    bool ended_ = false;
    std::vector<std::string> tapped_;  // keys that go up after the next frame
};

class ScriptRunner {
public:
    explicit ScriptRunner(GameSession& session) : session_(session) {}

    // Runs every command in order; stops early only when the game quits (returns false).
    bool run(const Script& script);
    // Commands that could not be carried out (see the top of this file).
    int failures() const { return failures_; }

private:
    void perform(const Script& script, const ScriptCommand& command);
    void fail(const Script& script, const ScriptCommand& command, const std::string& why);

    GameSession& session_;
    int failures_ = 0;
};

}  // namespace outrider
