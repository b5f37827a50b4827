/*
 * Looks the tag up again on every update and keeps no reference, so the arrow moves on when the
 * tag does.
 */
#include "checkpoints/arrow_pointer.h"

#include "platform/core/engine.h"

namespace outrider {

void ArrowPointer::describe(engine::TypeInfo<ArrowPointer>& t) {
    t.name("ArrowPointer");
}

void ArrowPointer::update() {
    const engine::GameObject* target = engine().findWithTag("CP");
    if (!target) return;
    transform().lookAt(target->transform().position(), {0.f, 1.f, 0.f});
}

}  // namespace outrider
