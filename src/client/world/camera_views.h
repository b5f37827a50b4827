#pragma once
// Which cameras draw this frame, and where on the drawable: the main view (Camera::current)
// over the whole drawable, then each inset camera (Camera::insets: the minimap) over its
// viewport rectangle, in drawing order. Pure C++, no GL.
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "client/world/view_matrices.h"

namespace engine {
class Engine;
class Camera;
}  // namespace engine

namespace client::world {

struct CameraView {
    const engine::Camera* camera = nullptr;  // for this frame only
    // The pixels drawn into, as glViewport takes them: x, y of the bottom-left corner (origin
    // bottom left, y up), width, height; never empty, never past the drawable.
    glm::ivec4 pixels{0};
    ViewMatrices matrices;
    bool inset = false;
};

// The pixels a camera's viewport rectangle (fractions, origin top left, y down) covers on a
// drawable of `drawableSize`, in glViewport's terms; width or height 0 when none.
glm::ivec4 viewportPixels(glm::vec4 viewportRect, glm::ivec2 drawableSize);

// The views to draw, main view first; empty when no camera is live or the drawable is empty.
// An inset whose rectangle covers no pixel is left out.
std::vector<CameraView> cameraViews(const engine::Engine& engine, glm::ivec2 drawableSize);

}  // namespace client::world
