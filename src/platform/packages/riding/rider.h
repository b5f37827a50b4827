#pragma once
// A rider: the player's side of riding a Mount.
//
// `canMount` is refreshed every frame (in update, and again in lateUpdate so that a button
// pressed in the next frame's UI pass reads where everything ended up): true while the rider
// is on foot with no sequence running and a live mount nobody rides is within `mountReach`
// (horizontal distance). With several in reach it takes the nearest.
//
// `mountToggle()` (also by name, for button wiring), in this order:
//   1. can mount, neither mounted nor on a mount: starts the mounting sequence on the nearest;
//   2. else, can dismount: starts the dismounting sequence;
//   3. else, cannot mount and not mounted: calls `storedMount` to come to the rider.
// A toggle during a sequence starts nothing (1 and 2 are false then, and a mount being got
// on or off ignores calls).
//
// Mounting (`mountDuration` scaled seconds): the rider's CharacterController is disabled at
// once, the animator plays "Mount" (when its controller has it), the rider glides onto the
// seat, then is parented to it at local zero and identity rotation, so it follows the mount;
// "Ride" plays and it is mounted. `storedMount` becomes that mount.
// Dismounting (`dismountDuration`): "Dismount" plays, the rider leaves the seat (back to its
// old parent, or the scene's roots) and glides to the mount's left side, 1.2 m out, on the
// ground below; it ends upright, facing the mount's way, with its controller enabled again.
//
// A mount removed while ridden (by "DestroySelf", by removal of its object asked for before
// the end of the frame, or its Mount alone) puts the rider down beside it at once, on foot,
// its controller enabled. A mount removed while being got on puts the rider back where it
// stood, on foot. Deactivated during a sequence, the rider finishes it at once.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <string_view>

#include "platform/core/behaviour.h"
#include "platform/core/object.h"
#include "platform/core/type_info.h"
#include "platform/packages/riding/mount.h"

namespace engine {

class Animator;
class CharacterController;
class Transform;

class Rider : public Behaviour {
public:
    float mountReach = 2.5f;  // m
    float mountDuration = 1.f;
    float dismountDuration = 1.f;
    Ref<Mount> storedMount;
    // Optional; the Animator on the rider's object when unset.
    Ref<Animator> animator;

    // Refreshed every frame (see above).
    bool canMount = false;

    // Sitting on the mount, no sequence running, and the mount allows it.
    bool canDismount() const;
    // Seated (the mounting sequence is over and no dismount has begun).
    bool isMounted() const { return phase_ == Phase::Mounted; }
    // From the start of a mounting sequence to the end of the dismounting one.
    bool isOnMount() const { return phase_ != Phase::OnFoot; }
    bool inSequence() const { return phase_ == Phase::Mounting || phase_ == Phase::Dismounting; }
    Mount* currentMount() const { return mount_.get(); }
    // The nearest mount in reach at the last refresh (null when none).
    Mount* mountInReach() const { return inReach_.get(); }

    void mountToggle();
    // Off the mount at once, beside it when it is still there, on foot (no animation).
    void dropOff();

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void update() override;
    void lateUpdate() override;

    static void describe(TypeInfo<Rider>& t);

private:
    enum class Phase { OnFoot, Mounting, Mounted, Dismounting };

    void refresh();
    Routine mounting(Ref<Mount> mount);
    Routine dismounting();
    Routine watchMount();
    void seat();
    void standUp();
    void release();
    void glide();
    void setController(bool on);
    void play(std::string_view state);
    Animator* currentAnimator() const;
    // Where a rider gets off `mount`: its left side, on the ground, upright with its yaw.
    void besideMount(const Mount& mount, glm::vec3& position, glm::quat& rotation) const;

    Phase phase_ = Phase::OnFoot;
    Ref<Mount> mount_;
    Ref<Mount> inReach_;
    Ref<Transform> oldParent_;
    Ref<CharacterController> disabledController_;
    RoutineId sequence_;
    RoutineId watch_;
    glm::vec3 fromPosition_{0.f};
    glm::quat fromRotation_{1.f, 0.f, 0.f, 0.f};
    double sequenceStart_ = 0;
};

}  // namespace engine
