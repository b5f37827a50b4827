/*
 * Keeps the per-engine list of live minimap markers current as they are enabled, disabled and
 * destroyed, and registers their described fields.
 */
#include "platform/ui/minimap_marker.h"

#include "platform/core/game_object.h"
#include "platform/core/live_list.h"

namespace engine {

void MinimapMarker::onEnable() {
    live_.join(*this);
}

void MinimapMarker::onDisable() {
    live_.leave(*this);
}

// The list holds plain pointers, so a marker destroyed without an onDisable before it must still
// leave.
MinimapMarker::~MinimapMarker() {
    live_.leave(*this);
}

const std::vector<MinimapMarker*>& MinimapMarker::live(const Engine& engine) {
    return LiveListing<MinimapMarker>::of(engine);
}

void MinimapMarker::describe(TypeInfo<MinimapMarker>& t) {
    t.name("MinimapMarker")
        .field("icon", &MinimapMarker::icon)
        .field("color", &MinimapMarker::color)
        .field("size", &MinimapMarker::size)
        .field("label", &MinimapMarker::label)
        .field("pinnedToEdge", &MinimapMarker::pinnedToEdge);
}

}  // namespace engine
