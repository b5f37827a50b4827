#pragma once
// A HUD for the on-screen control tests: the test world with one canvas, helpers that put
// controls at given rectangles under it, and touches given in window pixels (the reference
// screen unless a test changes the window size).
#include <string>

#include "platform/ui/canvas.h"
#include "test_world.h"

namespace padtest {

using engine::TouchPhase;

struct PadScene {
    testworld::TestWorld w;
    engine::Input& input = w.input();
    engine::GameObject& hud = w.make("HUD");
    engine::Canvas& canvas = hud.addComponent<engine::Canvas>();

    // A control of type T on an object at `rect`, under the canvas.
    template <class T>
    T& control(const std::string& name, engine::Rect rect) {
        engine::GameObject& o = w.make(name, &hud);
        o.addComponent<engine::RectTransform>().placeAt(rect);
        return o.addComponent<T>();
    }

    // One touch event, applied at the next frame (the frame is stepped).
    void touch(int id, glm::vec2 at, TouchPhase phase) {
        input.queueTouch(id, at.x, at.y, phase);
        w.step();
    }
    void mouse(glm::vec2 at, bool down) {
        input.queuePointerMove(at.x, at.y);
        input.queueMouseButton(0, down);
        w.step();
    }
};

}  // namespace padtest
