#pragma once
// A small world for the UI tests: an engine with Input, the pointer pass and the GUI pass,
// helpers that build canvases and widgets at given rectangles, and a recording behaviour
// that scene wiring and listeners can call by name.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/graphic.h"
#include "platform/ui/gui.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_events.h"
#include "platform/ui/ui_types.h"

namespace engine {
inline std::ostream& operator<<(std::ostream& os, const Rect& r) {
    return os << "{" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << "}";
}
inline std::ostream& operator<<(std::ostream& os, ClickResult r) {
    return os << clickResultName(r);
}
}  // namespace engine

namespace uitest {

// Writes "<object>: <what>" to the log for each call, so tests read who was called with what.
class Recorder : public engine::Behaviour {
public:
    void Hit() { say("Hit"); }
    void Take(int n) { say("Take " + std::to_string(n)); }
    void Flag(bool b) { say(std::string("Flag ") + (b ? "true" : "false")); }
    void Say(std::string text) { say("Say " + text); }
    void say(const std::string& what) { engine().log().info(name() + ": " + what); }

    static void describe(engine::TypeInfo<Recorder>& t) {
        t.name("Recorder")
            .method("Hit", &Recorder::Hit)
            .method("Take", &Recorder::Take)
            .method("Flag", &Recorder::Flag)
            .method("Say", &Recorder::Say);
    }
};

class UiWorld {
public:
    engine::Engine engine;
    engine::Input& input = engine.addService<engine::Input>(engine.log());
    engine::UiEvents& events = engine.addService<engine::UiEvents>();
    engine::GuiPass& guiPass = engine.addService<engine::GuiPass>();

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.runFrame(1.0 / 60.0);
    }

    engine::GameObject& canvas(const std::string& name, int sortingOrder = 0) {
        engine::GameObject& o = engine.createObject(name);
        o.addComponent<engine::Canvas>().sortingOrder = sortingOrder;
        return o;
    }
    // An object at `rect` (in its parent's rectangle) with an image on it.
    engine::GameObject& panel(const std::string& name, engine::GameObject& parent,
                              engine::Rect rect) {
        engine::GameObject& o = engine.createObject(name, &parent.transform());
        o.addComponent<engine::RectTransform>().placeAt(rect);
        o.addComponent<engine::Image>();
        return o;
    }
    // A button whose clicks write "<name> clicked".
    engine::Button& button(const std::string& name, engine::GameObject& parent, engine::Rect rect) {
        engine::Button& b = panel(name, parent, rect).addComponent<engine::Button>();
        engine::Ref<engine::Button> self(b);
        b.onClick.addListener([self] { self->engine().log().info(self->name() + " clicked"); });
        return b;
    }
    std::size_t clicks(const std::string& name) { return engine.log().count(name + " clicked"); }

    // Pointer gestures, in window pixels; each takes effect in the next frame.
    void moveTo(glm::vec2 p) { input.queuePointerMove(p.x, p.y); }
    void press(glm::vec2 p) {
        moveTo(p);
        input.queueMouseButton(0, true);
        step();
    }
    void release(glm::vec2 p) {
        moveTo(p);
        input.queueMouseButton(0, false);
        step();
    }
    void tap(glm::vec2 p) {
        press(p);
        release(p);
    }
    void tap(const engine::Component& c) { tap(engine::screenRectOf(c.gameObject()).center()); }

    std::size_t errorCount() {
        std::size_t n = 0;
        for (const auto& line : engine.log().lines())
            n += line.level == engine::LogLevel::Error ? 1 : 0;
        return n;
    }
};

}  // namespace uitest
