/*
 * Works out where UI objects land on the screen and whether a canvas above them is switched off. A
 * rectangle is found by climbing to the root of the hierarchy and then applying each level on the
 * way back down, with the outermost canvas supplying the starting rectangle and the scale.
 * Rectangles are computed afresh on each call, from the screen record the engine holds. The
 * answers about switched-off canvases are instead kept per engine and dropped when its structure
 * version changes.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <unordered_map>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/ui/control_overlap.h"

namespace engine {

namespace {
std::string number(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
    return text;
}

void checkScaler(const Canvas& canvas, RuleReport& report) {
    const glm::vec2 r = canvas.referenceResolution;
    // Written as a negated test so that NaN is reported too.
    if (!(r.x > 0.f && r.y > 0.f))
        report.problem("referenceResolution",
                       "the canvas's reference resolution must be wider and higher than 0, is " +
                           number(r.x) + " x " + number(r.y));
    const float m = canvas.matchWidthOrHeight;
    if (!(m >= 0.f && m <= 1.f))
        report.problem("matchWidthOrHeight",
                       "the canvas's matchWidthOrHeight must be within 0 to 1, is " + number(m));
}
}  // namespace

void Canvas::describe(TypeInfo<Canvas>& t) {
    t.name("Canvas")
        .field("sortingOrder", &Canvas::sortingOrder)
        .field("referenceResolution", &Canvas::referenceResolution)
        .field("screenMatchMode", &Canvas::screenMatchMode)
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .field("fitSafeArea", &Canvas::fitSafeArea)
        .field("overGui", &Canvas::overGui)
        .rule(checkScaler)
        .rule(checkControlOverlaps);
}

UiScreen UiScreen::phone(float width, float height) {
    UiScreen s;
    s.size = {width, height};
    // Compares the shape with 16:9 by cross-multiplying; the extra half keeps an exact 16:9 screen
    // out. 1920 x 1080 gives 17280 on both sides, so its side margin is 32, while 2400 x 1080
    // counts as notched and gets 76.
    const bool notched = width * 9.f > height * 16.f + 0.5f;
    const float side = std::round(height * (notched ? 0.07f : 0.03f));
    const float edge = std::round(height * 0.03f);
    s.safeArea = {side, edge, width - 2.f * side, height - 2.f * edge};
    return s;
}

UiScreen uiScreenOf(const Engine& engine) {
    // Without a screen record, layout still gets a usable size: a phone of the reference
    // resolution.
    if (const UiScreen* s = engine.findRecord<UiScreen>()) return *s;
    return UiScreen::phone(kReferenceWidth, kReferenceHeight);
}

float Canvas::scaleFactor(glm::vec2 screen) const {
    const glm::vec2 r = referenceResolution;
    // Keeps zero and negative sizes away from the divisions and logarithms below.
    if (!(r.x > 0.f && r.y > 0.f) || !(screen.x > 0.f && screen.y > 0.f)) return 1.f;
    const float byWidth = screen.x / r.x;
    const float byHeight = screen.y / r.y;
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand:
            return std::min(byWidth, byHeight);
        case ScreenMatchMode::Shrink:
            return std::max(byWidth, byHeight);
        case ScreenMatchMode::MatchWidthOrHeight:
            break;
    }
    const float m = std::clamp(matchWidthOrHeight, 0.f, 1.f);
    // Blending logarithms makes doubling and halving cancel out: factors 2 and 0.5 at m = 0.5 give
    // 1, where a plain average would give 1.25.
    return std::exp2(std::lerp(std::log2(byWidth), std::log2(byHeight), m));
}

Rect Canvas::rootRect(const UiScreen& screen) const {
    return fitSafeArea ? screen.safeArea : screen.whole();
}

void RectTransform::describe(TypeInfo<RectTransform>& t) {
    t.name("RectTransform")
        .field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("anchoredPosition", &RectTransform::anchoredPosition)
        .field("sizeDelta", &RectTransform::sizeDelta)
        .field("pivot", &RectTransform::pivot);
}

// Anchors are fractions of the parent, while sizeDelta and anchoredPosition are canvas units that
// the scale turns into screen units. In a 1000 x 500 parent at the origin, with anchors and pivot
// at 0.5, sizeDelta 200 x 100, no offset and scale 2, the size is 400 x 200 and the corner is at
// 300, 150.
Rect RectTransform::rectIn(const Rect& parent, float scale) const {
    const glm::vec2 lo = parent.min() + anchorMin * parent.size();
    const glm::vec2 hi = parent.min() + anchorMax * parent.size();
    const glm::vec2 size = hi - lo + sizeDelta * scale;
    const glm::vec2 pivotAt = lo + (hi - lo) * pivot + anchoredPosition * scale;
    const glm::vec2 corner = pivotAt - pivot * size;
    return {corner.x, corner.y, size.x, size.y};
}

Rect RectTransform::screenRect() const {
    return screenRectOf(gameObject());
}

void RectTransform::placeAt(const Rect& inParent) {
    // With both anchors on one point the parent's size drops out, so sizeDelta is the whole size
    // and the position counts from the parent's min corner, in canvas units.
    anchorMin = anchorMax = pivot = {0.f, 0.f};
    anchoredPosition = inParent.min();
    sizeDelta = inParent.size();
}

glm::vec2 RectTransform::size() const {
    return screenRect().size() / canvasScaleOf(gameObject());
}

void RectTransform::setSize(glm::vec2 size) {
    const Transform* parent = transform().parent();
    const float scale = canvasScaleOf(gameObject());
    const Rect outer =
        parent ? screenRectOf(parent->gameObject()) : uiScreenOf(gameObject().engine()).whole();
    // Solves rectIn's size formula for sizeDelta. With anchors 0 to 1 across a 1000-wide parent at
    // scale 2, a width of 300 needs 300 - 500 = -200, which rectIn turns back into 1000 - 400 =
    // 600 on screen.
    sizeDelta = size - (anchorMax - anchorMin) * outer.size() / scale;
}

namespace {
struct Placed {
    Rect rect;
    float scale = 1.f;
    bool underCanvas = false;
};
// The rectangle of `object`, its root canvas's factor, and whether a canvas is on it or above.
Placed layOut(const GameObject& object, const UiScreen& screen) {
    const Transform* parent = object.transform().parent();
    // Parents are resolved first, so the root starts from the whole screen and each level receives
    // a finished rectangle.
    Placed p = parent ? layOut(parent->gameObject(), screen) : Placed{screen.whole()};
    const Canvas* canvas = object.getComponent<Canvas>();
    // Only the outermost canvas takes this branch, and its own RectTransform is ignored. A nested
    // canvas is placed like any other object and keeps the outer scale.
    if (canvas && !p.underCanvas) {
        p.underCanvas = true;
        p.scale = canvas->scaleFactor(screen.size);
        p.rect = canvas->rootRect(screen);
        return p;
    }
    p.underCanvas = p.underCanvas || canvas;
    // An object without a RectTransform passes its parent's rectangle on unchanged.
    if (const auto* rt = object.getComponent<RectTransform>()) p.rect = rt->rectIn(p.rect, p.scale);
    return p;
}
}  // namespace

Rect screenRectOf(const GameObject& object) {
    return layOut(object, uiScreenOf(object.engine())).rect;
}

float canvasScaleOf(const GameObject& object) {
    return layOut(object, uiScreenOf(object.engine())).scale;
}

namespace {
// What the canvases above one object say, found by walking up once.
struct CanvasesAbove {
    const Canvas* disabled = nullptr;  // the first one switched off
    bool any = false;
};

// The walk starts at the object itself, so a canvas on it counts. It stops at the nearest
// switched-off canvas, with `any` already set.
CanvasesAbove walkUp(const GameObject& object) {
    CanvasesAbove found;
    for (const Transform* t = &object.transform(); t; t = t->parent())
        for (const auto& c : t->gameObject().components())
            if (const Canvas* canvas = c->as<Canvas>()) {
                found.any = true;
                if (!canvas->enabled()) {
                    found.disabled = canvas;
                    return found;
                }
            }
    return found;
}

// The answers for the objects asked about, per engine, while its structure stays the same:
// a canvas switched on or off, an object moved, made or removed all bump the version, so a
// kept pointer never outlives its object.
struct CanvasAnswers {
    std::uint64_t version = 0;
    std::unordered_map<const GameObject*, CanvasesAbove> byObject;
};

const CanvasesAbove& canvasesAbove(const GameObject& object) {
    Engine& engine = object.engine();
    CanvasAnswers& answers = engine.record<CanvasAnswers>();
    // One version covers the whole map, so any structural change drops all answers together,
    // before a stale pointer could be looked up.
    if (answers.version != engine.structureVersion()) {
        answers.byObject.clear();
        answers.version = engine.structureVersion();
    }
    // The hierarchy is walked only the first time an object is asked about. The returned reference
    // points into the map and lasts only until the next clear, so callers read it at once.
    auto [it, added] = answers.byObject.try_emplace(&object);
    if (added) it->second = walkUp(object);
    return it->second;
}
}  // namespace

// Null means either that each canvas above is enabled or that there is none; underEnabledCanvas
// tells the two apart.
const Canvas* disabledCanvasAbove(const GameObject& object) {
    return canvasesAbove(object).disabled;
}

bool underEnabledCanvas(const GameObject& object) {
    const CanvasesAbove& found = canvasesAbove(object);
    return found.any && !found.disabled;
}

}  // namespace engine
