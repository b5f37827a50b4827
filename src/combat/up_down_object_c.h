#pragma once
// UpDownObjectC: moves its object back and forth along its own axes (a floating platform, a
// bobbing pickup). Every frame it moves by the speeds x frame time, and then, once `wait` has
// reached `duration`, flips the three speeds and starts counting again; the reversal comes
// after that frame's move, so each leg lasts `duration` plus one frame. Scaled time.
#include "platform/core/behaviour.h"

namespace outrider {

class UpDownObjectC : public engine::Behaviour {
public:
    float moveX = 0;     // metres per second along the own x axis (sign flips at each reversal)
    float moveY = 5;     // along the own y axis
    float moveZ = 0;     // along the own z axis
    float wait = 0;      // runtime state: seconds since the last reversal
    float duration = 1;  // seconds between reversals

    void update() override;

    static void describe(engine::TypeInfo<UpDownObjectC>& t);
};

}  // namespace outrider
