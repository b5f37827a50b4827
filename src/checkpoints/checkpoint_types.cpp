#include "checkpoints/checkpoint_types.h"

#include "platform/core/type_registry.h"
// <dispatch-includes>
// </dispatch-includes>
// <cutscene-includes>
// </cutscene-includes>
// <events-includes>
// </events-includes>
// <props-includes>
// </props-includes>

namespace outrider {

void registerCheckpointTypes() {
    [[maybe_unused]] engine::TypeRegistry& r = engine::TypeRegistry::global();
    // <dispatch>
    // </dispatch>
    // <cutscene>
    // </cutscene>
    // <events>
    // </events>
    // <props>
    // </props>
}

}  // namespace outrider
