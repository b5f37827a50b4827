#include "combat/combat_types.h"

#include "platform/core/type_registry.h"
// <spawn-hazards-includes>
// </spawn-hazards-includes>
// <projectiles-props-includes>
// </projectiles-props-includes>
// <healthbar-records-includes>
// </healthbar-records-includes>

namespace outrider {

void registerCombatTypes() {
    [[maybe_unused]] engine::TypeRegistry& r = engine::TypeRegistry::global();
    // <spawn-hazards>
    // </spawn-hazards>
    // <projectiles-props>
    // </projectiles-props>
    // <healthbar-records>
    // </healthbar-records>
}

}  // namespace outrider
