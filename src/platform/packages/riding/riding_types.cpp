/*
 * Adds the mount and the rider that sits on it to the same global type registry.
 */
#include "platform/packages/riding/riding_types.h"

#include "platform/core/game_object.h"
#include "platform/core/type_registry.h"
#include "platform/packages/riding/mount.h"
#include "platform/packages/riding/rider.h"

namespace engine {

void registerRidingTypes() {
    TypeRegistry& r = TypeRegistry::global();
    r.add<Mount>();
    r.add<Rider>();
}

}  // namespace engine
