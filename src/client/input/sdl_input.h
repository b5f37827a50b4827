#pragma once
// SDL's input events, translated into engine::Input's queue (platform/input/input.h): the
// keyboard, the mouse, touch screens and game controllers. The frame loop hands every SDL
// event to `handle` and calls `beforeFrame` once before the engine's frame.
//
// Keyboard: keys by the engine's names (key_map.h); key repeats and keys the engine has no
// name for are dropped. F1 belongs to the client: it never reaches the game and only marks
// `overlayToggleRequested`.
//
// Mouse: positions in drawable pixels (window points times drawable/window size, so HiDPI
// screens line up with what is drawn). While the pointer is locked, motion arrives as
// movement only (queuePointerDelta). Buttons: left 0, right 1, middle 2. Wheel: scroll.
//
// Touch: SDL's normalized finger positions in drawable pixels, each finger under a small id
// of its own until it lifts. Touch-as-mouse is switched on, so the first finger also drives
// the pointer and mouse button 0, as on a phone: UI buttons, the on-screen stick and the
// virtual buttons all answer touches. The mouse events SDL makes up from touches are dropped
// (the touch already counts), and so are touches it makes up from the mouse.
//
// Controllers (controller_map.h has the table): opened when SDL reports them added, closed
// when removed. Buttons and triggers hold keys, sticks write axes in `beforeFrame`. A stick at
// rest writes nothing after writing 0 once, so the on-screen stick can own the same axes.
//
// The loop should pass releases (key up, button up, finger up) even while the developer
// overlay has the keyboard or mouse, or call `releaseAll` when it takes them, so that nothing
// held when the overlay opened stays held in the game.
//
// Main thread only. Holds a reference to SDL's controller subsystem for as long as it lives.
#include <array>
#include <chrono>
#include <optional>
#include <string_view>
#include <vector>

#include <SDL.h>
#include <glm/vec2.hpp>

namespace engine {
class Input;
}

namespace client {

class Window;

// Where pointer events land: the window's size in points and in drawable pixels, and whether
// the pointer is locked.
struct PointerSpace {
    glm::ivec2 windowSize{1};
    glm::ivec2 drawableSize{1};
    bool locked = false;

    static PointerSpace of(const Window& window);
    // Drawable pixels per window point on each axis (1 for an empty size).
    glm::vec2 scale() const;
};

class SdlInput {
public:
    // Switches touch-as-mouse on. `input` must outlive this.
    explicit SdlInput(engine::Input& input);
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    void handle(const SDL_Event& event, const Window& window);
    void handle(const SDL_Event& event, const PointerSpace& space);

    // Writes the controllers' stick axes for the coming frame. Without an argument the frame's
    // length is the time since the last call (at most 0.1 s; 1/60 s the first time).
    void beforeFrame();
    void beforeFrame(float frameSeconds);

    // True once per press of F1.
    bool overlayToggleRequested();

    // Lets go of every key, mouse button and controller key this translator holds down.
    void releaseAll();

    std::size_t controllerCount() const { return pads_.size(); }

private:
    static constexpr int kPadControls = SDL_CONTROLLER_BUTTON_MAX + 2;  // buttons, 2 triggers

    struct Pad {
        SDL_JoystickID id = -1;
        SDL_GameController* controller = nullptr;  // null for events of a pad never opened
        std::array<Sint16, SDL_CONTROLLER_AXIS_MAX> axes{};
        std::array<std::string_view, kPadControls> held{};  // the key each control holds
    };
    struct Finger {
        SDL_TouchID device;
        SDL_FingerID finger;
        int id;
    };

    void key(const SDL_KeyboardEvent& e);
    void mouseMotion(const SDL_MouseMotionEvent& e, const PointerSpace& space);
    void mouseButton(const SDL_MouseButtonEvent& e, const PointerSpace& space);
    void wheel(const SDL_MouseWheelEvent& e);
    void touch(const SDL_TouchFingerEvent& e, const PointerSpace& space);
    void padAdded(int deviceIndex);
    void padRemoved(SDL_JoystickID id);
    void padControl(Pad& pad, int control, std::string_view key, bool down);
    void padAxis(const SDL_ControllerAxisEvent& e);
    Pad& pad(SDL_JoystickID id);
    void holdPadKey(std::string_view key);
    void releasePadKey(std::string_view key);
    void releasePad(Pad& pad);

    engine::Input& input_;
    bool controllerSubsystem_ = false;
    bool overlayToggle_ = false;
    std::vector<std::string_view> heldKeys_;  // keyboard keys forwarded as down
    std::array<bool, 3> heldMouse_{};
    std::vector<Finger> fingers_;
    int nextFingerId_ = 1;
    std::vector<Pad> pads_;
    std::vector<std::pair<std::string_view, int>> padKeys_;  // keys held by controls, counted
    bool moveWritten_ = false;  // the last frame wrote a non-zero stick value
    bool lookWritten_ = false;
    std::optional<std::chrono::steady_clock::time_point> lastFrame_;
};

}  // namespace client
