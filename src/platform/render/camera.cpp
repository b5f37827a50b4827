#include "platform/render/camera.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace engine {

namespace {

// The live cameras of one engine, a per-engine record: finding the camera the scene is seen
// through runs many times a frame (the world draw, every on-screen label), so it reads this
// short list instead of searching the scene.
struct LiveCameras {
    std::vector<Camera*> live;
    unsigned long long nextEnabledOrder = 0;
};

const std::vector<Camera*>& liveCameras(const Engine& engine) {
    static const std::vector<Camera*> kNone;
    const LiveCameras* cameras = engine.findRecord<LiveCameras>();
    return cameras ? cameras->live : kNone;
}

}  // namespace

void Camera::onEnable() {
    auto& cameras = engine().record<LiveCameras>();
    enabledOrder_ = ++cameras.nextEnabledOrder;
    cameras.live.push_back(this);
}

void Camera::onDisable() {
    enabledOrder_ = 0;
    unlist();
}

Camera::~Camera() {
    // A camera is normally disabled before it goes; one that is still listed leaves the list.
    // (A camera that never went live, such as one of a scene built on the loader's thread,
    // touches nothing of the engine here.)
    if (enabledOrder_ != 0) unlist();
}

void Camera::unlist() {
    auto* cameras = engine().findRecord<LiveCameras>();
    if (!cameras) return;
    auto& live = cameras->live;
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

bool Camera::isInset() const {
    const glm::vec4& r = viewportRect;
    return r.x > 0.f || r.y > 0.f || r.x + r.z < 1.f || r.y + r.w < 1.f;
}

Camera* Camera::current(const Engine& engine) {
    Camera* best = nullptr;
    for (Camera* camera : liveCameras(engine)) {
        if (camera->isInset()) continue;
        if (!best || camera->drawnAbove(*best)) best = camera;
    }
    return best;
}

std::vector<Camera*> Camera::insets(const Engine& engine) {
    std::vector<Camera*> found;
    for (Camera* camera : liveCameras(engine))
        if (camera->isInset()) found.push_back(camera);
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
