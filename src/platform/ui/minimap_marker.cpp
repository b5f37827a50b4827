#include "platform/ui/minimap_marker.h"
#include "platform/core/game_object.h"

namespace engine {

void MinimapMarker::describe(TypeInfo<MinimapMarker>& t) {
    t.name("MinimapMarker")
        .field("icon", &MinimapMarker::icon)
        .field("color", &MinimapMarker::color)
        .field("size", &MinimapMarker::size)
        .field("label", &MinimapMarker::label)
        .field("pinnedToEdge", &MinimapMarker::pinnedToEdge);
}

}  // namespace engine
