/*
 * Overwrites its object's rotation once, at start; nothing here holds it if the object turns
 * later.
 */
#include "combat/auto_set_rotation.h"

#include "platform/core/engine.h"

namespace outrider {

void AutoSetRotation::describe(engine::TypeInfo<AutoSetRotation>& t) {
    t.name("AutoSetRotation").field("rotationSet", &AutoSetRotation::rotationSet);
}

void AutoSetRotation::start() {
    transform().setEulerAngles(rotationSet);
}

}  // namespace outrider
