/*
 * Turns a parsed script into frames, key events and object changes on a running engine. The runner
 * walks the commands in order and hands time, taps, screenshots and the overlay key to the
 * session, while presses, releases, scene loads and object commands go straight to the runtime.
 * Only `wait` and `frames` step the engine, so keys queued by the commands between them take
 * effect together in the next frame that runs. A quit request from the engine or a false from the
 * after-frame hook stops both the frame loop and the command loop.
 */
#include "script_runner.h"

#include <fmt/format.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <utility>

#include "platform/core/engine.h"
#include "platform/core/number_text.h"
#include "platform/input/input.h"
#include "platform/runtime/runtime.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_events.h"

namespace outrider {

using Kind = ScriptCommand::Kind;

// The window's own key (see GameSession::toggleOverlay).
constexpr std::string_view kOverlayKey = "f1";

GameSession::GameSession(engine::Runtime& runtime, double frameTime, Hooks hooks)
    : runtime_(runtime), frameTime_(frameTime), hooks_(std::move(hooks)) {
    runtime_.engine->scenes().setFinishLoadsEachFrame(true);
}

bool GameSession::runFrames(std::uint64_t frames) {
    engine::Engine& e = *runtime_.engine;
    for (std::uint64_t i = 0; i < frames && !quit(); ++i) {
        e.runFrame(frameTime_);
        // The key-ups are queued only after a frame has seen the keys down. With `tap e` and then
        // `frames 2`, the first frame sees the key down and the second sees it up.
        for (const std::string& key : tapped_) runtime_.input->queueKeyUp(key);
        tapped_.clear();
        // Without a hook only the engine's own quit request can end the session early.
        if (hooks_.afterFrame && !hooks_.afterFrame()) ended_ = true;
    }
    return !quit();
}

void GameSession::screenshot(std::string_view name) {
    if (hooks_.screenshot) hooks_.screenshot(name);
}

void GameSession::toggleOverlay() {
    if (hooks_.toggleOverlay) hooks_.toggleOverlay();
}

void GameSession::tap(std::string_view key) {
    runtime_.input->queueKeyDown(key);
    tapped_.emplace_back(key);
}

bool GameSession::quit() const {
    return ended_ || runtime_.engine->quitRequested();
}

bool ScriptRunner::run(const Script& script) {
    for (const ScriptCommand& command : script.commands) {
        // Asked before each command, so nothing is performed once the run has ended. A quit
        // brought on by the last command is caught by the return after the loop.
        if (session_.quit()) return false;
        perform(script, command);
    }
    return !session_.quit();
}

void ScriptRunner::fail(const Script& script, const ScriptCommand& command,
                        const std::string& why) {
    ++failures_;
    session_.runtime().engine->log().error(escapeControlBytes(
        fmt::format("{}: {}: {}", script.where(command.line), commandName(command.kind), why)));
}

void ScriptRunner::perform(const Script& script, const ScriptCommand& c) {
    engine::Runtime& rt = session_.runtime();
    if (c.text == kOverlayKey && (c.kind == Kind::Press || c.kind == Kind::Tap))
        return session_.toggleOverlay();
    // The overlay already toggled on the press, so the release is swallowed here; press and
    // release together toggle it once.
    if (c.text == kOverlayKey && c.kind == Kind::Release) return;
    switch (c.kind) {
        case Kind::Wait:
            // With a frame time of 0.25 s, `wait 1.5` runs 6 frames and `wait 1.6` runs 7.
            session_.runFrames(framesFor(c.seconds, session_.frameTime()));
            return;
        case Kind::Frames:
            session_.runFrames(c.frames);
            return;
        case Kind::Press:
            rt.input->queueKeyDown(c.text);
            return;
        case Kind::Release:
            rt.input->queueKeyUp(c.text);
            return;
        case Kind::Tap:
            session_.tap(c.text);
            return;
        case Kind::Load:
            rt.engine->scenes().loadScene(c.text);
            return;
        case Kind::Screenshot:
            session_.screenshot(c.text);
            return;
        // These four name an object, so they leave the switch for the shared lookup below.
        case Kind::Click:
        case Kind::Move:
        case Kind::Turn:
        case Kind::Expect:
            break;
    }
    engine::GameObject* target = rt.engine->findByPath(c.text);
    if (!target) return fail(script, c, fmt::format("no object at '{}'", c.text));
    if (c.kind == Kind::Move) {
        target->transform().setPosition(c.position);
        return;
    }
    if (c.kind == Kind::Expect && c.near) {
        const glm::vec3 at = target->transform().position();
        const float distance = glm::length(at - c.position);
        // Written as a negation so that a NaN distance fails as well. An object at (40, 0, 16) is
        // 4 m from (40, 0, 12) and fails a radius of 3.
        if (!(distance <= c.radius))
            fail(script, c,
                 fmt::format("'{}' is at ({:.2f}, {:.2f}, {:.2f}), {:.2f} m from {}, expected "
                             "within {}",
                             c.text, at.x, at.y, at.z, distance, engine::shortNumbers(c.position),
                             engine::shortNumber(c.radius)));
        return;
    }
    if (c.kind == Kind::Expect) {
        if (target->activeInHierarchy() != c.active)
            fail(script, c,
                 fmt::format("'{}' is {}, expected {}", c.text, c.active ? "inactive" : "active",
                             c.active ? "active" : "inactive"));
        return;
    }
    if (c.kind == Kind::Turn) {
        // Replaces the whole rotation, so any earlier tilt is gone.
        target->transform().setRotation(
            glm::angleAxis(glm::radians(c.yawDegrees), glm::vec3(0.f, 1.f, 0.f)));
        return;
    }
    // Only Click gets this far; the other three kinds have returned.
    auto* widget = target->getComponent<engine::Selectable>();
    if (!widget)
        return fail(
            script, c,
            fmt::format("'{}' has no widget to click (button, toggle or drop-down)", c.text));
    const engine::ClickResult result = engine::click(*widget);
    if (result != engine::ClickResult::Clicked) {
        // The game's own rule, and what a player would meet too; but a script that clicks a
        // button it cannot press has lost its way (a closed level's quest panel, say), so the
        // run fails, with the same line saying why.
        ++failures_;
        rt.engine->log().error(
            escapeControlBytes(fmt::format("{}: click '{}' refused: {}", script.where(c.line),
                                           c.text, engine::clickResultName(result))));
    }
}

}  // namespace outrider
