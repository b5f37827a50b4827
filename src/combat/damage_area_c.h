#pragma once
// DamageAreaC: a trigger volume that hurts the player once per entry: a collider whose object
// is tagged "Player" entering it takes `damage` (element 0) through that object's
// CharacterStatus. Staying inside does nothing more; leaving and coming back hurts again.
// Anything else entering is ignored. A player object without a CharacterStatus is content
// the game cannot hurt: a warning line, nothing else.
#include "platform/core/behaviour.h"
#include "platform/core/type_info.h"

namespace outrider {

class DamageAreaC : public engine::Behaviour {
public:
    int damage = 50;

    void onTriggerEnter(engine::Collider& other) override;

    static void describe(engine::TypeInfo<DamageAreaC>& t);
};

}  // namespace outrider
