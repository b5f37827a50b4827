#pragma once
// Where a world point shows on the screen through a camera: what game code needs to draw a
// label, a health bar or a crosshair over something in the world on the GUI pass. The same
// lens as the client's renderer (vertical field of view, +z forward, y up), so a label
// lands on the object the window draws.
#include <optional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

class Camera;

struct ScreenPoint {
    glm::vec2 pixel{0.f};  // from the top-left corner, y down, like every GUI coordinate
    float distance = 0.f;  // along the camera's view direction, metres
};

// The point `world` seen through `camera` drawn over a screen of `screenSize` pixels
// (within the camera's own viewport rectangle). Empty when the point is behind the camera
// or nearer than its near plane; a point off to the side still projects (outside the
// screen), so callers can clamp it to an edge if they want.
std::optional<ScreenPoint> worldToScreen(const Camera& camera, glm::vec3 world,
                                         glm::vec2 screenSize);

}  // namespace engine
