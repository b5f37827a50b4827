#pragma once
// Keeps an inset camera (the minimap's) drawing exactly over one widget: each frame, before the
// client draws, the camera's viewport becomes the widget's rectangle as fractions of the UI
// screen. A viewport typed in as fractions follows the screen's shape instead, so on a screen
// of another shape, or with the canvas in the safe area, the picture would leave its frame and
// stop being square.
#include "platform/core/behaviour.h"
#include "platform/core/object.h"
#include "platform/core/type_info.h"
#include "platform/render/camera.h"

namespace engine {

class CameraViewport final : public Behaviour {
public:
    Ref<Camera> camera;

    // Sets the camera's viewport now (lateUpdate calls it).
    void fit();
    void lateUpdate() override { fit(); }

    static void describe(TypeInfo<CameraViewport>& t);
};

}  // namespace engine
