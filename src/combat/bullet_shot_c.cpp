/*
 * Straight flight driven by the engine callbacks: start() takes over the status, makes the body
 * kinematic and arms the removal timer, then update() moves the transform one frame's distance at
 * a time. A wall contact ends the flight early, using the status and hit effect taken over before.
 */
#include "combat/bullet_shot_c.h"

#include "combat/projectile_support.h"
#include "platform/core/engine.h"
#include "platform/packages/rpg/bullet_status.h"

namespace outrider {

void BulletShotC::describe(engine::TypeInfo<BulletShotC>& t) {
    t.name("BulletShotC")
        .field("Speed", &BulletShotC::Speed)
        .field("relativeDirection", &BulletShotC::relativeDirection)
        .field("duration", &BulletShotC::duration)
        .field("shooterTag", &BulletShotC::shooterTag)
        .field("hitEffect", &BulletShotC::hitEffect);
}

void BulletShotC::takeOverStatus() {
    if (tookOver_) return;
    // Set before the lookup, so an object without a status is not searched again at a wall
    // contact.
    tookOver_ = true;
    status_ = projectile::takeOverStatus(*this, hitEffect);
}

void BulletShotC::start() {
    takeOverStatus();
    projectile::makeKinematic(*this);
    engine().destroy(gameObject(), duration);
}

void BulletShotC::update() {
    projectile::fly(transform(), relativeDirection, Speed, engine().time().deltaTime());
}

void BulletShotC::onTriggerEnter(engine::Collider& other) {
    if (!projectile::isWall(other)) return;
    takeOverStatus();
    projectile::hitWall(*this, hitEffect, status_.get());
}

}  // namespace outrider
