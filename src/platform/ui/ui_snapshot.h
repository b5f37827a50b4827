#pragma once
// The retained widgets that show at this moment, back to front, with their rectangles: what
// the client draws and what the pointer pass hit-tests. Draw and hit order are the rules of
// canvas.h: root canvases by `sortingOrder`, then hierarchy order; inside a canvas,
// depth-first hierarchy order. Open drop-down lists come after everything (on top).
//
// The pointers it holds are for the current call only: take a snapshot, use it, and let it
// go before objects can change (take one again next frame). Reusing one snapshot object
// keeps its lists' memory, so a warm snapshot allocates nothing.
#include <vector>

#include <glm/vec2.hpp>

#include "platform/ui/rect.h"

namespace engine {

class Canvas;
class Dropdown;
class Engine;
class GameObject;
class Graphic;
class Selectable;

struct VisibleGraphic {
    Graphic* graphic;
    Rect rect;             // screen pixels
    float scale;           // screen pixels per canvas unit (text sizes are in canvas units)
    bool overGui = false;  // its root canvas is drawn over the immediate-mode GUI (canvas.h)
};

class UiSnapshot {
public:
    // Gathers every live graphic under a live canvas, and every open drop-down there.
    void take(const Engine& engine);

    const std::vector<VisibleGraphic>& graphics() const { return graphics_; }
    // Open drop-downs whose lists show, bottom first; the last one is on top.
    const std::vector<Dropdown*>& openLists() const { return openLists_; }
    // The widget a press at `point` (screen pixels) reaches: the topmost graphic there
    // that is a raycast target, then the first live widget on its object or above it. Null
    // when nothing is there, or the graphic hit belongs to no widget. Open lists are not
    // looked at here (the pointer pass deals with them first).
    Selectable* widgetAt(glm::vec2 point) const;

private:
    struct Root {
        GameObject* object;
        int sortingOrder;
    };
    void findRoots(GameObject& object);
    void gather(GameObject& object, const Rect& parent, float scale, bool isRoot, bool overGui);

    std::vector<Root> roots_;
    std::vector<VisibleGraphic> graphics_;
    std::vector<Dropdown*> openLists_;
};

}  // namespace engine
