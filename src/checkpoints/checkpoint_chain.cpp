/*
 * Moves a route on by child order alone: the finished link's successor is whatever sits at index 1
 * of the container, so reordering the children reorders the route.
 */
#include "checkpoints/checkpoint_chain.h"

#include "platform/core/engine.h"

namespace outrider {

bool advanceChain(engine::GameObject& link) {
    engine::Transform* parent = link.transform().parent();
    if (!parent || parent->childCount() < 2) return false;
    parent->child(1)->gameObject().setActive(true);
    link.engine().destroy(link);
    return true;
}

engine::GameObject* activeLink(engine::GameObject& container) {
    if (container.transform().childCount() == 0) return nullptr;
    return &container.transform().child(0)->gameObject();
}

}  // namespace outrider
