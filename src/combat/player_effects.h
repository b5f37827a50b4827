#pragma once
// One-off acts on the player when an object starts: experience given, collisions ignored.
#include "platform/core/behaviour.h"
#include "platform/core/routine.h"
#include "platform/core/type_info.h"

namespace outrider {

// GainEXPC: gives the player `expGain` experience once, when it starts (the object tagged
// "Player", through its CharacterStatus). No player then: nothing, and nothing is retried.
// The object stays.
class GainEXPC : public engine::Behaviour {
public:
    int expGain = 20;
    // Runtime state: the player found at start.
    engine::Ref<engine::GameObject> player;

    void start() override;

    static void describe(engine::TypeInfo<GainEXPC>& t);
};

// IgnorePlayerCollisionC: 0.2 s after it starts, tells physics to ignore every collision
// between the main player (GlobalConditions::mainPlayer) and this object: the first collider
// of each. Without a main player by then (or a collider on either side) nothing happens and
// nothing is retried.
class IgnorePlayerCollisionC : public engine::Behaviour {
public:
    void start() override;

    static void describe(engine::TypeInfo<IgnorePlayerCollisionC>& t);

private:
    engine::Routine ignoreLater();
};

}  // namespace outrider
