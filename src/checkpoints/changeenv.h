#pragma once
// changeenv: a zone switch. Half a second after the player on foot ("Player") or in the car
// ("PlayerVehicle") enters its volume, it hides `env1` and shows `env2` (one part of the
// world swapped for another, say the town by day for the town at night).
#include <string>

#include "platform/core/behaviour.h"

namespace outrider {

class changeenv : public engine::Behaviour {
public:
    // Level content kept for the editor; nothing reads it.
    std::string tagname;
    engine::Ref<engine::GameObject> env1;  // hidden on arrival
    engine::Ref<engine::GameObject> env2;  // shown on arrival

    void onTriggerEnter(engine::Collider& other) override;
    // The swap: hides env1, shows env2 (a missing one is skipped).
    void st();

    static void describe(engine::TypeInfo<changeenv>& t);
};

}  // namespace outrider
