#include "platform/ui/control_overlap.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <vector>

#include "platform/core/transform.h"
#include "platform/core/type_registry.h"
#include "platform/ui/canvas.h"
#include "platform/ui/exclusive_panels.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"

namespace engine {

namespace {

// Type names are registered once per process, like the types themselves.
std::set<std::string, std::less<>>& controlTypes() {
    static std::set<std::string, std::less<>> names;
    return names;
}

bool isRootCanvas(const Canvas& canvas) {
    for (const Transform* t = canvas.transform().parent(); t; t = t->parent())
        if (t->gameObject().getComponent<Canvas>()) return false;
    return true;
}

bool isRootCanvasObject(const GameObject& object) {
    const Canvas* c = object.getComponent<Canvas>();
    return c && isRootCanvas(*c);
}

// Every T in the scene (or in the tree `canvas` is in, when the scene is not known), active or
// not, in hierarchy order.
template <class T>
std::vector<const T*> inScene(const Canvas& canvas, const RuleReport& report) {
    std::vector<const GameObject*> roots;
    if (const std::vector<GameObject*>* scene = report.sceneRoots())
        roots.assign(scene->begin(), scene->end());
    else
        roots.push_back(&canvas.transform().root().gameObject());
    std::vector<const T*> out;
    for (const GameObject* root : roots)
        for (const T* found : root->template getComponentsInChildren<T>(true)) out.push_back(found);
    return out;
}

// The root canvases of the scene, in hierarchy order.
std::vector<const Canvas*> rootCanvases(const Canvas& canvas, const RuleReport& report) {
    std::vector<const Canvas*> out = inScene<Canvas>(canvas, report);
    std::erase_if(out, [](const Canvas* c) { return !isRootCanvas(*c); });
    return out;
}

struct Control {
    const GameObject* object;
    Rect rect;
};

std::vector<Control> controlsUnder(const Canvas& canvas) {
    std::vector<Control> out;
    for (const Transform* t : canvas.gameObject().getComponentsInChildren<Transform>(true)) {
        const GameObject& o = t->gameObject();
        // Only controls laid out on the screen: one without a rectangle of its own spans its
        // parent, as in scenes built without a layout.
        if (!isControl(o) || !o.getComponent<RectTransform>()) continue;
        const Rect r = screenRectOf(o);
        if (r.width > 0 && r.height > 0) out.push_back({&o, r});
    }
    return out;
}

bool oneInsideTheOther(const GameObject& a, const GameObject& b) {
    return a.transform().isChildOf(b.transform()) || b.transform().isChildOf(a.transform());
}

bool alternatives(const GameObject& a, const GameObject& b,
                  const std::vector<const ExclusivePanels*>& declared) {
    for (const ExclusivePanels* d : declared) {
        const int pa = d->panelOf(a);
        const int pb = d->panelOf(b);
        if (pa >= 0 && pb >= 0 && pa != pb) return true;
    }
    return false;
}

// Where each object under the root canvases comes in drawing (and hit) order: root canvases
// by sorting order, then hierarchy order; later is on top.
std::map<const GameObject*, std::size_t> drawOrder(std::vector<const Canvas*> canvases) {
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    std::map<const GameObject*, std::size_t> order;
    for (const Canvas* c : canvases)
        for (const Transform* t : c->gameObject().getComponentsInChildren<Transform>(true))
            order.emplace(&t->gameObject(), order.size());
    return order;
}

Rect intersection(const Rect& a, const Rect& b) {
    const float x = std::max(a.x, b.x);
    const float y = std::max(a.y, b.y);
    return {x, y, std::min(a.xMax(), b.xMax()) - x, std::min(a.yMax(), b.yMax()) - y};
}

bool covers(const Rect& outer, const Rect& inner) {
    return outer.x <= inner.x && outer.y <= inner.y && outer.xMax() >= inner.xMax() &&
           outer.yMax() >= inner.yMax();
}

// Whether the top control sits on a panel (a graphic that takes presses, on one of its parents
// below the root canvas) drawn over the lower control and covering the whole overlap: a popup
// over the controls, which hides them there rather than crowding them.
bool onPanelOver(const GameObject& top, const GameObject& below, const Rect& overlap,
                 const std::map<const GameObject*, std::size_t>& order) {
    const auto belowAt = order.find(&below);
    if (belowAt == order.end()) return false;
    for (const Transform* t = top.transform().parent(); t && t->parent(); t = t->parent()) {
        const GameObject& panel = t->gameObject();
        if (panel.getComponent<Canvas>() && isRootCanvasObject(panel)) break;
        const auto at = order.find(&panel);
        if (at == order.end() || at->second < belowAt->second) continue;
        const Graphic* g = panel.getComponent<Graphic>();
        if (g && g->raycastTarget && covers(screenRectOf(panel), overlap)) return true;
    }
    return false;
}

std::string describeRect(const Rect& r) {
    char text[96];
    std::snprintf(text, sizeof text, "x %.0f to %.0f, y %.0f to %.0f", r.x, r.xMax(), r.y,
                  r.yMax());
    return text;
}

}  // namespace

void markAsControlType(std::string_view typeName) {
    controlTypes().emplace(typeName);
}

bool isControl(const GameObject& object) {
    for (const auto& c : object.components()) {
        if (dynamic_cast<const Selectable*>(c.get())) return true;
        if (controlTypes().count(c->type().name())) return true;
    }
    return false;
}

void checkControlOverlaps(const Canvas& canvas, RuleReport& report) {
    if (!isRootCanvas(canvas)) return;
    const std::vector<const Canvas*> canvases = rootCanvases(canvas, report);
    const auto self = std::find(canvases.begin(), canvases.end(), &canvas);
    if (self == canvases.end()) return;
    const std::vector<const ExclusivePanels*> declared = inScene<ExclusivePanels>(canvas, report);
    const std::map<const GameObject*, std::size_t> order = drawOrder(canvases);

    const std::vector<Control> mine = controlsUnder(canvas);
    std::vector<Control> others;
    for (auto it = self + 1; it != canvases.end(); ++it) {
        std::vector<Control> more = controlsUnder(**it);
        others.insert(others.end(), more.begin(), more.end());
    }

    auto judge = [&](const Control& a, const Control& b) {
        const Rect overlap = intersection(a.rect, b.rect);
        // Edges that touch in canvas units may cross by a rounding error once scaled.
        constexpr float kTouching = 0.01f;
        if (overlap.width <= kTouching || overlap.height <= kTouching) return;
        if (oneInsideTheOther(*a.object, *b.object)) return;
        if (alternatives(*a.object, *b.object, declared)) return;
        const bool aOnTop = order.at(a.object) > order.at(b.object);
        const GameObject& top = aOnTop ? *a.object : *b.object;
        const GameObject& below = aOnTop ? *b.object : *a.object;
        if (onPanelOver(top, below, overlap, order)) return;
        report.warning("", "the controls '" + a.object->transform().path() + "' (" +
                               describeRect(a.rect) + ") and '" + b.object->transform().path() +
                               "' (" + describeRect(b.rect) +
                               ") overlap and can be on screen together: a tap on the overlap "
                               "reaches only the one on top. Move one, or list the panels "
                               "they are switched in as alternatives in an ExclusivePanels");
    };
    for (std::size_t i = 0; i < mine.size(); ++i) {
        for (std::size_t j = i + 1; j < mine.size(); ++j) judge(mine[i], mine[j]);
        for (const Control& b : others) judge(mine[i], b);
    }
}

}  // namespace engine
