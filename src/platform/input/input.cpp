/*
 * Turns queued raw events into per-frame state for keys, mouse buttons, pointer, touches and named
 * buttons and axes. The queue calls check names and numbers and store events; beginFrame clears
 * the previous edges and replays the queue through apply, which updates the raw state and then
 * recomputes the buttons built on it. Axes hold no computed result: getAxis works out the value
 * from keys, pointer movement and the code value at each read. Getters are const, yet a failed
 * lookup still records the bad name so that its error is logged once.
 */
#include "platform/input/input.h"

#include <algorithm>
#include <cctype>

#include "platform/input/key_names.h"

namespace engine {
namespace {

std::string quoted(std::string_view name) {
    return "\"" + std::string(name) + "\"";
}

std::string lowercase(std::string_view name) {
    std::string out(name);
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char can hold for non-ASCII bytes.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

// keys_ gets one State per known key before the body runs, because defineButton ends in
// refreshButtons, which indexes keys_.
Input::Input(Log& log) : log_(log), keys_(keyNames().size()) {
    defineButton("Fire1", {"left ctrl"}, {0});
    defineButton("Fire2", {"left alt"}, {1});
    defineButton("Jump", {"space"});
    defineButton("Sprint", {"left shift"});
    defineButton("Submit", {"return"});
    defineButton("Cancel", {"escape"});

    // Unlike defineButton, this does not check for a negative index, so names listed here must
    // exist in the key table: anyHeld uses the result directly as an index.
    auto keys = [](std::initializer_list<std::string_view> names) {
        std::vector<int> out;
        for (std::string_view n : names) out.push_back(keyIndex(n));
        return out;
    };
    axes_.push_back({"Horizontal", keys({"a", "left"}), keys({"d", "right"}), MouseAxis::None, 0});
    axes_.push_back({"Vertical", keys({"s", "down"}), keys({"w", "up"}), MouseAxis::None, 0});
    axes_.push_back({"Mouse X", {}, {}, MouseAxis::X, 0});
    axes_.push_back({"Mouse Y", {}, {}, MouseAxis::Y, 0});
    queue_.reserve(64);
}

// ---- frame ----

void Input::beginFrame() {
    // Only the edges are reset; held carries over, so a key kept down stays held without new
    // events.
    for (State& k : keys_) k.down = k.up = false;
    for (State& m : mouse_) m.down = m.up = false;
    for (Button& b : buttons_) b.state.down = b.state.up = false;
    pointerDelta_ = glm::vec2(0.0f);
    scroll_ = glm::vec2(0.0f);
    // Ended touches are dropped here, before the queue is applied, so game code had one full frame
    // to see them.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    // Surviving touches start as Stationary; a Moved event in this frame's queue raises them
    // again.
    for (Touch& t : touches_) t.phase = TouchPhase::Stationary;

    for (const Event& e : queue_) apply(e);
    queue_.clear();
}

// An edge is set only when held really changes, so a repeated key-down gives no second down.
// Neither edge clears the other: from released, a press then a release in one frame leaves down =
// true, up = true, held = false.
void Input::setHeld(State& s, bool held) {
    if (held && !s.held) s.down = true;
    if (!held && s.held) s.up = true;
    s.held = held;
}

void Input::apply(const Event& e) {
    switch (e.kind) {
        case EventKind::KeyDown:
        case EventKind::KeyUp:
            setHeld(keys_[static_cast<std::size_t>(e.code)], e.kind == EventKind::KeyDown);
            // Buttons are recomputed after each event, not once after the queue; otherwise a press
            // and release within one frame would leave held unchanged at the end and the button
            // would miss both edges.
            refreshButtons();
            break;
        case EventKind::MouseButton:
            setHeld(mouse_[static_cast<std::size_t>(e.code)], e.down);
            refreshButtons();
            break;
        case EventKind::PointerMove:
            movePointer(e.value);
            break;
        case EventKind::PointerDelta:
            pointerDelta_ += e.value;
            break;
        case EventKind::Scroll:
            scroll_ += e.value;
            break;
        case EventKind::Touch:
            applyTouch(e);
            break;
    }
}

void Input::applyTouch(const Event& e) {
    auto it = std::find_if(touches_.begin(), touches_.end(),
                           [&](const Touch& t) { return t.id == e.code; });
    // An empty pointerTouch_ compares unequal to any id, so this is false while no touch drives
    // the pointer.
    const bool drivesPointer = pointerTouch_ == e.code;
    if (e.phase == TouchPhase::Began) {
        if (it == touches_.end()) {
            touches_.push_back({e.code, e.value, TouchPhase::Began});
        } else {
            *it = {e.code, e.value, TouchPhase::Began};  // a lost end: start it over
        }
        if (touchAsMouse_ && !pointerTouch_) {
            pointerTouch_ = e.code;
            pointer_ = e.value;  // placed, not moved: a tap elsewhere is no swipe
            pointerPlaced_ = true;
            setHeld(mouse_[0], true);
            refreshButtons();
        }
        return;
    }
    // Past this point the touch must already be in the list; an unknown id is logged and ignored
    // rather than added.
    if (it == touches_.end()) {
        log_.error("input: touch " + std::to_string(e.code) + " moved or ended without beginning");
        return;
    }
    it->position = e.value;
    if (e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled) {
        // An end replaces whatever phase the touch had, while a move leaves Began in place so that
        // the start is not hidden.
        it->phase = e.phase;
    } else if (it->phase != TouchPhase::Began && e.phase == TouchPhase::Moved) {
        it->phase = TouchPhase::Moved;
    }
    if (!drivesPointer) return;
    // The pointer moves to the final position before button 0 is released, so the release is read
    // at the place where the finger lifted.
    movePointer(e.value);
    if (e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled) {
        pointerTouch_.reset();
        setHeld(mouse_[0], false);
        refreshButtons();
    }
}

void Input::movePointer(glm::vec2 to) {
    // Without this check the first position, say (400, 300), would count as a jump of that size
    // from the initial (0, 0).
    if (pointerPlaced_) pointerDelta_ += to - pointer_;
    pointer_ = to;
    pointerPlaced_ = true;
}

bool Input::anyHeld(const std::vector<int>& keys) const {
    return std::any_of(keys.begin(), keys.end(),
                       [&](int k) { return keys_[static_cast<std::size_t>(k)].held; });
}

void Input::refreshButtons() {
    for (Button& b : buttons_) {
        // Sources are joined with "or": with both "left ctrl" and mouse button 0 down, letting go
        // of one keeps Fire1 held and makes no up edge.
        bool held = b.code || anyHeld(b.keys);
        for (int i = 0; i < kMouseButtons; ++i) {
            const auto m = static_cast<std::size_t>(i);
            held = held || (b.mouse[m] && mouse_[m].held);
        }
        setHeld(b.state, held);
    }
}

// ---- backend ----

void Input::queueKeyDown(std::string_view key) {
    if (const int k = keyOrReport(key); k >= 0) queue_.push_back({EventKind::KeyDown, k});
}

void Input::queueKeyUp(std::string_view key) {
    if (const int k = keyOrReport(key); k >= 0) queue_.push_back({EventKind::KeyUp, k});
}

void Input::queuePointerMove(float x, float y) {
    queue_.push_back({EventKind::PointerMove, 0, false, {x, y}});
}

void Input::queuePointerDelta(float dx, float dy) {
    queue_.push_back({EventKind::PointerDelta, 0, false, {dx, dy}});
}

void Input::queueMouseButton(int button, bool down) {
    // mouse() serves as the range check here, logging a bad number once; apply can then index
    // mouse_ unchecked.
    if (mouse(button)) queue_.push_back({EventKind::MouseButton, button, down});
}

void Input::queueScroll(float dx, float dy) {
    queue_.push_back({EventKind::Scroll, 0, false, {dx, dy}});
}

void Input::queueTouch(int id, float x, float y, TouchPhase phase) {
    queue_.push_back({EventKind::Touch, id, false, {x, y}, phase});
}

// ---- lookups ----

void Input::reportOnce(NameSet& seen, std::string_view name, std::string_view message) const {
    if (seen.find(name) != seen.end()) return;
    seen.emplace(name);
    log_.error(message);
}

int Input::keyOrReport(std::string_view name) const {
    const int k = keyIndex(name);
    // The name is looked up before the message is built, so a bad name read every frame costs no
    // string work after the first time. A name such as "A" gets a hint when its lowercase form is
    // a known key.
    if (k < 0 && unknownKeys_.find(name) == unknownKeys_.end()) {
        std::string message = "input: unknown key name " + quoted(name);
        const std::string lower = lowercase(name);
        if (lower != name && keyIndex(lower) >= 0) {
            message += " (key names are lowercase: " + quoted(lower) + ")";
        }
        reportOnce(unknownKeys_, name, message);
    }
    return k;
}

const Input::State* Input::key(std::string_view name) const {
    const int k = keyOrReport(name);
    return k < 0 ? nullptr : &keys_[static_cast<std::size_t>(k)];
}

const Input::State* Input::mouse(int button) const {
    if (button >= 0 && button < kMouseButtons) return &mouse_[static_cast<std::size_t>(button)];
    // insert reports true only for a number not seen before, which limits the error to one line
    // per number.
    if (badMouseButtons_.insert(button).second) {
        log_.error("input: there is no mouse button " + std::to_string(button) + " (0 to 2)");
    }
    return nullptr;
}

// Looks up silently, so hasButton can ask about a missing button without logging; button() adds
// the error.
const Input::Button* Input::findButton(std::string_view name) const {
    for (const Button& b : buttons_) {
        if (b.name == name) return &b;
    }
    return nullptr;
}

const Input::Button* Input::button(std::string_view name) const {
    const Button* b = findButton(name);
    if (!b) {
        reportOnce(unknownButtons_, name,
                   "input: button " + quoted(name) +
                       " is not defined (define it, or press it from code, before reading it)");
    }
    return b;
}

// The returned reference lasts only until another button is added, since push_back may move the
// vector's storage.
Input::Button& Input::buttonOrNew(std::string_view name) {
    for (Button& b : buttons_) {
        if (b.name == name) return b;
    }
    buttons_.push_back({std::string(name), {}, {}, false, {}});
    return buttons_.back();
}

const Input::Axis* Input::findAxis(std::string_view name) const {
    for (const Axis& a : axes_) {
        if (a.name == name) return &a;
    }
    return nullptr;
}

// ---- keys ----

bool Input::getKey(std::string_view name) const {
    const State* s = key(name);
    return s && s->held;
}

bool Input::getKeyDown(std::string_view name) const {
    const State* s = key(name);
    return s && s->down;
}

bool Input::getKeyUp(std::string_view name) const {
    const State* s = key(name);
    return s && s->up;
}

// ---- buttons ----

bool Input::hasButton(std::string_view name) const {
    return findButton(name) != nullptr;
}

bool Input::defineButton(std::string_view name, const std::vector<std::string>& keys,
                         const std::vector<int>& mouseButtons) {
    bool ok = true;
    std::vector<int> keyCodes;
    for (const std::string& k : keys) {
        const int code = keyOrReport(k);
        if (code >= 0) {
            keyCodes.push_back(code);
        } else {
            ok = false;
        }
    }
    // The button is created or changed even when some sources were unknown. Its code press and
    // state are kept, so the refresh below makes an edge at once if the new sources change whether
    // it is held.
    Button& b = buttonOrNew(name);
    b.keys = std::move(keyCodes);
    b.mouse = {};
    for (int m : mouseButtons) {
        if (mouse(m)) {
            b.mouse[static_cast<std::size_t>(m)] = true;
        } else {
            ok = false;
        }
    }
    refreshButtons();
    return ok;
}

void Input::pressButton(std::string_view name) {
    buttonOrNew(name).code = true;
    refreshButtons();
}

void Input::releaseButton(std::string_view name) {
    // Releasing an unknown name also creates the button, unheld, so later reads of it log nothing.
    buttonOrNew(name).code = false;
    refreshButtons();
}

bool Input::getButton(std::string_view name) const {
    const Button* b = button(name);
    return b && b->state.held;
}

bool Input::getButtonDown(std::string_view name) const {
    const Button* b = button(name);
    return b && b->state.down;
}

bool Input::getButtonUp(std::string_view name) const {
    const Button* b = button(name);
    return b && b->state.up;
}

// ---- axes ----

float Input::getAxis(std::string_view name) const {
    const Axis* a = findAxis(name);
    if (!a) {
        reportOnce(unknownAxes_, name,
                   "input: axis " + quoted(name) + " is not defined (set it from code first)");
        return 0.0f;
    }
    switch (a->mouse) {
        case MouseAxis::X:
            // With the default sensitivity of 0.1, 20 pixels to the right and a code value of 0
            // give 2.0.
            return a->code + (pointerLooks_ ? pointerDelta_.x * mouseSensitivity_ : 0.0f);
        case MouseAxis::Y: {
            // Subtracted because screen y grows downward: a move of -20 pixels (up) reads +2.0 at
            // sensitivity 0.1.
            const float y = a->code - (pointerLooks_ ? pointerDelta_.y * mouseSensitivity_ : 0.0f);
            return lookInverted_ ? -y : y;
        }
        case MouseAxis::None:
            break;
    }
    // An axis without keys returns the code value as set, with no clamping.
    if (a->negative.empty() && a->positive.empty()) return a->code;
    // Opposite keys held together cancel to 0. The clamp covers keys and code combined: a stick at
    // 0.5 plus a positive key makes 1.5, read as 1.
    const float keys = (anyHeld(a->positive) ? 1.0f : 0.0f) - (anyHeld(a->negative) ? 1.0f : 0.0f);
    return std::clamp(a->code + keys, -1.0f, 1.0f);
}

void Input::setAxis(std::string_view name, float value) {
    for (Axis& a : axes_) {
        if (a.name == name) {
            // Replaces only the code part; keys or pointer movement of a built-in axis are still
            // added on read.
            a.code = value;
            return;
        }
    }
    axes_.push_back({std::string(name), {}, {}, MouseAxis::None, value});
}

// ---- pointer ----

bool Input::getMouseButton(int button) const {
    const State* s = mouse(button);
    return s && s->held;
}

bool Input::getMouseButtonDown(int button) const {
    const State* s = mouse(button);
    return s && s->down;
}

bool Input::getMouseButtonUp(int button) const {
    const State* s = mouse(button);
    return s && s->up;
}

}  // namespace engine
