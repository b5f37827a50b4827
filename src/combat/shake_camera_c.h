#pragma once
// ShakeCameraC: shakes the main camera once when it starts (on explosion effects, heavy
// landings). It asks the FollowCamera on the object tagged "MainCamera"; with no such camera,
// or one without a FollowCamera, it does nothing. A camera already shaking ignores the request.
#include "platform/core/behaviour.h"

namespace outrider {

class ShakeCameraC : public engine::Behaviour {
public:
    float shakeValue = 0.3f;     // strength, in the follow camera's units
    float shakeDuration = 0.3f;  // seconds

    void start() override;

    static void describe(engine::TypeInfo<ShakeCameraC>& t);
};

}  // namespace outrider
