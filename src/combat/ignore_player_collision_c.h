#pragma once
// IgnorePlayerCollisionC: 0.2 s after it starts, tells physics to ignore every collision
// between the main player (GlobalConditions::mainPlayer) and this object: the first collider
// of each. Without a main player by then (or a collider on either side) nothing happens and
// nothing is retried.
#include "platform/core/behaviour.h"
#include "platform/core/routine.h"
#include "platform/core/type_info.h"

namespace outrider {

class IgnorePlayerCollisionC : public engine::Behaviour {
public:
    void start() override;

    static void describe(engine::TypeInfo<IgnorePlayerCollisionC>& t);

private:
    engine::Routine ignoreLater();
};

}  // namespace outrider
