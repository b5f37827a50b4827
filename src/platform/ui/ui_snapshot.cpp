/*
 * Records which graphics are live, where they lie in window pixels and which drop-down lists are
 * open, then finds the widget under a point. take() rebuilds it all: it finds the root canvases,
 * sorts them and walks each tree, parents before children. Later entries therefore lie on top, and
 * widgetAt() searches from the end. The answers describe the scene as of the last take().
 */
#include "platform/ui/ui_snapshot.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/graphic.h"

namespace engine {

namespace {
const Canvas* canvasOn(const GameObject& o) {
    return o.getComponent<Canvas>();
}
}  // namespace

void UiSnapshot::take(const Engine& engine) {
    roots_.clear();
    graphics_.clear();
    openLists_.clear();
    for (const auto* list : {&engine.sceneRoots(), &engine.keptRoots()})
        for (GameObject* root : *list) findRoots(*root);
    // Stable, so canvases with equal sortingOrder keep the order they were found in.
    std::stable_sort(roots_.begin(), roots_.end(),
                     [](const Root& a, const Root& b) { return a.sortingOrder < b.sortingOrder; });
    const UiScreen screen = uiScreenOf(engine);
    for (const Root& r : roots_) {
        const Canvas& canvas = *canvasOn(*r.object);
        gather(*r.object, canvas.rootRect(screen), canvas.scaleFactor(screen.size), true,
               canvas.overGui);
    }
}

// Stops at the first canvas on each path; one nested below it is gathered with that root, and its
// own sortingOrder plays no part here.
void UiSnapshot::findRoots(GameObject& object) {
    if (!object.activeInHierarchy()) return;
    if (const Canvas* canvas = canvasOn(object)) {
        // Its tree is its own; a disabled canvas hides all of it.
        if (canvas->isActiveAndEnabled()) roots_.push_back({&object, canvas->sortingOrder});
        return;
    }
    const Transform& t = object.transform();
    for (std::size_t i = 0; i < t.childCount(); ++i) findRoots(t.child(i)->gameObject());
}

void UiSnapshot::gather(GameObject& object, const Rect& parent, float scale, bool isRoot,
                        bool overGui) {
    if (!object.activeInHierarchy()) return;
    if (const Canvas* nested = canvasOn(object); !isRoot && nested && !nested->enabled()) return;
    Rect rect = parent;
    // The root keeps the rectangle its canvas gave it; an object without a RectTransform hands its
    // parent's on to its children.
    if (const auto* rt = object.getComponent<RectTransform>(); rt && !isRoot)
        rect = rt->rectIn(parent, scale);
    for (const auto& c : object.components()) {
        if (auto* g = dynamic_cast<Graphic*>(c.get())) {
            if (g->isActiveAndEnabled()) graphics_.push_back({g, rect, scale, overGui});
        } else if (auto* d = dynamic_cast<Dropdown*>(c.get())) {
            if (d->isExpanded() && d->isActiveAndEnabled()) openLists_.push_back(d);
        }
    }
    const Transform& t = object.transform();
    for (std::size_t i = 0; i < t.childCount(); ++i)
        gather(t.child(i)->gameObject(), rect, scale, false, overGui);
}

// The topmost raycast target under the point decides. The climb through its parents lets a label
// or icon stand for the button around it; with no live widget above it, the graphic still blocks
// whatever lies beneath. `interactable` is not checked here, so a switched-off widget is returned
// and refuses the click later.
Selectable* UiSnapshot::widgetAt(glm::vec2 point) const {
    for (auto it = graphics_.rbegin(); it != graphics_.rend(); ++it) {
        if (!it->graphic->raycastTarget || !it->rect.contains(point)) continue;
        for (const Transform* t = &it->graphic->transform(); t; t = t->parent())
            for (const auto& c : t->gameObject().components())
                if (auto* s = dynamic_cast<Selectable*>(c.get()); s && s->isActiveAndEnabled())
                    return s;
        return nullptr;
    }
    return nullptr;
}

}  // namespace engine
