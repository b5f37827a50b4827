/*
 * Turns the engine's live cameras into the list of views for one frame. cameraViews takes the main
 * camera first and the insets after it; addView gives each one its pixel rectangle and the
 * matrices built from its transform and lens. Inset rectangles pass through viewportPixels, which
 * rounds and clamps them.
 */
#include "client/world/camera_views.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"

namespace client::world {
namespace {

int toPixel(float fraction, int size) {
    const float at = std::round(fraction * static_cast<float>(size));
    return static_cast<int>(std::clamp(at, 0.f, static_cast<float>(size)));
}

void addView(std::vector<CameraView>& views, const engine::Camera& camera, glm::ivec4 pixels,
             bool inset) {
    if (pixels.z <= 0 || pixels.w <= 0) return;
    const engine::Transform& t = camera.transform();
    // The aspect ratio comes from the rounded pixels, so the picture isn't stretched by rounding;
    // the check above also keeps this division from a zero height.
    Lens lens{camera.fieldOfView, camera.nearClipPlane, camera.farClipPlane,
              static_cast<float>(pixels.z) / static_cast<float>(pixels.w)};
    views.push_back({&camera, pixels, viewMatrices(t.position(), t.rotation(), lens), inset});
}

}  // namespace

glm::ivec4 viewportPixels(glm::vec4 rect, glm::ivec2 drawable) {
    // Edges are rounded rather than sizes, so two rectangles that share an edge meet without a
    // gap. On 1280 by 720, {0.75, 0, 0.25, 0.25} gives left 960, right 1280, top 0, bottom 180,
    // hence {960, 540, 320, 180}.
    const int left = toPixel(rect.x, drawable.x);
    const int right = toPixel(rect.x + rect.z, drawable.x);
    const int top = toPixel(rect.y, drawable.y);
    const int bottom = toPixel(rect.y + rect.w, drawable.y);
    return {left, drawable.y - bottom, std::max(right - left, 0), std::max(bottom - top, 0)};
}

std::vector<CameraView> cameraViews(const engine::Engine& engine, glm::ivec2 drawable) {
    std::vector<CameraView> views;
    if (drawable.x <= 0 || drawable.y <= 0) return views;
    if (const engine::Camera* main = engine::Camera::current(engine))
        addView(views, *main, {0, 0, drawable.x, drawable.y}, false);
    for (const engine::Camera* inset : engine::Camera::insets(engine))
        addView(views, *inset, viewportPixels(inset->viewportRect, drawable), true);
    return views;
}

}  // namespace client::world
