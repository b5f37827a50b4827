#pragma once
// Where retained widgets sit: canvases and rectangle layout.
//
// A `Canvas` is the root of a tree of widgets. Everything under it is drawn and takes pointer
// presses only while the canvas is enabled (and its object active): a disabled canvas hides
// and blocks its whole tree, nested canvases included, while its object stays active. Among
// root canvases (a canvas with no canvas above it) a higher `sortingOrder` is drawn on top;
// equal orders go by hierarchy order, later on top. Inside a canvas, later in depth-first
// hierarchy order is on top (a child over its parent, a later sibling over an earlier one).
// Widgets under no canvas are neither drawn nor clicked by the pointer.
//
// A `RectTransform`, beside an object's Transform, places the object's rectangle inside its
// parent's rectangle, in reference pixels (rect.h: 1920 x 1080, origin top left, y down):
//   - the anchors are fractions of the parent's rectangle: (0, 0) its top-left corner,
//     (1, 1) its bottom-right; `anchorMin` and `anchorMax` apart stretch with the parent;
//   - `sizeDelta` is the size beyond the anchors' span (with both anchors at one point it is
//     the size);
//   - `pivot` is the point of the rectangle, as fractions of its size, that sits at the
//     anchor point plus `anchoredPosition`.
// A root canvas covers the whole reference screen whatever its own RectTransform says. An
// object without a RectTransform covers its parent's rectangle. The Transform's position,
// rotation and scale play no part in UI layout.
#include "platform/core/behaviour.h"
#include "platform/ui/rect.h"

namespace engine {

class Canvas final : public Behaviour {
public:
    int sortingOrder = 0;

    static void describe(TypeInfo<Canvas>& t);
};

class RectTransform final : public Component {
public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.f, 0.f};
    glm::vec2 sizeDelta{100.f, 100.f};
    glm::vec2 pivot{0.5f, 0.5f};

    // This rectangle inside a parent rectangle.
    Rect rectIn(const Rect& parent) const;
    // This object's rectangle on the reference screen (see screenRectOf).
    Rect screenRect() const;
    // Pins the rectangle to `inParent`, given from the parent rectangle's top-left corner:
    // both anchors and the pivot at (0, 0), position and size from the rectangle.
    void placeAt(const Rect& inParent);
    // The size of this rectangle, and setting it (sizeDelta minus the anchors' span).
    glm::vec2 size() const;
    void setSize(glm::vec2 size);

    static void describe(TypeInfo<RectTransform>& t);
};

// The rectangle `object` covers on the reference screen, worked out from its parents.
Rect screenRectOf(const GameObject& object);
// The first Canvas on `object` or above it that is switched off; null when none is.
const Canvas* disabledCanvasAbove(const GameObject& object);

}  // namespace engine
