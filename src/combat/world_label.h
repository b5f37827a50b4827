#pragma once
// WorldLabelC: a sign that floats over its object on the screen, a large `text` (the "!" of a
// quest giver) over a smaller `caption` (who it is), so a player can find the object from
// across the village. It shows while its object is live and within `maxDistance` of the
// camera, fades out over the last fifth of that distance, stays the same size on screen
// whatever the distance (it is a sign, not a thing in the world), and shows through walls.
// Hidden while the game is paused or a popup (the quest offer, the briefing) is up: the
// popups need the screen. A sign that would fall on the minimap is left out: the map marks
// the giver there itself.
//
// A quest giver carries one; the level switch hides a giver whose level is done and every
// giver while a level runs, and their signs go with them.
#include <string>

#include <glm/vec4.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/type_info.h"
#include "platform/ui/gui.h"

namespace outrider {

class WorldLabelC : public engine::Behaviour {
public:
    std::string text = "!";
    std::string caption;
    glm::vec4 color{1.f, 0.82f, 0.15f, 1.f};
    float height = 2.5f;  // metres over the object's origin
    float maxDistance = 90.f;
    int fontSize = 72;  // reference pixels (1080 lines) of the text; the caption is 28
    // Above 0: the sign shows only while the player (tagged "Player", live) is this close, so
    // a prompt shows where it can be acted on and not while the player sits in the car.
    float playerWithin = 0.f;

    void onGUI(engine::Gui& gui) override;

    // How opaque the sign is seen from `distance` metres (1 near, 0 at maxDistance or beyond).
    float opacityAt(float distance) const;
    // Whether the player is where the sign is meant for (always, without `playerWithin`).
    bool playerNear() const;

    static void describe(engine::TypeInfo<WorldLabelC>& t);
};

}  // namespace outrider
