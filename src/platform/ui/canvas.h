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
// Layout is in screen pixels (the UI screen the client gives with setUiScreenSize, origin top
// left, y down), the same pixels as the pointer. A root canvas scales its whole tree by one
// factor, so squares stay square on every screen shape:
//   - `referenceResolution` is the screen the canvas was made for (1920 x 1080 by default);
//   - `screenMatchMode` picks the factor: `Expand` (the default) takes the smaller of
//     width / reference width and height / reference height, so the whole reference layout
//     always fits and the canvas grows along the longer side; `Shrink` takes the larger one;
//     `MatchWidthOrHeight` blends the two by `matchWidthOrHeight` (0 follows the width, 1 the
//     height, between them a blend in log space, so 0.5 on a screen twice as wide as the
//     reference and as high gives the square root of two);
//   - `fitSafeArea` lays the canvas out in the screen's safe area (UiScreen below) instead of
//     the whole screen, so controls anchored to a corner keep off rounded corners and notches.
// On the reference screen every mode gives 1, which is the look the layouts were made for.
// A nested canvas takes its root canvas's factor and place.
//
// What behaviours draw in `onGUI` (gui.h: prompts, world labels, the minimap's frame, the status
// box) lies over every canvas except the root canvases marked `overGui`: popups, whose dim and
// panels put the game under them. The GUI's covers (the screen fader) lie over those too.
//
// A `RectTransform`, beside an object's Transform, places the object's rectangle inside its
// parent's rectangle; its offsets are in canvas units (screen pixels divided by the factor):
//   - the anchors are fractions of the parent's rectangle: (0, 0) its top-left corner,
//     (1, 1) its bottom-right; `anchorMin` and `anchorMax` apart stretch with the parent;
//   - `sizeDelta` is the size beyond the anchors' span (with both anchors at one point it is
//     the size);
//   - `pivot` is the point of the rectangle, as fractions of its size, that sits at the
//     anchor point plus `anchoredPosition`.
// A root canvas covers the whole screen (or its safe area) whatever its own RectTransform says. An
// object without a RectTransform covers its parent's rectangle. The Transform's position,
// rotation and scale play no part in UI layout.
#include "platform/core/behaviour.h"
#include "platform/ui/rect.h"

namespace engine {

enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };
template <>
struct EnumNames<ScreenMatchMode> {
    static constexpr std::string_view names[] = {"MatchWidthOrHeight", "Expand", "Shrink"};
};

// The screen the UI is laid out on, in pixels, with its safe area: the part clear of rounded
// corners, notches and the home indicator. Set with setUiScreenSize (ui_types.h).
struct UiScreen {
    glm::vec2 size{kReferenceWidth, kReferenceHeight};
    Rect safeArea;

    Rect whole() const { return {0.f, 0.f, size.x, size.y}; }
    // A phone's screen of `width` x `height`: rounded corners keep 3 % of the height clear on
    // every side; a screen wider than 16:9 is a phone with a notch or a punch hole at one
    // short side (either, as the phone turns), which keeps 7 % of the height clear at both.
    static UiScreen phone(float width, float height);
};
// The engine's UI screen (a 1920 x 1080 phone until the client says otherwise).
UiScreen uiScreenOf(const Engine& engine);

class Canvas final : public Behaviour {
public:
    int sortingOrder = 0;
    glm::vec2 referenceResolution{kReferenceWidth, kReferenceHeight};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::Expand;
    float matchWidthOrHeight = 0.f;
    bool fitSafeArea = false;
    bool overGui = false;

    // Screen pixels per canvas unit on `screen`.
    float scaleFactor(glm::vec2 screen) const;
    // The rectangle the canvas covers on `screen`, as a root canvas.
    Rect rootRect(const UiScreen& screen) const;

    static void describe(TypeInfo<Canvas>& t);
};

class RectTransform final : public Component {
public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.f, 0.f};
    glm::vec2 sizeDelta{100.f, 100.f};
    glm::vec2 pivot{0.5f, 0.5f};

    // This rectangle inside a parent rectangle, offsets scaled by `scale` (screen pixels per
    // canvas unit).
    Rect rectIn(const Rect& parent, float scale = 1.f) const;
    // This object's rectangle on the screen (see screenRectOf).
    Rect screenRect() const;
    // Pins the rectangle to `inParent`, given from the parent rectangle's top-left corner:
    // both anchors and the pivot at (0, 0), position and size from the rectangle.
    void placeAt(const Rect& inParent);
    // The size of this rectangle in canvas units, and setting it (sizeDelta minus the
    // anchors' span).
    glm::vec2 size() const;
    void setSize(glm::vec2 size);

    static void describe(TypeInfo<RectTransform>& t);
};

// The rectangle `object` covers on the screen, in screen pixels, worked out from its parents.
Rect screenRectOf(const GameObject& object);
// Screen pixels per canvas unit for `object`: its root canvas's factor (1 under no canvas).
float canvasScaleOf(const GameObject& object);
// The first Canvas on `object` or above it that is switched off; null when none is.
const Canvas* disabledCanvasAbove(const GameObject& object);
// Whether there is a Canvas on `object` or above it and none of them is switched off: what
// an on-screen control asks every frame before it takes a touch. Like disabledCanvasAbove,
// answered from what the engine keeps until its objects change (Engine::structureVersion),
// not by walking up the tree every frame.
bool underEnabledCanvas(const GameObject& object);

}  // namespace engine
