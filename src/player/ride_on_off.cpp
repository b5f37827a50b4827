/*
 * Switches the player between walking and riding. The ride key or a wired button leads to RideOn,
 * which asks the Rider what is possible and then starts StartRide or EndRide, or calls the stored
 * mount over. Both sequences are coroutines that swap the animator controller, the input flag, the
 * cameras and the touch panels around a timed wait, and sequencesWaiting_ counts them so that
 * RideOn can turn presses away meanwhile. The content rule reports missing pieces; during play a
 * missing piece costs its own step and a warning, and the rest of the sequence goes on.
 */
#include "player/ride_on_off.h"

#include <string>

#include "game_common/content_rules.h"
#include "mission/hud_popup_manager.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/packages/riding/mount.h"
#include "platform/packages/riding/rider.h"
#include "platform/packages/thirdperson/third_person_input.h"

namespace outrider {

namespace {

constexpr const char* kGettingOn = "getting on";
constexpr const char* kGettingOff = "getting off";

// Content rule: every field is assigned, the three components the switch drives sit beside
// it, and the two pairs it swaps are pairs (one object as both would end up hidden).
void checkRideOnOff(const RideOnOff& self, engine::RuleReport& report) {
    const std::string who = "RideOnOff on '" + self.gameObject().name() + "'";
    if (!self.RiderAC.assigned()) report.problem("RiderAC", "not assigned");
    if (!self.shooterAC.assigned()) report.problem("shooterAC", "not assigned");
    rules::assigned(self.HorseColliders, "HorseColliders", report);
    const bool shooter = rules::assigned(self.shooterPanel, "shooterPanel", report);
    const bool riding = rules::assigned(self.ridingPanel, "ridingPanel", report);
    const bool onFoot = rules::assigned(self.OnFootCamera, "OnFootCamera", report);
    const bool horse = rules::assigned(self.HorseCamera, "HorseCamera", report);
    // Pairs are compared only when both sides are assigned, so two empty fields are reported as
    // unassigned and not also as one shared object.
    if (shooter && riding && self.shooterPanel == self.ridingPanel)
        report.problem("ridingPanel",
                       "the same object as shooterPanel; swapping the panels "
                       "would leave it hidden after getting on");
    if (onFoot && horse && self.OnFootCamera == self.HorseCamera)
        report.problem("HorseCamera",
                       "the same object as OnFootCamera; swapping the cameras "
                       "would leave no camera after getting on");
    if (!self.getComponent<engine::Rider>())
        report.problem("", who + " has no Rider beside it; the ride button mounts through it");
    if (!self.getComponent<engine::Animator>())
        report.problem("", who + " has no Animator beside it; riding swaps its controller");
    if (!self.getComponent<engine::ThirdPersonInput>())
        report.problem("", who + " has no ThirdPersonInput beside it; riding sets its flag");
}

}  // namespace

void RideOnOff::describe(engine::TypeInfo<RideOnOff>& t) {
    t.name("RideOnOff")
        .field("RiderAC", &RideOnOff::RiderAC)
        .field("shooterAC", &RideOnOff::shooterAC)
        .field("HorseColliders", &RideOnOff::HorseColliders)
        .field("shooterPanel", &RideOnOff::shooterPanel)
        .field("ridingPanel", &RideOnOff::ridingPanel)
        .field("OnFootCamera", &RideOnOff::OnFootCamera)
        .field("HorseCamera", &RideOnOff::HorseCamera)
        .field("rideKey", &RideOnOff::rideKey)
        .method("RideOn", &RideOnOff::RideOn)
        .method("StartRide", &RideOnOff::StartRide)
        .method("EndRide", &RideOnOff::EndRide)
        .rule(checkRideOnOff);
}

void RideOnOff::update() {
    auto* keys = engine().findService<engine::Input>();
    // An empty rideKey switches the key off and leaves the button as the way in. getKeyDown
    // answers for the press itself, so holding the key does not repeat it.
    if (keys && !rideKey.empty() && keys->getKeyDown(rideKey)) RideOn();
}

void RideOnOff::RideOn() {
    auto* r = getComponent<engine::Rider>();
    if (!r) {
        engine().log().warning("RideOnOff on '" + name() +
                               "': no Rider beside it, so the ride button does nothing");
        return;
    }
    if (busy()) return;
    // Both answers are read before either sequence starts, because the sequences toggle the rider
    // and could otherwise change the second test.
    const bool mount = r->canMount;
    const bool dismount = r->canDismount();
    if (mount) startRoutine(StartRide());
    if (dismount) startRoutine(EndRide());
    // The call is left for a rider on foot when neither sequence started and a mount is free to
    // come. Without this return the toggle below would run on top of the one inside the sequence.
    if (mount || dismount || r->isOnMount() || !callableMount()) return;
    // Far from the horse on foot: the rider's toggle calls it over.
    r->mountToggle();
    if (HUD_PopupManager* hud = HUD_PopupManager::find(engine()))
        hud->ShowMessage(kHorseComing, 3.f);
}

engine::Mount* RideOnOff::callableMount() const {
    const auto* r = getComponent<engine::Rider>();
    engine::Mount* m = r ? r->storedMount.get() : nullptr;
    // A mount that is ridden, about to be removed or inactive cannot be called, so each of these
    // gives null just like having no stored mount.
    if (!m || m->isRidden() || m->removalPending() || !m->isActiveAndEnabled()) return nullptr;
    return m;
}

bool RideOnOff::canAct() const {
    const auto* r = getComponent<engine::Rider>();
    // Stricter than busy alone: the rider's own sequence can outlast the wait counted here, and
    // the button stays hidden for that time too.
    if (!r || busy() || r->inSequence()) return false;
    return r->canMount || r->canDismount() || (!r->isOnMount() && callableMount());
}

// A routine that is ended while waiting never reaches its decrement. If the player is deactivated
// during the wait in EndRide the count would stay at 1, busy would stay true and every later press
// would be ignored. Disabling just this component leaves the count alone, since the routines' own
// decrements still have to match it.
void RideOnOff::onDisable() {
    // Deactivating the player ends its routines where they wait.
    if (!gameObject().activeInHierarchy()) sequencesWaiting_ = 0;
}

engine::Routine RideOnOff::StartRide() {
    ++sequencesWaiting_;
    if (engine::Animator* a = animator(kGettingOn)) a->setController(RiderAC);
    if (engine::GameObject* colliders = object(HorseColliders, "HorseColliders", kGettingOn)) {
        // Switching off and on again restarts the colliders' object. It ends active whatever it
        // was before.
        colliders->setActive(false);
        colliders->setActive(true);
    }
    if (engine::ThirdPersonInput* in = input(kGettingOn)) in->riding = true;
    // The new camera goes on before the old one goes off, so there is no moment between the two
    // calls with both off. EndRide keeps the same order.
    setActive(HorseCamera, "HorseCamera", kGettingOn, true);
    setActive(OnFootCamera, "OnFootCamera", kGettingOn, false);

    co_await engine::wait(0.5);

    // Counted down right after the wait, as nothing below waits again. The components are looked
    // up anew from here on instead of being held across the wait, during which they may have gone.
    --sequencesWaiting_;
    if (engine::Rider* r = rider(kGettingOn)) r->mountToggle();
    setActive(ridingPanel, "ridingPanel", kGettingOn, true);
    setActive(shooterPanel, "shooterPanel", kGettingOn, false);
}

engine::Routine RideOnOff::EndRide() {
    ++sequencesWaiting_;
    // Getting off toggles the rider first and swaps the rest two seconds later, the reverse of
    // StartRide. The riding controller, input flag, camera and panel therefore stay in place
    // during the wait.
    if (engine::Rider* r = rider(kGettingOff)) r->mountToggle();

    co_await engine::wait(2.0);
    --sequencesWaiting_;

    if (engine::Animator* a = animator(kGettingOff)) a->setController(shooterAC);
    if (engine::ThirdPersonInput* in = input(kGettingOff)) in->riding = false;
    setActive(OnFootCamera, "OnFootCamera", kGettingOff, true);
    setActive(HorseCamera, "HorseCamera", kGettingOff, false);
    setActive(ridingPanel, "ridingPanel", kGettingOff, false);
    setActive(shooterPanel, "shooterPanel", kGettingOff, true);
}

void RideOnOff::missing(const char* step, const std::string& what) const {
    // An empty HorseCamera on an object named Player gives "RideOnOff on 'Player': HorseCamera is
    // not assigned, skipped while getting on".
    engine().log().warning("RideOnOff on '" + name() + "': " + what + ", skipped while " + step);
}

engine::Rider* RideOnOff::rider(const char* step) const {
    auto* r = getComponent<engine::Rider>();
    if (!r) missing(step, "no Rider beside it");
    return r;
}

engine::Animator* RideOnOff::animator(const char* step) const {
    auto* a = getComponent<engine::Animator>();
    if (!a) missing(step, "no Animator beside it");
    return a;
}

engine::ThirdPersonInput* RideOnOff::input(const char* step) const {
    auto* in = getComponent<engine::ThirdPersonInput>();
    if (!in) missing(step, "no ThirdPersonInput beside it");
    return in;
}

engine::GameObject* RideOnOff::object(const engine::Ref<engine::GameObject>& field,
                                      const char* fieldName, const char* step) const {
    engine::GameObject* o = field.get();
    if (!o) missing(step, std::string(fieldName) + " is not assigned");
    return o;
}

void RideOnOff::setActive(const engine::Ref<engine::GameObject>& field, const char* fieldName,
                          const char* step, bool active) const {
    if (engine::GameObject* o = object(field, fieldName, step)) o->setActive(active);
}

// ---- MountLegacyC ----

void MountLegacyC::describe(engine::TypeInfo<MountLegacyC>& t) {
    t.name("MountLegacyC")
        .field("idleAnimation", &MountLegacyC::idleAnimation)
        .field("movingAnimation", &MountLegacyC::movingAnimation)
        .field("getOnAnimation", &MountLegacyC::getOnAnimation)
        .field("getOffAnimation", &MountLegacyC::getOffAnimation)
        .field("ridingAnimation", &MountLegacyC::ridingAnimation);
}

}  // namespace outrider
