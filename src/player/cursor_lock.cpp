/*
 * Sets pointer state through the App service, one component on every frame and the other once.
 */
#include "player/cursor_lock.h"

#include "platform/app/app.h"
#include "platform/core/engine.h"

namespace outrider {

void CursorLockHide::describe(engine::TypeInfo<CursorLockHide>& t) {
    t.name("CursorLockHide");
}

void CursorLockHide::start() {
    if (auto* app = engine().findService<engine::App>()) app->setCursorVisible(false);
}

void CursorLockHide::update() {
    // Only the lock is reasserted here; a pointer that other code makes visible after start stays
    // visible.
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

}  // namespace outrider
