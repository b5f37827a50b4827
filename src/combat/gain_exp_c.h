#pragma once
// GainEXPC: gives the player `expGain` experience once, when it starts (the object tagged
// "Player", through its CharacterStatus). No player then: nothing, and nothing is retried.
// The object stays.
#include "platform/core/behaviour.h"
#include "platform/core/type_info.h"

namespace outrider {

class GainEXPC : public engine::Behaviour {
public:
    int expGain = 20;
    // Runtime state: the player found at start.
    engine::Ref<engine::GameObject> player;

    void start() override;

    static void describe(engine::TypeInfo<GainEXPC>& t);
};

}  // namespace outrider
