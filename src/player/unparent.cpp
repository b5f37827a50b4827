/*
 * Once the object stands on its own with a player reference, update polls that reference each
 * frame to decide when the object goes.
 */
#include "player/unparent.h"

#include "platform/core/engine.h"

namespace outrider {

void Unparent::describe(engine::TypeInfo<Unparent>& t) {
    t.name("Unparent").field("player", &Unparent::player);
}

void Unparent::start() {
    engine::Engine& e = engine();
    transform().setParent(nullptr, true);
    if (!player) {
        if (engine::GameObject* found = e.findWithTag("Player")) player = *found;
    }
    e.keepAcrossLoads(gameObject());
}

void Unparent::update() {
    // An object already due for removal is not destroyed again.
    if (!player && !gameObject().removalPending()) engine().destroy(gameObject());
}

}  // namespace outrider
