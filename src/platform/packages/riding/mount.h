#pragma once
// A mount: an animal the player rides (a horse), on an object with a CharacterController.
//
// Ridden (a Rider sits on it), it reads Input and steers like a tank: the throttle axis
// sets a target speed (full forward: `trotSpeed`, or `gallopSpeed` while the sprint key is
// held; backward: `walkSpeed`; released: standing), reached at `acceleration`; the steer axis
// turns it at `turnSpeed`, a little less at full gallop. It moves its controller in `update`,
// with the physics world's gravity. While a rider is still getting on or off it stands.
//
// Unridden, it stands where it is (still falling when in the air), or, after `callTo`, walks
// to the point at `comeSpeed`, turning toward it (on the spot when the point is behind it),
// slowing as it nears, and stops within 1.5 m. A call to a ridden mount is ignored.
//
// The seat is where a rider sits: the `seat` field, else a child named "Seat", else a child
// "Seat" the mount makes 1.4 m above its origin when it wakes.
//
// An optional animator (the field, else the first Animator on the mount or below it when it
// wakes) gets the float parameter "Speed" every frame, only when its controller has one.
//
// "DestroySelf" (by name: other code sends it to every object tagged "Mount") removes the
// mount's object at the end of the frame; a rider on it gets off at once, beside it, on foot.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/live_list.h"
#include "platform/core/object.h"
#include "platform/core/type_info.h"

namespace engine {

class Animator;
class CharacterController;
class Rider;
class Transform;

class Mount : public Behaviour {
public:
    float walkSpeed = 2.f;     // m/s, backing up
    float trotSpeed = 7.f;     // m/s, full throttle
    float gallopSpeed = 14.f;  // m/s, full throttle with the sprint key
    float acceleration = 6.f;  // m/s2, toward the target speed (up and down)
    float turnSpeed = 110.f;   // deg/s at full steer
    Ref<Transform> seat;
    bool allowDismount = true;
    float comeSpeed = 5.f;  // m/s, walking to a call
    std::string throttleAxis = "Vertical";
    std::string steerAxis = "Horizontal";
    std::string sprintButton = "Sprint";  // held: "left shift", or an on-screen gallop button
    Ref<Animator> animator;

    // Someone sits on it or is getting on or off it.
    bool isRidden() const { return rider_.get() != nullptr; }
    Rider* rider() const { return rider_.get(); }
    // Forward speed, m/s (negative backing up).
    float speed() const { return speed_; }
    // Walks to `where` on its own (see above); ignored while ridden.
    void callTo(glm::vec3 where);
    bool isComing() const { return coming_; }
    // Where a rider sits (see above); never null once the mount has woken.
    Transform* seatTransform() const;

    void destroySelf();

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void update() override;
    ~Mount() override;

    // The live mounts of `engine` (main thread only), for its riders to search.
    static const std::vector<Mount*>& liveMounts(Engine& engine);

    static void describe(TypeInfo<Mount>& t);

private:
    friend class Rider;
    // The horizontal speed it aims for this frame and how far it turns (degrees).
    void ridden(float dt, float& targetSpeed, float& turn) const;
    void coming(float dt, float& targetSpeed, float& turn);
    void move(float dt);

    Ref<Rider> rider_;
    Ref<CharacterController> controller_;
    glm::vec3 callPoint_{0.f};
    float speed_ = 0;
    float verticalSpeed_ = 0;
    bool coming_ = false;
    LiveListing<Mount> live_;  // this mount in its engine's list, which riders search
    bool reportedNoController_ = false;
};

}  // namespace engine
