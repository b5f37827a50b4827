#include "platform/packages/riding/riding_types.h"

#include "platform/core/type_registry.h"

namespace engine {

void registerRidingTypes() {
    [[maybe_unused]] TypeRegistry& r = TypeRegistry::global();
}

}  // namespace engine
