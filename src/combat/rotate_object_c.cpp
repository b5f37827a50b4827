#include "combat/rotate_object_c.h"

#include "platform/core/engine.h"

namespace outrider {

void RotateObjectC::describe(engine::TypeInfo<RotateObjectC>& t) {
    t.name("RotateObjectC")
        .field("rotateX", &RotateObjectC::rotateX)
        .field("rotateY", &RotateObjectC::rotateY)
        .field("rotateZ", &RotateObjectC::rotateZ);
}

void RotateObjectC::update() {
    const float dt = engine().time().deltaTime();
    // One Euler rotation about the own axes (z, then x, then y).
    transform().rotate(glm::vec3(rotateX, rotateY, rotateZ) * dt);
}

}  // namespace outrider
