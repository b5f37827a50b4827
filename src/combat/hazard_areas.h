#pragma once
// The hazard areas: trigger volumes the player should keep out of. Only a collider whose
// object is tagged "Player" sets them off, on every entry (staying inside does nothing more;
// leaving and coming back sets them off again); anything else entering is ignored, and the
// volume stays. The checker wants a trigger collider on each.
#include "platform/core/behaviour.h"
#include "platform/core/type_info.h"

namespace outrider {

// DamageAreaC: hurts the player by `damage` (element 0) through the entering object's
// CharacterStatus. A player object without a CharacterStatus is content the game cannot
// hurt: a warning line, nothing else.
class DamageAreaC : public engine::Behaviour {
public:
    int damage = 50;

    void onTriggerEnter(engine::Collider& other) override;

    static void describe(engine::TypeInfo<DamageAreaC>& t);
};

// AvoidObject: fails the running level (`LevelManager::Failed` on the active object tagged
// "LevelManager"); outside a running level nothing happens.
class AvoidObject : public engine::Behaviour {
public:
    void onTriggerEnter(engine::Collider& other) override;

    static void describe(engine::TypeInfo<AvoidObject>& t);
};

}  // namespace outrider
