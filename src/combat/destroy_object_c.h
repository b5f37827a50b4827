#pragma once
// DestroyObjectC: removes its object `duration` seconds after it starts (effects, debris).
#include "platform/core/behaviour.h"

namespace outrider {

class DestroyObjectC : public engine::Behaviour {
public:
    float duration = 1.5f;  // life time, seconds from start

    void start() override;

    static void describe(engine::TypeInfo<DestroyObjectC>& t);
};

}  // namespace outrider
