#include "platform/packages/thirdperson/thirdperson_types.h"

#include "platform/core/type_registry.h"

namespace engine {

void registerThirdPersonTypes() {
    [[maybe_unused]] TypeRegistry& r = TypeRegistry::global();
}

}  // namespace engine
