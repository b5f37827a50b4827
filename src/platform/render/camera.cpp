/*
 * Keeps the engine's list of live cameras in step with enabling and disabling, and answers from
 * that list which camera fills the screen and which are drawn over it. Enabling stamps a rising
 * order number; depth, then that number, ranks the cameras. Both queries walk the list afresh, so
 * nothing is cached between calls.
 */
#include "platform/render/camera.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/live_list.h"

namespace engine {

void Camera::onEnable() {
    // Later than every camera live now: the list is in the order they went live.
    const auto& live = LiveListing<Camera>::of(engine());
    // Read before joining, while the last entry is still another camera: after live orders 2 and
    // 5, this one gets 6.
    enabledOrder_ = live.empty() ? 1 : live.back()->enabledOrder_ + 1;
    live_.join(*this);
}

void Camera::onDisable() {
    enabledOrder_ = 0;
    live_.leave(*this);
}

Camera::~Camera() {
    live_.leave(*this);
}

bool Camera::isInset() const {
    const glm::vec4& r = viewportRect;
    return r.x > 0.f || r.y > 0.f || r.x + r.z < 1.f || r.y + r.w < 1.f;
}

Camera* Camera::current(const Engine& engine) {
    Camera* best = nullptr;
    for (Camera* camera : LiveListing<Camera>::of(engine)) {
        if (camera->isInset()) continue;
        if (!best || camera->drawnAbove(*best)) best = camera;
    }
    return best;
}

std::vector<Camera*> Camera::insets(const Engine& engine) {
    std::vector<Camera*> found;
    for (Camera* camera : LiveListing<Camera>::of(engine))
        if (camera->isInset()) found.push_back(camera);
    // Swapping the operands puts the lowest-ranked camera first.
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
