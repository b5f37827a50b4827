#include "combat/bullet.h"

#include "platform/core/engine.h"

namespace outrider {

void Bullet::describe(engine::TypeInfo<Bullet>& t) {
    t.name("Bullet").field("lifeTime", &Bullet::lifeTime);
}

void Bullet::start() {
    engine().destroy(gameObject(), lifeTime);
}

void Bullet::onCollisionEnter(engine::Collision&) {
    // Whatever it touches, the ground included (a second contact before the removal asks
    // for the same removal again, which changes nothing).
    engine().destroy(gameObject());
}

}  // namespace outrider
