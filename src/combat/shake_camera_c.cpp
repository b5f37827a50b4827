#include "combat/shake_camera_c.h"

#include "platform/core/engine.h"
#include "platform/packages/rpg/follow_camera.h"

namespace outrider {

void ShakeCameraC::describe(engine::TypeInfo<ShakeCameraC>& t) {
    t.name("ShakeCameraC")
        .field("shakeValue", &ShakeCameraC::shakeValue)
        .field("shakeDuration", &ShakeCameraC::shakeDuration);
}

void ShakeCameraC::start() {
    engine::GameObject* camera = engine().findWithTag("MainCamera");
    if (!camera) return;
    // The follow camera ignores the request itself while it is shaking.
    if (auto* follow = camera->getComponent<engine::FollowCamera>())
        follow->shake(shakeValue, shakeDuration);
}

}  // namespace outrider
