#pragma once
// A marker that the minimap shows over its object: a sprite, a tint and whether it shows.
// The minimap reads markers; game code only keeps references to them. The minimap's overlay
// (minimap_overlay.h) draws every live one as a dot of `size` reference pixels with its
// `label` on it; a marker that is `pinnedToEdge` (the objective's) stays on the map's rim,
// towards its object, when the object lies off the map.
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/live_list.h"
#include "platform/core/type_info.h"

namespace engine {

class MinimapMarker : public Behaviour {
public:
    std::string icon;  // the sprite's name; empty draws a dot
    glm::vec4 color{1.f, 1.f, 1.f, 1.f};
    float size = 24.f;  // reference pixels on the minimap
    std::string label;  // a glyph or two drawn on the dot ("!" for a quest giver)
    bool pinnedToEdge = true;

    void onEnable() override;
    void onDisable() override;
    ~MinimapMarker() override;

    // The live markers of `engine`, in the order they went live: what the overlay draws each
    // frame, kept as a list so that it never searches the scene for them.
    static const std::vector<MinimapMarker*>& live(const Engine& engine);

    static void describe(TypeInfo<MinimapMarker>& t);

private:
    LiveListing<MinimapMarker> live_;
};

}  // namespace engine
