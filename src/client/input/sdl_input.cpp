/*
 * Translates SDL events into calls on the engine's input queue and remembers what it has reported
 * as held, so that a press can later be matched by a release. One dispatcher sorts events by type.
 * Keyboard, mouse and finger handlers queue their result at once, while stick positions are only
 * stored on their pad and become axis values in the per-frame call. Controller buttons and
 * triggers pass through two layers: a slot per control on each pad, then a count per key shared by
 * the pads. Losing the window focus empties the held keys, mouse buttons and pad controls.
 */
#include "client/input/sdl_input.h"

#include <algorithm>
#include <limits>
#include <utility>

#include <glm/common.hpp>

#include "client/input/controller_map.h"
#include "client/input/key_map.h"
#include "client/window/window.h"
#include "platform/input/input.h"

namespace client {
namespace {

// SDL's button numbers to the engine's: left 0, right 1, middle 2; -1 for the others.
int engineMouseButton(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

bool isTrigger(int axis) {
    return axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
}

// A trigger's slot among a pad's controls: after the buttons.
int triggerControl(int axis) {
    // Buttons use slots 0 to SDL_CONTROLLER_BUTTON_MAX - 1, so the left trigger takes slot
    // SDL_CONTROLLER_BUTTON_MAX and the right one the slot after it, the last of kPadControls.
    return SDL_CONTROLLER_BUTTON_MAX + (axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT ? 0 : 1);
}

constexpr float kFirstFrameSeconds = 1.f / 60.f;
// A stall of 2 s between two calls counts as 0.1 s when the look stick is evaluated.
constexpr float kLongestFrameSeconds = 0.1f;

}  // namespace

PointerSpace PointerSpace::of(const Window& window) {
    return {window.size(), window.drawableSize(), window.cursorLocked()};
}

glm::vec2 PointerSpace::scale() const {
    // 1600 drawable pixels over 800 points give 2. A zero or negative size on either side gives 1,
    // which avoids dividing by zero and keeps positions from collapsing to 0.
    auto ratio = [](int pixels, int points) {
        return points > 0 && pixels > 0 ? static_cast<float>(pixels) / static_cast<float>(points)
                                        : 1.f;
    };
    return {ratio(drawableSize.x, windowSize.x), ratio(drawableSize.y, windowSize.y)};
}

SdlInput::SdlInput(engine::Input& input) : input_(input) {
    input_.setTouchAsMouse(true);
    // The result is kept because the destructor may quit only a subsystem that was started here;
    // SDL counts these starts and stops.
    controllerSubsystem_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!controllerSubsystem_) SDL_ClearError();  // no controllers then; the rest works
}

SdlInput::~SdlInput() {
    // The handles are closed while the subsystem they belong to is still running.
    for (Pad& p : pads_)
        if (p.controller) SDL_GameControllerClose(p.controller);
    if (controllerSubsystem_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlInput::handle(const SDL_Event& event, const Window& window) {
    handle(event, PointerSpace::of(window));
}

void SdlInput::handle(const SDL_Event& event, const PointerSpace& space) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            key(event.key);
            break;
        case SDL_MOUSEMOTION:
            mouseMotion(event.motion, space);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            mouseButton(event.button, space);
            break;
        case SDL_MOUSEWHEEL:
            wheel(event.wheel);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            touch(event.tfinger, space);
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // In this event `which` is a device index; the removed, button and axis events carry
            // the joystick instance id instead. padAdded turns the one into the other.
            padAdded(event.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            padRemoved(event.cdevice.which);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const auto button = static_cast<SDL_GameControllerButton>(event.cbutton.button);
            // Keeps the slot index among the buttons: a value of SDL_CONTROLLER_BUTTON_MAX would
            // otherwise land in the left trigger's slot.
            if (button < 0 || button >= SDL_CONTROLLER_BUTTON_MAX) break;
            padControl(pad(event.cbutton.which), button, padButtonKey(button),
                       event.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        }
        case SDL_CONTROLLERAXISMOTION:
            padAxis(event.caxis);
            break;
        case SDL_WINDOWEVENT:
            // Releases that happen while another window has the focus never arrive.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) releaseAll();
            break;
        default:
            break;
    }
}

// ---- keyboard and mouse ----

void SdlInput::key(const SDL_KeyboardEvent& e) {
    const bool down = e.type == SDL_KEYDOWN;
    // Press and release both stop here, so the engine gets no key up for a key it never saw go
    // down.
    if (e.keysym.sym == SDLK_F1) {
        if (down && !e.repeat) overlayToggle_ = true;
        return;
    }
    if (e.repeat) return;
    const std::string_view name = engineKeyName(e.keysym.sym);
    if (name.empty()) return;
    // The list keeps views, not copies, which works because engineKeyName's text lives for the
    // whole program.
    const auto held = std::find(heldKeys_.begin(), heldKeys_.end(), name);
    if (down) {
        if (held == heldKeys_.end()) heldKeys_.push_back(name);
        input_.queueKeyDown(name);
    } else {
        // A key that releaseAll has already let go of is no longer in the list; its real release
        // still queues a key up.
        if (held != heldKeys_.end()) heldKeys_.erase(held);
        input_.queueKeyUp(name);
    }
}

void SdlInput::mouseMotion(const SDL_MouseMotionEvent& e, const PointerSpace& space) {
    if (e.which == SDL_TOUCH_MOUSEID) return;
    const glm::vec2 s = space.scale();
    if (space.locked) {
        // Movement is scaled like positions: an xrel of 5 at scale 2 is queued as 10 drawable
        // pixels.
        input_.queuePointerDelta(static_cast<float>(e.xrel) * s.x,
                                 static_cast<float>(e.yrel) * s.y);
    } else {
        input_.queuePointerMove(static_cast<float>(e.x) * s.x, static_cast<float>(e.y) * s.y);
    }
}

void SdlInput::mouseButton(const SDL_MouseButtonEvent& e, const PointerSpace& space) {
    if (e.which == SDL_TOUCH_MOUSEID) return;
    const int button = engineMouseButton(e.button);
    // Leaving here also keeps -1 from being used as an index into heldMouse_, which has slots 0 to
    // 2.
    if (button < 0) return;
    // A click lands where it was made even when no motion came first (a window just focused).
    if (!space.locked) {
        const glm::vec2 s = space.scale();
        input_.queuePointerMove(static_cast<float>(e.x) * s.x, static_cast<float>(e.y) * s.y);
    }
    const bool down = e.type == SDL_MOUSEBUTTONDOWN;
    heldMouse_[static_cast<std::size_t>(button)] = down;
    input_.queueMouseButton(button, down);
}

void SdlInput::wheel(const SDL_MouseWheelEvent& e) {
    if (e.which == SDL_TOUCH_MOUSEID) return;
    // With flipped scrolling SDL reports the opposite sign; multiplying by -1 gives the engine one
    // direction for both settings.
    const float flip = e.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
    input_.queueScroll(e.preciseX * flip, e.preciseY * flip);
}

// ---- touch ----

void SdlInput::touch(const SDL_TouchFingerEvent& e, const PointerSpace& space) {
    if (e.touchId == SDL_MOUSE_TOUCHID) return;
    // A finger at 0.5 on a drawable 1600 pixels wide lands at 800; the window's size in points
    // plays no part.
    const glm::vec2 at{e.x * static_cast<float>(space.drawableSize.x),
                       e.y * static_cast<float>(space.drawableSize.y)};
    // A finger id is matched together with its device, since two touch devices may use the same
    // finger id.
    auto it = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) {
        return f.device == e.touchId && f.finger == e.fingerId;
    });
    if (e.type == SDL_FINGERDOWN) {
        if (it == fingers_.end()) {
            fingers_.push_back({e.touchId, e.fingerId, nextFingerId_});
            // After the largest int the ids start again at 1, which avoids signed overflow and
            // never gives out 0 or a negative id.
            nextFingerId_ =
                nextFingerId_ == std::numeric_limits<int>::max() ? 1 : nextFingerId_ + 1;
            // push_back may have moved the storage, so the old iterator cannot be used any more.
            it = fingers_.end() - 1;
        }
        input_.queueTouch(it->id, at.x, at.y, engine::TouchPhase::Began);
        return;
    }
    if (it == fingers_.end()) return;  // began before we were listening
    if (e.type == SDL_FINGERMOTION) {
        input_.queueTouch(it->id, at.x, at.y, engine::TouchPhase::Moved);
    } else {
        input_.queueTouch(it->id, at.x, at.y, engine::TouchPhase::Ended);
        // Erased last, because the queued event still reads the id through `it`.
        fingers_.erase(it);
    }
}

