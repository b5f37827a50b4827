#include "platform/packages/joystick/joystick_types.h"

#include "platform/core/type_registry.h"

namespace engine {

void registerJoystickTypes() {
    [[maybe_unused]] TypeRegistry& r = TypeRegistry::global();
}

}  // namespace engine
