#include "combat/up_down_object_c.h"

#include "platform/core/engine.h"

namespace outrider {

void UpDownObjectC::describe(engine::TypeInfo<UpDownObjectC>& t) {
    t.name("UpDownObjectC")
        .field("moveX", &UpDownObjectC::moveX)
        .field("moveY", &UpDownObjectC::moveY)
        .field("moveZ", &UpDownObjectC::moveZ)
        .field("wait", &UpDownObjectC::wait)
        .field("duration", &UpDownObjectC::duration);
}

void UpDownObjectC::update() {
    const float dt = engine().time().deltaTime();
    transform().translate(glm::vec3(moveX, moveY, moveZ) * dt);
    // Decided after the move: the frame that reaches `duration` still goes the old way.
    if (wait >= duration) {
        moveX = -moveX;
        moveY = -moveY;
        moveZ = -moveZ;
        wait = 0;
    } else {
        wait += dt;
    }
}

}  // namespace outrider
