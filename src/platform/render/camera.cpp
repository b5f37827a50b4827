/*
 * Sorts the live cameras into one full-screen view and a list of insets, asking the engine afresh
 * on each call. Both choices rest on drawnAbove, whose tie-break is the order number stamped at
 * enabling.
 */
#include "platform/render/camera.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace engine {

namespace {
unsigned long long nextEnabledOrder = 0;
}

void Camera::onEnable() {
    // Incremented before use, so live cameras start at 1 and 0 is left for disabled ones.
    enabledOrder_ = ++nextEnabledOrder;
}

void Camera::onDisable() {
    enabledOrder_ = 0;
}

bool Camera::isInset() const {
    const glm::vec4& r = viewportRect;
    // A rectangle of (0, 0, 1, 0.5) is an inset because 0 + 0.5 < 1.
    return r.x > 0.f || r.y > 0.f || r.x + r.z < 1.f || r.y + r.w < 1.f;
}

Camera* Camera::current(const Engine& engine) {
    Camera* best = nullptr;
    for (Camera* camera : engine.findObjectsOfType<Camera>()) {
        if (!camera->isActiveAndEnabled() || camera->isInset()) continue;
        if (!best || camera->drawnAbove(*best)) best = camera;
    }
    return best;
}

std::vector<Camera*> Camera::insets(const Engine& engine) {
    std::vector<Camera*> found;
    for (Camera* camera : engine.findObjectsOfType<Camera>())
        if (camera->isActiveAndEnabled() && camera->isInset()) found.push_back(camera);
    // The arguments are swapped to sort upwards, so the topmost camera comes last.
    std::stable_sort(found.begin(), found.end(),
                     [](const Camera* a, const Camera* b) { return b->drawnAbove(*a); });
    return found;
}

void Camera::describe(TypeInfo<Camera>& t) {
    t.name("Camera")
        .field("fieldOfView", &Camera::fieldOfView)
        .field("nearClipPlane", &Camera::nearClipPlane)
        .field("farClipPlane", &Camera::farClipPlane)
        .field("depth", &Camera::depth)
        .field("viewportRect", &Camera::viewportRect);
}

}  // namespace engine
