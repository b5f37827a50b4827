/*
 * Hands a master projectile's damage and shooter tag to the projectile carrying this component.
 */
#include "combat/bullet_child_get_damage_c.h"

#include "platform/core/engine.h"
#include "platform/packages/rpg/bullet_status.h"

namespace outrider {

void BulletChildGetDamageC::describe(engine::TypeInfo<BulletChildGetDamageC>& t) {
    t.name("BulletChildGetDamageC").field("master", &BulletChildGetDamageC::master);
}

void BulletChildGetDamageC::start() {
    engine::GameObject* from = master.get();
    auto* source = from ? from->getComponent<engine::BulletStatus>() : nullptr;
    auto* own = getComponent<engine::BulletStatus>();
    // Both statuses must exist before anything is copied; otherwise this projectile keeps its own
    // values.
    if (!source || !own) return;
    own->totalDamage = source->totalDamage;
    own->shooterTag = source->shooterTag;
}

}  // namespace outrider
