#pragma once
// The pointer's lock for mouse-look scenes, through the App service (skipped when there is
// none).
//
// CursorLockHide: hides the pointer when it starts and locks it (held at the centre of the
// view) every frame, so that whatever unlocks it is undone at the next frame.
// LockMouseC: locks and then hides the pointer once, when it starts.
// PointerCapture: for a mouse player in the gameplay scene. Every frame (after the updates)
// the pointer is captured (locked and hidden, so moving the mouse turns the view) while the
// player has the controls, and released (free and shown) while the HUD has taken them for a
// popup or panel that wants clicks: pause, quest offer, briefing, level end, dialogue and
// scripted sequences. The player has the controls while the HUD canvas shows with the on-foot
// or the vehicle controls enabled (the rule the touch controls follow). Released when the
// component goes (leaving the scene).
#include "platform/core/behaviour.h"
#include "platform/core/type_info.h"

namespace outrider {

class HUD_PopupManager;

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

class PointerCapture : public engine::Behaviour {
public:
    void lateUpdate() override;
    void onDisable() override;

    // Whether the last frame captured the pointer.
    bool capturing() const { return capturing_; }

    static void describe(engine::TypeInfo<PointerCapture>& t);

private:
    void capture(bool on);
    bool capturing_ = false;
    engine::Ref<HUD_PopupManager> hud_;  // the scene's HUD, found once
};

}  // namespace outrider
