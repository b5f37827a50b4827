#pragma once
// MinimapOverlay: what the minimap shows over the world its inset camera draws. On the
// minimap camera's object, it draws on the GUI pass, inside the camera's viewport:
//
// - a frame round the map, with an "N" on its top edge (the map camera looks straight down
//   with north up, and never turns);
// - every live `MinimapMarker`: the active checkpoint's, the quest givers', the car's, as
//   dots in their colours with their labels; pinned markers off the map sit on its rim;
// - the player (the live object tagged `playerTag`) as an arrow pointing where he faces,
//   drawn last so nothing covers it.
//
// Nothing shows while the camera is off (the "m" key) or outside the screen. A popup's canvas
// (`Canvas::overGui`) lies over all of it, so it dims with the map's picture under the popup.
#include <optional>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/type_info.h"
#include "platform/ui/gui.h"

namespace engine {

class Camera;

class MinimapOverlay : public Behaviour {
public:
    std::string playerTag = "Player";
    glm::vec4 frameColor{0.1f, 0.1f, 0.12f, 0.95f};
    float frameWidth = 6.f;  // reference pixels
    glm::vec4 arrowColor{1.f, 1.f, 1.f, 1.f};
    float arrowSize = 34.f;  // reference pixels, tip to tail

    void onGUI(Gui& gui) override;

    // The map's rectangle on a screen of this size (the camera's viewport, y down).
    static Rect mapRect(const Camera& camera, glm::vec2 screen);
    // Where a world point falls on the map, or nothing when it does not project.
    std::optional<glm::vec2> onMap(const Camera& camera, glm::vec3 world, glm::vec2 screen) const;
    // A point moved onto the rim of `rect` (inset by `margin`) along the line from its centre;
    // points inside stay where they are.
    static glm::vec2 pinned(glm::vec2 point, const Rect& rect, float margin);

    static void describe(TypeInfo<MinimapOverlay>& t);

private:
    void drawArrow(Gui& gui, glm::vec2 tip, glm::vec2 direction, float length, glm::vec4 colour);
};

}  // namespace engine
