#pragma once
// ControlModeSwitch: keeps exactly the touch controls that act on screen, whatever way the
// player got into the mode it is in. One per gameplay scene, on an object that stays active.
//
// Every frame, after the behaviours' updates (so what is drawn and what the next press meets
// agree):
// - The HUD's groups say whether the player has the controls: the HUD canvas is enabled and
//   one of the two control canvases (PlayerControls, VehicleCanvas) is. Pause, the end-of-level
//   sequences, quest offers and scripted sequences take them (HUD_PopupManager); resuming and
//   the end of a sequence give them back, enabling PlayerControls whatever the player is in.
// - While the player sits in a car (an occupied car it is parented to) the controls given are
//   the vehicle canvas; otherwise the on-foot canvas. The other one is disabled. So getting in
//   by the key or by the sit-in button, resuming a paused drive, or a checkpoint sequence that
//   ends in the car all leave the vehicle controls, and only them.
// - The ride button (`rideButton`, on the HUD) shows while the on-foot canvas does and a
//   press would act (RideOnOff::canAct: get on, get off, or call the horse), never in a car
//   and never while a get-on or get-off is under way.
// - The HUD's walk-mode toggle shows while the on-foot canvas does and the on-foot panel (the
//   RideOnOff's shooterPanel) is active: walking only.
// The sit-in button is Travone_EnterExitPlayer's: it follows the same rule of the on-foot
// canvas (see there).
//
// `player` is the object tagged "Player" when not set; a missing HUD, player or button leaves
// its part out.
#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/core/type_info.h"
#include "platform/ui/selectable.h"

namespace outrider {

class HUD_PopupManager;

class ControlModeSwitch : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> player;
    engine::Ref<engine::Button> rideButton;

    void start() override;
    void lateUpdate() override;

    // Whether the player sits in a car now (not counting the second of a button exit, when the
    // car is already left and the player not yet out).
    bool playerDriving() const;

    static void describe(engine::TypeInfo<ControlModeSwitch>& t);

private:
    // The scene's HUD, found once rather than searched for by tag every frame.
    HUD_PopupManager* sceneHud();
    engine::Ref<HUD_PopupManager> hud_;
};

}  // namespace outrider
