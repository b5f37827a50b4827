#pragma once
// Riding: RideOnOff switches the player between walking (and shooting) and riding, on the
// player character next to its Rider, Animator and ThirdPersonInput, driven by one on-screen
// ride button (or the ride key); MountLegacyC is the clip set of a mount. The two sequences,
// what a press does when neither applies, and the cases decided along the way are in the
// folder's README ("Riding").
#include <string>

#include "platform/anim/animation_clip.h"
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

// RideOnOff: each press (`RideOn`) tests the rider twice, independently: when it can mount the
// get-on sequence starts, when it can dismount the get-off sequence starts; a press while one
// of them waits is ignored. Every field and the three components beside it are scene content;
// a step whose piece is missing is skipped with a warning naming the object and what is
// missing.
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
    // Whether a press would act now: get on, get off, or call the stored mount (`callableMount`).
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

// MountLegacyC: the legacy clip set of a mount of the action-RPG toolkit. Its mount
// controller cross-fades the mount model between the idle clip (standing) and the moving clip
// (moving), plays the get-on and get-off clips, and stops the riding clip when the rider gets
// off. A plain record, held by the mount controller as scene data.
struct MountLegacyC {
    engine::AnimationClip idleAnimation;
    engine::AnimationClip movingAnimation;
    engine::AnimationClip getOnAnimation;
    engine::AnimationClip getOffAnimation;
    engine::AnimationClip ridingAnimation;

    friend bool operator==(const MountLegacyC&, const MountLegacyC&) = default;
    static void describe(engine::TypeInfo<MountLegacyC>& t);
};

}  // namespace outrider
