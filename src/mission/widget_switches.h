#pragma once
// Switching the HUD's pieces, for the HUD's own sources. Widgets are scene content; a missing
// one leaves its step out, so the rest of a group still switches. "Shown" is a widget's scene
// object active or not; "enabled" is a canvas component switched while its object stays.
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/ui/canvas.h"

namespace outrider::widgets {

inline void setCanvas(const engine::Ref<engine::Canvas>& canvas, bool enabled) {
    if (engine::Canvas* c = canvas.get()) c->setEnabled(enabled);
}

template <class W>
void setShown(const engine::Ref<W>& widget, bool shown) {
    if (W* w = widget.get()) w->gameObject().setActive(shown);
}

inline void setShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.get()) o->setActive(shown);
}

template <class W>
bool isShown(const engine::Ref<W>& widget) {
    const W* w = widget.get();
    return w && w->gameObject().activeSelf();
}

inline bool isShown(const engine::Ref<engine::GameObject>& object) {
    return object && object->activeSelf();
}

}  // namespace outrider::widgets
