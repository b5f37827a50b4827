#pragma once
// RideOnOff: the switch between walking (and shooting) and riding, on the player character
// next to its Rider, Animator and ThirdPersonInput, driven by one on-screen ride button.
//
// The ride key (`rideKey`, "r" by default; a game controller's Y holds it) presses the button
// from the keyboard. Each press (`RideOn`) tests the rider twice, independently: when it can mount,
// the get-on sequence starts; when it can dismount, the get-off sequence starts.
//   Get on:  the animator takes `RiderAC`; the horse's colliders are switched off and on again;
//            `riding` is set on the input; the horse camera replaces the on-foot camera; after
//            0.5 s (scaled) the rider's mount toggle starts mounting and the riding controls
//            replace the on-foot controls.
//   Get off: the rider's mount toggle starts dismounting; after 2 s (scaled) the animator takes
//            `shooterAC`, `riding` is cleared, the on-foot camera replaces the horse camera and
//            the on-foot controls replace the riding controls.
// The sequences do not look at the rider again after their wait. A press while one of them
// waits is ignored: a get-on started during the 2 s of getting off would be undone by the
// get-off's last step (on-foot camera and controls with the rider seated), and a second get-on
// would only run the first one's steps again.
//
// A press with neither to do, far from the horse on foot, calls the rider's stored mount to
// come (the rider's toggle) and says so on the HUD's message line ("Your horse is coming");
// with no stored mount, or one that is ridden or gone, it does nothing.
// The mode lives in the rider, the animator, the input flag and which objects are active.
//
// Every field and the three components beside it are scene content; a step whose piece is
// missing is skipped with a warning naming the object and what is missing.
#include <string>

#include "platform/anim/animator_controller.h"
#include "platform/core/behaviour.h"
#include "platform/core/routine.h"
#include "platform/core/type_info.h"

namespace engine {
class Animator;
class Mount;
class Rider;
class ThirdPersonInput;
}  // namespace engine

namespace outrider {

class RideOnOff : public engine::Behaviour {
public:
    engine::AnimatorController RiderAC;    // the character's controller while riding
    engine::AnimatorController shooterAC;  // and on foot
    engine::Ref<engine::GameObject> HorseColliders;
    engine::Ref<engine::GameObject> shooterPanel;  // on-foot touch controls
    engine::Ref<engine::GameObject> ridingPanel;   // riding touch controls
    engine::Ref<engine::GameObject> OnFootCamera;
    engine::Ref<engine::GameObject> HorseCamera;
    std::string rideKey = "r";

    void update() override;
    void onDisable() override;
    // The ride button.
    void RideOn();
    // Whether a press would act now: get on, get off, or call the stored mount (see above).
    // The HUD shows the ride button only while it would.
    bool canAct() const;
    // A get-on or get-off sequence is waiting.
    bool busy() const { return sequencesWaiting_ > 0; }
    // The stored mount the rider can call: set, alive, and ridden by nobody.
    engine::Mount* callableMount() const;

    // The message line's text when a press calls the horse.
    static constexpr const char* kHorseComing = "Your horse is coming";
    engine::Routine StartRide();
    engine::Routine EndRide();

    static void describe(engine::TypeInfo<RideOnOff>& t);

private:
    // The components beside it, or null after a warning naming what is missing.
    engine::Rider* rider(const char* step) const;
    engine::Animator* animator(const char* step) const;
    engine::ThirdPersonInput* input(const char* step) const;
    // The field's object, or null after a warning naming the field.
    engine::GameObject* object(const engine::Ref<engine::GameObject>& field, const char* fieldName,
                               const char* step) const;
    void setActive(const engine::Ref<engine::GameObject>& field, const char* fieldName,
                   const char* step, bool active) const;
    void missing(const char* step, const std::string& what) const;

    // Sequences started and not yet at their end (a deactivation ends them: see onDisable).
    int sequencesWaiting_ = 0;
};

}  // namespace outrider
