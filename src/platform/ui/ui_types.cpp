/*
 * Makes the UI component types known to the type registry and passes a new window size on to the
 * parts of the UI that work in pixels.
 */
#include "platform/ui/ui_types.h"

#include "platform/core/engine.h"
#include "platform/ui/camera_viewport.h"
#include "platform/ui/canvas.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/exclusive_panels.h"
#include "platform/ui/graphic.h"
#include "platform/ui/gui.h"
#include "platform/ui/minimap_marker.h"
#include "platform/ui/minimap_overlay.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_events.h"

namespace engine {

void registerUiTypes() {
    TypeRegistry& r = TypeRegistry::global();
    r.add<Canvas>();
    r.add<RectTransform>();
    r.add<Text>();
    r.add<Image>();
    r.add<Button>();
    r.add<Toggle>();
    r.add<Dropdown>();
    r.add<ExclusivePanels>();
    r.add<MinimapMarker>();
    r.add<MinimapOverlay>();
    r.add<CameraViewport>();
}

void setUiScreenSize(Engine& engine, int width, int height) {
    // A zero or negative size leaves the last UiScreen record in place, so layout keeps a usable
    // screen; the two services below are still given the numbers as they came.
    if (width > 0 && height > 0)
        engine.record<UiScreen>() =
            UiScreen::phone(static_cast<float>(width), static_cast<float>(height));
    // Either service may be absent, so each is looked up and skipped on its own.
    if (auto* events = engine.findService<UiEvents>()) events->setScreenSize(width, height);
    if (auto* pass = engine.findService<GuiPass>()) pass->gui().setScreenSize(width, height);
}

}  // namespace engine
