/*
 * Covers the start and the end of a projectile's life as free functions that keep no state of
 * their own. A flying projectile first takes over its status, which fills the caller's hitEffect,
 * and later passes both to hitWall().
 */
#include "combat/projectile_support.h"

#include "platform/core/engine.h"
#include "platform/packages/rpg/bullet_status.h"
#include "platform/physics/rigidbody.h"

namespace outrider::projectile {

engine::BulletStatus* takeOverStatus(engine::Behaviour& self,
                                     engine::Ref<engine::GameObject>& hitEffect) {
    auto* status = self.getComponent<engine::BulletStatus>();
    // Overwrites the caller's value even when the status has no effect set, so an effect stored on
    // the projectile itself survives only without a status.
    if (status) hitEffect = status->hitEffect;
    return status;
}

void makeKinematic(engine::Behaviour& self) {
    if (auto* body = self.getComponent<engine::Rigidbody>()) body->isKinematic = true;
}

bool isWall(const engine::Collider& other) {
    return other.gameObject().compareTag("Wall");
}

void spawnAt(engine::Behaviour& self, const engine::Ref<engine::GameObject>& effect) {
    engine::GameObject* original = effect.get();
    if (!original) return;
    const engine::Transform& t = self.transform();
    self.engine().instantiate(*original, t.position(), t.rotation());
}

void hitWall(engine::Behaviour& self, const engine::Ref<engine::GameObject>& hitEffect,
             engine::BulletStatus* status) {
    spawnAt(self, hitEffect);
    // A null status only skips the explosion; the projectile is still removed.
    if (status && status->bombHitSetting.enable) status->explosionDamage();
    self.engine().destroy(self.gameObject());
}

}  // namespace outrider::projectile
