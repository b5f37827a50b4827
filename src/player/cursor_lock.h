#pragma once
// The pointer's lock for mouse-look scenes, through the App service (skipped when there is
// none).
//
// CursorLockHide: hides the pointer when it starts and locks it (held at the centre of the
// view) every frame, so that whatever unlocks it is undone at the next frame.
// LockMouseC: locks and then hides the pointer once, when it starts.
#include "platform/core/behaviour.h"
#include "platform/core/type_info.h"

namespace outrider {

class CursorLockHide : public engine::Behaviour {
public:
    void start() override;
    void update() override;

    static void describe(engine::TypeInfo<CursorLockHide>& t);
};

class LockMouseC : public engine::Behaviour {
public:
    void start() override;

    static void describe(engine::TypeInfo<LockMouseC>& t);
};

}  // namespace outrider
