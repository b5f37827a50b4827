/*
 * Turns a world point into camera space, rejects what lies before the near plane, then scales by
 * the lens into the camera's rectangle in pixels.
 */
#include "platform/render/screen_projection.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"

namespace engine {

std::optional<ScreenPoint> worldToScreen(const Camera& camera, glm::vec3 world,
                                         glm::vec2 screenSize) {
    const Transform& eye = camera.transform();
    const glm::vec3 local = glm::inverse(eye.rotation()) * (world - eye.position());
    // The floor keeps the depth above zero, so the divisions by half width and half height below
    // stay defined.
    const float nearClip = std::max(camera.nearClipPlane, 1e-3f);
    if (local.z < nearClip) return std::nullopt;
    const glm::vec4 rect = camera.viewportRect;
    const glm::vec2 size{screenSize.x * rect.z, screenSize.y * rect.w};
    if (size.x <= 0.f || size.y <= 0.f) return std::nullopt;
    const float fov = std::clamp(camera.fieldOfView, 1.f, 179.f);
    const float halfHeight = std::tan(glm::radians(fov) / 2.f) * local.z;
    const float halfWidth = halfHeight * size.x / size.y;
    const glm::vec2 ndc{local.x / halfWidth, local.y / halfHeight};
    ScreenPoint point;
    // With a 90 degree view on a full 1600 by 800 screen, local (10, 5, 10) gives ndc (0.5, 0.5)
    // and pixel (1200, 200).
    point.pixel = {screenSize.x * rect.x + (ndc.x + 1.f) / 2.f * size.x,
                   screenSize.y * rect.y + (1.f - ndc.y) / 2.f * size.y};
    point.distance = local.z;
    return point;
}

}  // namespace engine
