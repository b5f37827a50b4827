#pragma once
// Movement: joystick movement settings that nothing reads; the walking itself is the
// third-person controller's. It has no hooks (its physics step did nothing), so it costs
// nothing per frame.
#include "platform/core/behaviour.h"
#include "platform/core/type_info.h"

namespace engine {
class Joystick;
}

namespace outrider {

class Movement : public engine::Behaviour {
public:
    float speed = 5;
    engine::Ref<engine::Joystick> moveJoy;

    static void describe(engine::TypeInfo<Movement>& t);
};

}  // namespace outrider
