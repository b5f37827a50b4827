#include "platform/ui/minimap_marker.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace engine {

namespace {

// The live markers of one engine: a per-engine record.
struct LiveMinimapMarkers {
    std::vector<MinimapMarker*> live;
};

}  // namespace

void MinimapMarker::onEnable() {
    if (!listed_) engine().record<LiveMinimapMarkers>().live.push_back(this);
    listed_ = true;
}

void MinimapMarker::onDisable() {
    unlist();
}

MinimapMarker::~MinimapMarker() {
    // Normally disabled before it goes; a marker that never went live touches nothing here.
    unlist();
}

void MinimapMarker::unlist() {
    if (!listed_) return;
    auto& live = engine().record<LiveMinimapMarkers>().live;
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    listed_ = false;
}

const std::vector<MinimapMarker*>& MinimapMarker::live(const Engine& engine) {
    static const std::vector<MinimapMarker*> kNone;
    const auto* markers = engine.findRecord<LiveMinimapMarkers>();
    return markers ? markers->live : kNone;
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
