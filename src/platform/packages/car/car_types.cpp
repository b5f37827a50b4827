#include "platform/packages/car/car_types.h"

#include "platform/core/type_registry.h"

namespace engine {

void registerCarTypes() {
    [[maybe_unused]] TypeRegistry& r = TypeRegistry::global();
}

}  // namespace engine
