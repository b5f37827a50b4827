/*
 * Runs a projectile in two phases joined by the flag `moving`. start() prepares the body and
 * begins launch(), which waits, sets the flag and arms the removal timer. Until then update()
 * returns early and the projectile stays in place.
 */
#include "combat/delay_bullet_move.h"

#include "combat/projectile_support.h"
#include "platform/core/engine.h"
#include "platform/packages/rpg/bullet_status.h"

namespace outrider {

void DelayBulletMove::describe(engine::TypeInfo<DelayBulletMove>& t) {
    t.name("DelayBulletMove")
        .field("delay", &DelayBulletMove::delay)
        .field("speed", &DelayBulletMove::speed)
        .field("relativeDirection", &DelayBulletMove::relativeDirection)
        .field("duration", &DelayBulletMove::duration)
        .field("shooterTag", &DelayBulletMove::shooterTag)
        .field("hitEffect", &DelayBulletMove::hitEffect)
        .field("moving", &DelayBulletMove::moving);
}

void DelayBulletMove::takeOverStatus() {
    if (tookOver_) return;
    tookOver_ = true;
    status_ = projectile::takeOverStatus(*this, hitEffect);
}

void DelayBulletMove::start() {
    takeOverStatus();
    projectile::makeKinematic(*this);
    startRoutine(launch());
}

engine::Routine DelayBulletMove::launch() {
    co_await engine::wait(delay);
    moving = true;
    // Armed after the wait and not in start(), so the delay does not use up flight time. With the
    // defaults, delay 1 and duration 1, removal is due about 2 seconds after the start, and the
    // flight covers about 20 metres at speed 20.
    engine().destroy(gameObject(), duration);
}

void DelayBulletMove::update() {
    if (!moving) return;
    projectile::fly(transform(), relativeDirection, speed, engine().time().deltaTime());
}

void DelayBulletMove::onTriggerEnter(engine::Collider& other) {
    // Waiting or flying alike.
    if (!projectile::isWall(other)) return;
    takeOverStatus();
    projectile::hitWall(*this, hitEffect, status_.get());
}

}  // namespace outrider
