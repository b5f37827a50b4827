#pragma once
// Keyboard, mouse and touch input, and the virtual buttons and axes that game code reads.
//
// Two sides use it. A backend (the SDL client, or a script or test in headless runs) queues raw
// events at any time with the `queue...` calls. Once per frame, in phase 1, `beginFrame` applies
// everything queued since the last frame, in order; game code then reads this frame's state
// with the `get...` calls. Every edge ("went down this frame", "released this frame") lasts
// exactly one frame: it is set while the queue is applied and cleared by the next `beginFrame`.
// Because events are applied one by one, a press and a release that arrive within one frame
// read as down this frame AND up this frame, and not held.
//
// Names. Keys use the lowercase names of key_names.h ("e", "0", "return", "left shift").
// Buttons and axes use the names that game code and scenes use ("Fire1", "Horizontal").
// Reading an unknown key, button or axis name writes one error line per name (not one per
// frame) and reads as not pressed, or 0.
//
// Buttons. A virtual button is held while any of its sources is held: keys, mouse buttons, and
// code (`pressButton` / `releaseButton`, as on-screen touch buttons do). The defaults:
//   Fire1  = mouse button 0 or "left ctrl"
//   Fire2  = mouse button 1 or "left alt"   (aiming)
//   Jump   = "space"
//   Sprint = "left shift"   (on-screen run and gallop buttons press it too)
//   Submit = "return"
//   Cancel = "escape"
// `defineButton` adds a button or replaces the sources of one. Pressing a button from code
// that does not exist yet creates it with no other source.
//
// Axes. No smoothing: values are raw.
//   "Horizontal" = ("d" or "right" held) - ("a" or "left" held)
//   "Vertical"   = ("w" or "up" held)    - ("s" or "down" held)
//   plus the value last given by `setAxis` (an on-screen joystick), clamped to [-1, 1].
//   "Mouse X" = this frame's pointer movement to the right, in pixels, times the mouse
//               sensitivity (default 0.1), plus the `setAxis` value; not clamped.
//   "Mouse Y" = the same for movement up the screen (screen y grows downward).
//   With `setPointerLooks(false)` pointer movement adds nothing to the two (a pointer that is
//   free to click is not looking around; the client says which); with `setLookInverted(true)`
//   "Mouse Y" reads the other way round, from the pointer and from code (a stick) alike.
// `setAxis` on any other name creates an axis that reads exactly the value set. A value set
// from code stays until code changes it.
//
// Pointer. Positions are in pixels of the window, origin at the top left, y growing downward.
// Mouse buttons are 0 (left), 1 (right) and 2 (middle). The first absolute position a backend
// reports only places the pointer; movement is counted from there. A touch that takes the
// pointer (touch-as-mouse) places it too: a tap somewhere else is not a movement. Scroll is this
// frame's sum.
//
// Touches. Each touch has the backend's id, a position and a phase. A touch that began this
// frame reads `Began` (even if it also moved), then `Moved` in frames where it moved and
// `Stationary` in others; one that ended reads `Ended` (or `Canceled`) for one frame and is
// gone the frame after. With touch-as-mouse on (as on a phone), the first touch, the one that
// began while no other touch was driving the pointer, also moves the pointer and holds mouse
// button 0 until it ends; other touches do not. The option is looked at when a touch begins.
//
// Pointer lock and visibility belong to `App`, not here.
//
// Main thread only. Nothing here allocates per frame once every name in use has been seen.
#include <array>
#include <functional>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/log.h"
#include "platform/core/service.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int id = 0;
    glm::vec2 position{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

class Input : public Service {
public:
    static constexpr int kMouseButtons = 3;
    static constexpr float kDefaultMouseSensitivity = 0.1f;

    // `log` must outlive the service.
    explicit Input(Log& log);

    // Frame phase 1: clears the last frame's edges, then applies the queued events in order.
    void beginFrame(Engine&) override { beginFrame(); }
    // The same without an engine, for tools and tests that drive input on their own.
    void beginFrame();

    // Backend side: queue raw events; they take effect at the next `beginFrame`. An unknown key
    // name or a mouse button outside 0..2 is logged and dropped.
    void queueKeyDown(std::string_view key);
    void queueKeyUp(std::string_view key);
    void queuePointerMove(float x, float y);     // absolute position
    void queuePointerDelta(float dx, float dy);  // movement only (a locked pointer stays put)
    void queueMouseButton(int button, bool down);
    void queueScroll(float dx, float dy);
    void queueTouch(int id, float x, float y, TouchPhase phase);

    // Keys, by name.
    bool getKey(std::string_view key) const;      // held now
    bool getKeyDown(std::string_view key) const;  // went down this frame
    bool getKeyUp(std::string_view key) const;    // released this frame

    // Virtual buttons.
    // Adds `name`, or replaces its key and mouse sources (a code press is kept). Returns false
    // when a source was unknown; that source is logged and left out, the rest still apply.
    // Whether a button of that name exists (a default, defined, or pressed from code).
    bool hasButton(std::string_view name) const;
    bool defineButton(std::string_view name, const std::vector<std::string>& keys,
                      const std::vector<int>& mouseButtons = {});
    // Code as a source: takes effect at once, so a press from the UI event pass is seen by this
    // frame's behaviours; the edges it makes are cleared by the next `beginFrame`.
    void pressButton(std::string_view name);
    void releaseButton(std::string_view name);
    bool getButton(std::string_view name) const;
    bool getButtonDown(std::string_view name) const;
    bool getButtonUp(std::string_view name) const;

    // Virtual axes (see the top of this file for what each reads).
    float getAxis(std::string_view name) const;
    void setAxis(std::string_view name, float value);
    void setMouseSensitivity(float unitsPerPixel) { mouseSensitivity_ = unitsPerPixel; }
    float mouseSensitivity() const { return mouseSensitivity_; }
    void setPointerLooks(bool on) { pointerLooks_ = on; }
    bool pointerLooks() const { return pointerLooks_; }
    void setLookInverted(bool on) { lookInverted_ = on; }
    bool lookInverted() const { return lookInverted_; }

    // Pointer.
    glm::vec2 pointerPosition() const { return pointer_; }
    glm::vec2 pointerDelta() const { return pointerDelta_; }  // this frame's movement
    glm::vec2 scrollDelta() const { return scroll_; }         // this frame's scroll
    bool getMouseButton(int button) const;
    bool getMouseButtonDown(int button) const;
    bool getMouseButtonUp(int button) const;

    // Touches, in the order they began. The span is valid until the next `beginFrame`.
    std::span<const Touch> touches() const { return touches_; }
    void setTouchAsMouse(bool on) { touchAsMouse_ = on; }
    bool touchAsMouse() const { return touchAsMouse_; }

private:
    struct State {
        bool held = false;
        bool down = false;
        bool up = false;
    };
    struct Button {
        std::string name;
        std::vector<int> keys;
        std::array<bool, kMouseButtons> mouse{};
        bool code = false;
        State state;
    };
    enum class MouseAxis { None, X, Y };
    struct Axis {
        std::string name;
        std::vector<int> negative;
        std::vector<int> positive;
        MouseAxis mouse = MouseAxis::None;
        float code = 0.0f;
    };
    enum class EventKind { KeyDown, KeyUp, PointerMove, PointerDelta, MouseButton, Scroll, Touch };
    struct Event {
        EventKind kind;
        int code = 0;  // key index, mouse button or touch id
        bool down = false;
        glm::vec2 value{0.0f};
        TouchPhase phase = TouchPhase::Began;
    };
    using NameSet = std::set<std::string, std::less<>>;

    static void setHeld(State& s, bool held);
    void apply(const Event& e);
    void applyTouch(const Event& e);
    void movePointer(glm::vec2 to);
    void refreshButtons();
    bool anyHeld(const std::vector<int>& keys) const;

    // Lookups that report an unknown name once.
    const State* key(std::string_view name) const;
    const State* mouse(int button) const;
    const Button* button(std::string_view name) const;
    const Button* findButton(std::string_view name) const;
    Button& buttonOrNew(std::string_view name);
    const Axis* findAxis(std::string_view name) const;
    int keyOrReport(std::string_view name) const;
    void reportOnce(NameSet& seen, std::string_view name, std::string_view message) const;

    Log& log_;
    std::vector<State> keys_;
    std::array<State, kMouseButtons> mouse_{};
    std::vector<Button> buttons_;
    std::vector<Axis> axes_;
    std::vector<Event> queue_;
    std::vector<Touch> touches_;
    std::optional<int> pointerTouch_;  // the touch driving the pointer, when touch-as-mouse
    glm::vec2 pointer_{0.0f};
    glm::vec2 pointerDelta_{0.0f};
    glm::vec2 scroll_{0.0f};
    bool pointerPlaced_ = false;
    bool touchAsMouse_ = false;
    float mouseSensitivity_ = kDefaultMouseSensitivity;
    bool pointerLooks_ = true;
    bool lookInverted_ = false;
    mutable NameSet unknownKeys_;
    mutable NameSet unknownButtons_;
    mutable NameSet unknownAxes_;
    mutable std::set<int> badMouseButtons_;
};

}  // namespace engine
