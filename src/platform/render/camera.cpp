#include "platform/render/camera.h"

#include "platform/core/engine.h"

namespace engine {

namespace {
unsigned long long nextEnabledOrder = 0;
}

void Camera::onEnable() { enabledOrder_ = ++nextEnabledOrder; }

void Camera::onDisable() { enabledOrder_ = 0; }

Camera* Camera::current(const Engine& engine) {
    Camera* best = nullptr;
    for (Camera* camera : engine.findObjectsOfType<Camera>()) {
        if (!camera->isActiveAndEnabled()) continue;
        if (!best || camera->depth > best->depth ||
            (camera->depth == best->depth && camera->enabledOrder_ > best->enabledOrder_)) {
            best = camera;
        }
    }
    return best;
}

void Camera::describe(TypeInfo<Camera>& t) {
    t.name("Camera")
        .field("fieldOfView", &Camera::fieldOfView)
        .field("nearClipPlane", &Camera::nearClipPlane)
        .field("farClipPlane", &Camera::farClipPlane)
        .field("depth", &Camera::depth);
}

}  // namespace engine
