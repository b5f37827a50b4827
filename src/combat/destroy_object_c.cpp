/*
 * Arms one delayed removal at start and leaves the counting to the engine, so no update is needed.
 */
#include "combat/destroy_object_c.h"

#include "platform/core/engine.h"

namespace outrider {

void DestroyObjectC::describe(engine::TypeInfo<DestroyObjectC>& t) {
    t.name("DestroyObjectC").field("duration", &DestroyObjectC::duration);
}

void DestroyObjectC::start() {
    engine().destroy(gameObject(), duration);
}

}  // namespace outrider
