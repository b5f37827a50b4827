#pragma once
// BulletChildGetDamageC: on a secondary projectile (the shards of a burst, say), copies the
// total damage and then the side tag of the `master` projectile's bullet status into the bullet
// status of its own object, once at start; later changes on the master do not reach it.
#include "platform/core/behaviour.h"

namespace outrider {

class BulletChildGetDamageC : public engine::Behaviour {
public:
    // The projectile whose damage and side this one inherits (set on the template or by the
    // code that spawns it).
    engine::Ref<engine::GameObject> master;

    void start() override;

    static void describe(engine::TypeInfo<BulletChildGetDamageC>& t);
};

}  // namespace outrider
