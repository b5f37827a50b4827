/*
 * Drives the pointer's lock and visibility through the App service. CursorLockHide and LockMouseC
 * only ever capture it, while PointerCapture decides afresh each frame from the HUD's canvases and
 * hands the answer to capture, which sets lock and visibility as opposites of each other.
 */
#include "player/cursor_lock.h"

#include "mission/hud_popup_manager.h"
#include "platform/app/app.h"
#include "platform/core/engine.h"
#include "platform/ui/canvas.h"

namespace outrider {

void CursorLockHide::describe(engine::TypeInfo<CursorLockHide>& t) {
    t.name("CursorLockHide");
}

void CursorLockHide::start() {
    if (auto* app = engine().findService<engine::App>()) app->setCursorVisible(false);
}

void CursorLockHide::update() {
    if (auto* app = engine().findService<engine::App>()) app->setCursorLocked(true);
}

void LockMouseC::describe(engine::TypeInfo<LockMouseC>& t) {
    t.name("LockMouseC");
}

void LockMouseC::start() {
    if (auto* app = engine().findService<engine::App>()) {
        app->setCursorLocked(true);
        app->setCursorVisible(false);
    }
}

void PointerCapture::describe(engine::TypeInfo<PointerCapture>& t) {
    t.name("PointerCapture");
}

namespace {

bool canvasOn(const engine::Ref<engine::Canvas>& canvas) {
    const engine::Canvas* c = canvas.get();
    return c && c->isActiveAndEnabled();
}

}  // namespace

void PointerCapture::lateUpdate() {
    if (!hud_)
        if (HUD_PopupManager* found = HUD_PopupManager::find(engine())) hud_ = *found;
    const HUD_PopupManager* hud = hud_.get();
    // A HUD whose own canvas is not assigned counts as shown. With no HUD at all hudShown is
    // false, which releases the pointer and keeps the next line from reading through a null hud.
    const bool hudShown = hud && (!hud->HUD || canvasOn(hud->HUD));
    capture(hudShown && (canvasOn(hud->PlayerControls) || canvasOn(hud->VehicleCanvas)));
}

void PointerCapture::onDisable() {
    capture(false);
}

void PointerCapture::capture(bool on) {
    capturing_ = on;
    if (auto* app = engine().findService<engine::App>()) {
        app->setCursorLocked(on);
        app->setCursorVisible(!on);
    }
}

}  // namespace outrider
