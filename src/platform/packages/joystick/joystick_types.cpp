/*
 * Adds the joystick component and its alpha record to the global type registry, and marks the
 * component's name as a control type.
 */
#include "platform/packages/joystick/joystick_types.h"

#include "platform/core/game_object.h"
#include "platform/core/type_registry.h"
#include "platform/packages/joystick/joystick.h"
#include "platform/ui/control_overlap.h"

namespace engine {

void registerJoystickTypes() {
    TypeRegistry& r = TypeRegistry::global();
    r.add<AlphaControll>();
    r.add<Joystick>();
    markAsControlType("Joystick");
}

}  // namespace engine
