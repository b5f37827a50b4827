/*
 * Turns a widget's laid-out rectangle into its camera's viewport, as fractions of the UI screen: a
 * left edge at 480 on a screen 1920 wide becomes 0.25.
 */
#include "platform/ui/camera_viewport.h"

#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"

namespace engine {

void CameraViewport::describe(TypeInfo<CameraViewport>& t) {
    t.name("CameraViewport").field("camera", &CameraViewport::camera);
}

void CameraViewport::fit() {
    Camera* target = camera.get();
    if (!target) return;
    const glm::vec2 screen = uiScreenOf(engine()).size;
    const Rect r = screenRectOf(gameObject());
    target->viewportRect = {r.x / screen.x, r.y / screen.y, r.width / screen.x,
                            r.height / screen.y};
}

}  // namespace engine
