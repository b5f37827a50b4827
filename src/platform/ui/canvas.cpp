#include "platform/ui/canvas.h"

#include "platform/core/game_object.h"
#include "platform/ui/control_overlap.h"

namespace engine {

void Canvas::describe(TypeInfo<Canvas>& t) {
    t.name("Canvas").field("sortingOrder", &Canvas::sortingOrder).rule(checkControlOverlaps);
}

void RectTransform::describe(TypeInfo<RectTransform>& t) {
    t.name("RectTransform")
        .field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("anchoredPosition", &RectTransform::anchoredPosition)
        .field("sizeDelta", &RectTransform::sizeDelta)
        .field("pivot", &RectTransform::pivot);
}

Rect RectTransform::rectIn(const Rect& parent) const {
    const glm::vec2 lo = parent.min() + anchorMin * parent.size();
    const glm::vec2 hi = parent.min() + anchorMax * parent.size();
    const glm::vec2 size = hi - lo + sizeDelta;
    const glm::vec2 pivotAt = lo + (hi - lo) * pivot + anchoredPosition;
    const glm::vec2 corner = pivotAt - pivot * size;
    return {corner.x, corner.y, size.x, size.y};
}

Rect RectTransform::screenRect() const {
    return screenRectOf(gameObject());
}

void RectTransform::placeAt(const Rect& inParent) {
    anchorMin = anchorMax = pivot = {0.f, 0.f};
    anchoredPosition = inParent.min();
    sizeDelta = inParent.size();
}

glm::vec2 RectTransform::size() const {
    return screenRect().size();
}

void RectTransform::setSize(glm::vec2 size) {
    const Transform* parent = transform().parent();
    const Rect outer = parent ? screenRectOf(parent->gameObject()) : kReferenceScreen;
    sizeDelta = size - (anchorMax - anchorMin) * outer.size();
}

namespace {
// The rectangle of `object`, and whether a canvas is on it or above it.
Rect layOut(const GameObject& object, bool& underCanvas) {
    bool above = false;
    const Transform* parent = object.transform().parent();
    const Rect outer = parent ? layOut(parent->gameObject(), above) : kReferenceScreen;
    const bool isCanvas = object.getComponent<Canvas>() != nullptr;
    underCanvas = above || isCanvas;
    if (isCanvas && !above) return kReferenceScreen;
    if (const auto* rt = object.getComponent<RectTransform>()) return rt->rectIn(outer);
    return outer;
}
}  // namespace

Rect screenRectOf(const GameObject& object) {
    bool underCanvas = false;
    return layOut(object, underCanvas);
}

const Canvas* disabledCanvasAbove(const GameObject& object) {
    for (const Transform* t = &object.transform(); t; t = t->parent())
        for (const auto& c : t->gameObject().components())
            if (const auto* canvas = dynamic_cast<const Canvas*>(c.get());
                canvas && !canvas->enabled())
                return canvas;
    return nullptr;
}

}  // namespace engine
