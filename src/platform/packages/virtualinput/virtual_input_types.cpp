/*
 * Adds both virtual controls to the global type registry, then marks them as control types by
 * string, so renaming a class means updating its string too.
 */
#include "platform/packages/virtualinput/virtual_input_types.h"

#include "platform/core/game_object.h"
#include "platform/core/type_registry.h"
#include "platform/packages/virtualinput/virtual_axis.h"
#include "platform/packages/virtualinput/virtual_button.h"
#include "platform/ui/control_overlap.h"

namespace engine {

void registerVirtualInputTypes() {
    TypeRegistry& r = TypeRegistry::global();
    r.add<VirtualButton>();
    r.add<VirtualAxis>();
    markAsControlType("VirtualButton");
    markAsControlType("VirtualAxis");
}

}  // namespace engine
