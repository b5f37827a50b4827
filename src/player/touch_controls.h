#pragma once
// The touch controls on screen: ControlModeSwitch keeps exactly the controls that act in the
// mode the player is in (on foot, riding, in a car), however the player got there, and
// ControlsShift lets scene wiring show or hide the sit-in button. The rules for each control
// are in the folder's README ("Touch controls").
#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/core/type_info.h"
#include "platform/ui/canvas.h"
#include "platform/ui/selectable.h"

namespace outrider {

class HUD_PopupManager;

// ControlModeSwitch: one per gameplay scene, on an object that stays active. It decides every
// frame after the behaviours' updates, so what is drawn and what the next press meets agree.
// `player` is the object tagged "Player" when not set; a missing HUD, player or button leaves
// its part out.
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

// ControlsShift: shows or hides a sit-in button from scene wiring (a trigger's calls, an event
// step). The two canvases are level content that nothing here switches.
class ControlsShift : public engine::Behaviour {
public:
    engine::Ref<engine::Button> SitIn;
    engine::Ref<engine::Canvas> PersonControl;
    engine::Ref<engine::Canvas> Travone_Canvas;

    // Shows / hides the SitIn button's object (nothing when it is not set).
    void ShowButton();
    void HideButton();

    static void describe(engine::TypeInfo<ControlsShift>& t);
};

}  // namespace outrider
