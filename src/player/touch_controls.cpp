/*
 * Matches the on-screen controls to what the player is doing, recomputed each frame in lateUpdate.
 * The driving state and the HUD's canvases are read first, then the canvases are switched, and the
 * ride button and walk toggle follow from the result. The small helpers skip unset references and
 * write only on a change. A separate behaviour offers plain show and hide calls for one button.
 */
#include "player/touch_controls.h"

#include "mission/hud_popup_manager.h"
#include "platform/core/engine.h"
#include "platform/ui/canvas.h"
#include "player/ride_on_off.h"
#include "player/travone_enter_exit_car.h"

namespace outrider {

namespace {

void setCanvas(const engine::Ref<engine::Canvas>& canvas, bool on) {
    if (engine::Canvas* c = canvas.get(); c && c->enabled() != on) c->setEnabled(on);
}

bool canvasOn(const engine::Ref<engine::Canvas>& canvas) {
    // An unset canvas reads as off.
    const engine::Canvas* c = canvas.get();
    return c && c->enabled();
}

template <class W>
void setShown(const engine::Ref<W>& widget, bool shown) {
    // Compares the object's own active flag, not whether its parents are active, because that flag
    // is what setActive changes.
    if (W* w = widget.get(); w && w->gameObject().activeSelf() != shown)
        w->gameObject().setActive(shown);
}

// Content rule: without the ride button the horse can only be ridden from the keyboard.
void checkSwitch(const ControlModeSwitch& self, engine::RuleReport& report) {
    if (!self.rideButton)
        report.warning("rideButton",
                       "not assigned: the ride button shows whether or not a press would act");
}

}  // namespace

// ---- ControlModeSwitch ----

void ControlModeSwitch::describe(engine::TypeInfo<ControlModeSwitch>& t) {
    t.name("ControlModeSwitch")
        .field("player", &ControlModeSwitch::player)
        .field("rideButton", &ControlModeSwitch::rideButton)
        .rule(checkSwitch);
}

void ControlModeSwitch::start() {
    if (!player)
        if (engine::GameObject* tagged = engine().findWithTag("Player")) player = *tagged;
}

HUD_PopupManager* ControlModeSwitch::sceneHud() {
    // The search repeats on each call until a HUD is found, and again if the reference becomes
    // empty.
    if (!hud_)
        if (HUD_PopupManager* found = HUD_PopupManager::find(engine())) hud_ = *found;
    return hud_.get();
}

bool ControlModeSwitch::playerDriving() const {
    const engine::GameObject* p = player.get();
    if (!p) return false;
    // The search starts at the player and goes up, so a car counts only while the player is in its
    // hierarchy.
    const Travone_EnterExitCar* car = p->getComponentInParent<Travone_EnterExitCar>();
    return car && car->isPlayerIn && car->opened;
}

void ControlModeSwitch::lateUpdate() {
    HUD_PopupManager* hud = sceneHud();
    const bool driving = playerDriving();
    bool onFoot = false;
    if (hud) {
        // A HUD without a root canvas set counts as shown.
        const bool hudShown = !hud->HUD || canvasOn(hud->HUD);
        // Either canvas being on means the player has controls, and the driving state then picks
        // which one. On entering a car, PlayerControls on and VehicleCanvas off becomes off and
        // on. If both are off they stay off here, until other code enables one. The value must be
        // taken before the two calls below change what it reads.
        const bool given =
            hudShown && (canvasOn(hud->PlayerControls) || canvasOn(hud->VehicleCanvas));
        setCanvas(hud->PlayerControls, given && !driving);
        setCanvas(hud->VehicleCanvas, given && driving);
        const engine::Canvas* controls = hud->PlayerControls.get();
        // Read after the switch, so the widgets below follow this frame's mode.
        onFoot = controls && controls->isActiveAndEnabled();
    }

    const engine::GameObject* p = player.get();
    const RideOnOff* ride = p ? p->getComponent<RideOnOff>() : nullptr;
    // Without a HUD onFoot stays false, so the ride button is hidden, as it is for a player with
    // no RideOnOff.
    setShown(rideButton, onFoot && !driving && ride && ride->canAct());
    if (hud) {
        // With no shooter panel to consult, the toggle depends on onFoot alone.
        const engine::GameObject* walking = ride ? ride->shooterPanel.get() : nullptr;
        setShown(hud->WalkModeToggle, onFoot && (!walking || walking->activeInHierarchy()));
    }
}

// ---- ControlsShift ----

void ControlsShift::describe(engine::TypeInfo<ControlsShift>& t) {
    t.name("ControlsShift")
        .field("SitIn", &ControlsShift::SitIn)
        .field("PersonControl", &ControlsShift::PersonControl)
        .field("Travone_Canvas", &ControlsShift::Travone_Canvas)
        .method("ShowButton", &ControlsShift::ShowButton)
        .method("HideButton", &ControlsShift::HideButton);
}

void ControlsShift::ShowButton() {
    // Switches the button's whole object, so an unset SitIn makes the call do nothing.
    if (engine::Button* b = SitIn.get()) b->gameObject().setActive(true);
}

void ControlsShift::HideButton() {
    if (engine::Button* b = SitIn.get()) b->gameObject().setActive(false);
}

}  // namespace outrider
