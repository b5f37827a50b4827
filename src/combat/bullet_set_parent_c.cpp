/*
 * Makes a projectile ride on its shooter for a set time and, unless it penetrates, end at a wall
 * with a hit effect. start and onTriggerEnter both call takeOverStatus, and whichever runs first
 * does the takeover.
 */
#include "combat/bullet_set_parent_c.h"

#include "combat/projectile_support.h"
#include "platform/core/engine.h"
#include "platform/packages/rpg/bullet_status.h"

namespace outrider {

void BulletSetParentC::describe(engine::TypeInfo<BulletSetParentC>& t) {
    t.name("BulletSetParentC")
        .field("duration", &BulletSetParentC::duration)
        .field("penetrate", &BulletSetParentC::penetrate)
        .field("hitEffect", &BulletSetParentC::hitEffect)
        .field("setRotation", &BulletSetParentC::setRotation)
        .field("rotationSetTo", &BulletSetParentC::rotationSetTo);
}

engine::BulletStatus* BulletSetParentC::takeOverStatus() {
    // Later calls only look the status up, so the takeover happens once; the result can be null.
    if (tookOver_) return getComponent<engine::BulletStatus>();
    tookOver_ = true;
    return projectile::takeOverStatus(*this, hitEffect);
}

void BulletSetParentC::start() {
    engine::BulletStatus* status = takeOverStatus();
    engine::Transform& self = transform();
    if (setRotation) self.setEulerAngles(rotationSetTo);
    engine::GameObject* shooter = status ? status->shooter.get() : nullptr;
    if (shooter) {
        engine::Transform& carrier = shooter->transform();
        self.setParent(&carrier, true);
        const glm::vec3 p = self.position();
        // Only z is matched to the shooter: from (2, 1, 9) with the shooter at z 4, it moves to
        // (2, 1, 4).
        self.setPosition({p.x, p.y, carrier.position().z});
    } else {
        // A template used without a shooter: a content fault; it stays where it was spawned.
        engine().log().warning("BulletSetParentC on '" + gameObject().name() +
                               "' has no shooter to ride on");
    }
    // Reached with or without a shooter, so an unattached projectile also goes after `duration`.
    engine().destroy(gameObject(), duration);
}

void BulletSetParentC::onTriggerEnter(engine::Collider& other) {
    if (penetrate || !projectile::isWall(other)) return;
    takeOverStatus();
    projectile::spawnAt(*this, hitEffect);
    engine().destroy(gameObject());
}

}  // namespace outrider
