#pragma once
// The collider shapes a scene gives its objects. Each is a box, a sphere or an upright capsule
// in the object's local space (centre and size are scaled with the object), solid or a trigger.
// A collider takes part in physics exactly while it is live (enabled, its object active in the
// hierarchy); switching it off ends its contacts, with exits for the triggers it was in.
//
// What a collider is, physically, depends on what else its object carries:
//   - with a Rigidbody: a simulated body (or a kinematic one, moved by code);
//   - with neither: static scenery (walls, ground, a quest giver's volume). Static colliders
//     may still be moved by code; physics notices and moves them with the object.
// See physics.h for which pairs report contacts.
#include <glm/vec3.hpp>

#include "platform/core/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_link.h"

namespace engine {

// What the shapes share: the physics world they are in while live. The shape's fields (and
// `isTrigger`) are read when the collider goes into the world, at the first step or query
// after it is enabled; to change them on a live collider, disable and enable it. A change
// of the object's scale is followed at once.
class ShapeCollider : public Collider {
public:
    glm::vec3 center{0.f};

    void onEnable() override;
    void onDisable() override;

    static void describe(TypeInfo<ShapeCollider>& t);

protected:
    ShapeCollider() = default;

private:
    friend struct Physics::Impl;
    PhysicsLink link_;
};

class BoxCollider final : public ShapeCollider {
public:
    glm::vec3 size{1.f};  // full extents, metres, before the object's scale

    static void describe(TypeInfo<BoxCollider>& t);
};

class SphereCollider final : public ShapeCollider {
public:
    float radius = 0.5f;

    static void describe(TypeInfo<SphereCollider>& t);
};

// Upright along the object's local y axis; `height` is the whole height, caps included
// (a height below twice the radius is taken as a sphere).
class CapsuleCollider final : public ShapeCollider {
public:
    float radius = 0.5f;
    float height = 2.f;

    static void describe(TypeInfo<CapsuleCollider>& t);
};

}  // namespace engine