// ---- controllers ----

SdlInput::Pad& SdlInput::pad(SDL_JoystickID id) {
    // Finds the pad's entry or creates one with a null controller. The reference points into
    // pads_, so it is good only until an entry is added or removed.
    for (Pad& p : pads_)
        if (p.id == id) return p;
    pads_.push_back({});
    pads_.back().id = id;
    return pads_.back();
}

void SdlInput::padAdded(int deviceIndex) {
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        SDL_ClearError();
        return;
    }
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    // An earlier event may have created this entry without a handle; the handle then joins it, and
    // the held keys and axes stay.
    Pad& p = pad(id);
    if (p.controller) {
        SDL_GameControllerClose(controller);  // reported twice: SDL counted the second open
        return;
    }
    p.controller = controller;
}

void SdlInput::padRemoved(SDL_JoystickID id) {
    const auto it =
        std::find_if(pads_.begin(), pads_.end(), [&](const Pad& p) { return p.id == id; });
    if (it == pads_.end()) return;
    // Must come before the erase: the slots are the record of which keys this pad holds, and
    // without them the counts in padKeys_ would never get back to 0.
    releasePad(*it);
    if (it->controller) SDL_GameControllerClose(it->controller);
    pads_.erase(it);
}

void SdlInput::padControl(Pad& p, int control, std::string_view key, bool down) {
    // The slot stores the key that went down, and the release uses that one rather than `key`. A
    // repeated down or up changes nothing, so each control adds at most one to a key's count.
    std::string_view& held = p.held[static_cast<std::size_t>(control)];
    if (down && held.empty() && !key.empty()) {
        held = key;
        holdPadKey(key);
    } else if (!down && !held.empty()) {
        releasePadKey(held);
        held = {};
    }
}

