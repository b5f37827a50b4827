#include "platform/packages/virtualinput/virtual_input_types.h"

#include "platform/core/type_registry.h"

namespace engine {

void registerVirtualInputTypes() {
    [[maybe_unused]] TypeRegistry& r = TypeRegistry::global();
}

}  // namespace engine
