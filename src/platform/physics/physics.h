#pragma once
// The physics world, on Bullet: every live collider of the running program, stepped once per
// fixed step (phase 3 of the frame, after every `fixedUpdate`), then its contacts reported.
//
// Per fixed step:
//   1. poses written by code since the last step (scripts' `move`, game code, a kinematic body)
//      are copied into the world; a simulated body moved by code is teleported there, keeping
//      its velocity. Colliders enabled since go in, where they stand.
//   2. the world steps by the fixed delta time (one sub-step), with the forces added since.
//   3. simulated bodies' poses go back to their objects (and what rides on them follows).
//   4. contacts: trigger enter / stay / exit and the solid collision hook (below).
//
// Which pairs report:
//   - A trigger reports with a *moving* collider: one on an object with a Rigidbody (simulated
//     or kinematic) or a CharacterController. A trigger that itself moves (on or below such an
//     object: a projectile's volume) also reports with static colliders; one standing still
//     never does, so a trigger volume overlapping scenery costs nothing. Triggers never pair
//     with other triggers.
//   - Enter comes on the first step a pair overlaps, stay on every later step while it does,
//     exit on the first step it does not, and also at once when either side is disabled or
//     deactivated (the side still there hears it). A removed side leaves the world as its
//     removal begins, and the exit reaches the survivor as the removed collider is freed.
//   - A solid pair with at least one simulated body gives `onCollisionEnter` once, on the step
//     they first touch. Static and kinematic colliders never collide with each other.
//   - Overlap is tested at the poses of each step: an object moved by code clean through a
//     trigger between two steps never overlapped it and reports nothing.
// Events of one step are sorted (by the order in which the colliders first went into the
// world) before they are sent, so the same run reports them in the same order.
//
// A collider's role is worked out when it goes into the world, from what its object (or the
// nearest ancestor with one) carries: a Rigidbody or a CharacterController added to an object
// whose colliders are already in, or a changed `isTrigger`, takes effect when they are next
// enabled. A Rigidbody going away makes its colliders scenery at once; `isKinematic` and the
// body's other fields are followed at every step.
//
// Queries (raycasts) see the world as of the last step plus any character controller moves
// and colliders enabled since; call `syncTransforms` first to include other poses written
// since.
#include <functional>
#include <glm/vec3.hpp>
#include <memory>
#include <optional>

#include "platform/core/collider.h"
#include "platform/core/service.h"

namespace engine {

class Log;
class Transform;
class GameObject;

struct RaycastHit {
    Ref<Collider> collider;
    glm::vec3 point{0.f};
    glm::vec3 normal{0.f};
    float distance = 0;

    GameObject* gameObject() const;
};

struct Ray {
    glm::vec3 origin{0.f};
    glm::vec3 direction{0.f, 0.f, 1.f};
};

enum class QueryTriggers { Hit, Ignore };

class Physics final : public Service {
public:
    explicit Physics(Log& log);
    ~Physics() override;

    glm::vec3 gravity() const;
    void setGravity(glm::vec3 g);  // default (0, -9.81, 0)

    // The first collider along the ray within `maxDistance` (the direction need not be of unit
    // length; a zero direction hits nothing). Triggers are hit too unless told otherwise. A
    // collider the ray starts inside is not hit; of two at the same distance, the one that
    // went into the world first is.
    std::optional<RaycastHit> raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                      QueryTriggers triggers = QueryTriggers::Hit) const;
    std::optional<RaycastHit> raycast(const Ray& ray, float maxDistance,
                                      QueryTriggers triggers = QueryTriggers::Hit) const {
        return raycast(ray.origin, ray.direction, maxDistance, triggers);
    }
    // The first collider a sphere of `radius` meets when its centre moves from `origin` along
    // `direction` for up to `maxDistance`; `distance` is how far the centre got, `point` where
    // the sphere touched. Colliders for which `skip` says true are passed through (a camera's
    // own character, what it rides). A collider the sphere already overlaps at `origin` may or
    // may not be met; start outside what matters.
    std::optional<RaycastHit> sphereCast(
        glm::vec3 origin, float radius, glm::vec3 direction, float maxDistance,
        QueryTriggers triggers = QueryTriggers::Hit,
        const std::function<bool(const Collider&)>& skip = {}) const;
    // The ray straight ahead of an object (its forward axis), starting `height` above its
    // position: what "look in front of me" checks cast.
    static Ray forwardRay(const Transform& from, float height = 0.f);

    // Two colliders that never touch or report each other (or do again). A trigger pair that
    // overlaps when it starts being ignored ends at the next step, with its exit.
    void ignoreCollision(Collider& a, Collider& b, bool ignore = true);
    bool isIgnoring(const Collider& a, const Collider& b) const;

    // Copies every pose written by code since the last step into the world now.
    void syncTransforms();

    void fixedStep(Engine& engine) override;
    void componentRemoving(Engine& engine, Component& component) override;

    // For colliders and controllers (their onEnable / onDisable / move); not for game code.
    struct Impl;
    Impl& impl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

// Makes the physics component types findable by name. Idempotent.
void registerPhysicsTypes();

}  // namespace engine
