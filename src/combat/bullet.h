#pragma once
// Bullet: a projectile moved by its own Rigidbody (or other code) with a solid collider. It
// goes at its first solid contact with anything, the ground included, or after `lifeTime`.
#include "platform/core/behaviour.h"

namespace outrider {

class Bullet : public engine::Behaviour {
public:
    float lifeTime = 3;  // seconds from start

    void start() override;
    void onCollisionEnter(engine::Collision& collision) override;

    static void describe(engine::TypeInfo<Bullet>& t);
};

}  // namespace outrider
