#pragma once
// LookAtCamera: turns its object so that its forward axis points at a camera (world up kept
// up): once when it starts with `lookOnlyOnAwake`, else every frame. Without a camera of its
// own it takes the scene's main camera (the camera of the object tagged "MainCamera") when it
// starts; with neither it writes one warning and leaves the object as it is.
#include "platform/core/behaviour.h"
#include "platform/core/type_info.h"
#include "platform/render/camera.h"

namespace outrider {

class LookAtCamera : public engine::Behaviour {
public:
    engine::Ref<engine::Camera> lookAtCamera;
    bool lookOnlyOnAwake = false;

    void start() override;
    void update() override;
    void LookCam();

    static void describe(engine::TypeInfo<LookAtCamera>& t);

private:
    bool reported_ = false;  // runtime state: the missing camera was reported
};

}  // namespace outrider
