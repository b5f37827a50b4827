#include "player/player_types.h"

#include "platform/core/type_registry.h"
// <riding-cameras-behaviours-includes>
// </riding-cameras-behaviours-includes>
// <vehicle-includes>
// </vehicle-includes>

namespace outrider {

void registerPlayerTypes() {
    [[maybe_unused]] engine::TypeRegistry& r = engine::TypeRegistry::global();
    // <riding-cameras-behaviours>
    // </riding-cameras-behaviours>
    // <vehicle>
    // </vehicle>
}

}  // namespace outrider