void SdlInput::padAxis(const SDL_ControllerAxisEvent& e) {
    if (e.axis >= SDL_CONTROLLER_AXIS_MAX) return;
    Pad& p = pad(e.which);
    p.axes[e.axis] = e.value;
    if (!isTrigger(e.axis)) return;
    const int control = triggerControl(e.axis);
    // Read before padControl changes the slot, so triggerHeld sees the state from before this
    // event.
    const bool wasHeld = !p.held[static_cast<std::size_t>(control)].empty();
    padControl(p, control, padTriggerKey(static_cast<SDL_GameControllerAxis>(e.axis)),
               triggerHeld(e.value, wasHeld));
}

// Two controls may hold one key (X and the right trigger both fire): the key goes up when
// the last of them lets go.
void SdlInput::holdPadKey(std::string_view key) {
    for (auto& [name, count] : padKeys_)
        if (name == key) {
            ++count;
            return;
        }
    padKeys_.emplace_back(key, 1);
    input_.queueKeyDown(key);
}

void SdlInput::releasePadKey(std::string_view key) {
    for (auto it = padKeys_.begin(); it != padKeys_.end(); ++it)
        if (it->first == key) {
            // With two controls on one key the count runs 1, 2, 1, 0: key down is queued at the
            // first step and key up at the last.
            if (--it->second == 0) {
                padKeys_.erase(it);
                input_.queueKeyUp(key);
            }
            return;
        }
}

void SdlInput::releasePad(Pad& p) {
    for (std::string_view& held : p.held)
        if (!held.empty()) {
            releasePadKey(held);
            held = {};
        }
    // The sticks count as centred until the next axis event arrives.
    p.axes = {};
}

void SdlInput::releaseAll() {
    for (std::string_view k : heldKeys_) input_.queueKeyUp(k);
    heldKeys_.clear();
    for (std::size_t b = 0; b < heldMouse_.size(); ++b)
        if (heldMouse_[b]) {
            input_.queueMouseButton(static_cast<int>(b), false);
            heldMouse_[b] = false;
        }
    // This empties the control slots as well as the counts, so the later release of a button that
    // is still pressed finds an empty slot and queues nothing.
    for (Pad& p : pads_) releasePad(p);
}

void SdlInput::beforeFrame() {
    const auto now = std::chrono::steady_clock::now();
    float seconds = kFirstFrameSeconds;
    if (lastFrame_)
        seconds =
            std::min(std::chrono::duration<float>(now - *lastFrame_).count(), kLongestFrameSeconds);
    lastFrame_ = now;
    beforeFrame(seconds);
}

void SdlInput::beforeFrame(float frameSeconds) {
    glm::vec2 move{0.f};
    glm::vec2 look{0.f};
    for (const Pad& p : pads_) {
        move += stickValue(p.axes[SDL_CONTROLLER_AXIS_LEFTX], p.axes[SDL_CONTROLLER_AXIS_LEFTY]);
        look += lookFromStick(
            stickValue(p.axes[SDL_CONTROLLER_AXIS_RIGHTX], p.axes[SDL_CONTROLLER_AXIS_RIGHTY]),
            frameSeconds);
    }
    // Pads add up: 0.7 from each of two sticks makes 1.4, which becomes 1. Each axis is limited by
    // itself, and `look` is not limited here.
    move = glm::clamp(move, glm::vec2(-1.f), glm::vec2(1.f));
    const bool moving = move != glm::vec2(0.f);
    if (moving || moveWritten_) {
        input_.setAxis(kMoveXAxis, move.x);
        input_.setAxis(kMoveYAxis, move.y);
    }
    // Updated only after the test above, which needs the previous frame's answer to write the
    // single 0 when the sticks come to rest.
    moveWritten_ = moving;
    const bool looking = look != glm::vec2(0.f);
    if (looking || lookWritten_) {
        input_.setAxis(kLookXAxis, look.x);
        input_.setAxis(kLookYAxis, look.y);
    }
    lookWritten_ = looking;
}

bool SdlInput::overlayToggleRequested() {
    // Reading clears the mark, so a second call without a new press gives false.
    return std::exchange(overlayToggle_, false);
}

}  // namespace client
