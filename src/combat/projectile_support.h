#pragma once
// What the flying projectiles (BulletShotC, DelayBulletMove) and the riding one
// (BulletSetParentC) share: taking over the bullet status's hit effect and the body at start,
// the straight flight, and the wall contact.
#include <glm/vec3.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/transform.h"

namespace engine {
class BulletStatus;
}

namespace outrider::projectile {

// The bullet status on the projectile's object, with its hit-effect template copied into
// `hitEffect`; null (and `hitEffect` left as it is) when the object has none.
engine::BulletStatus* takeOverStatus(engine::Behaviour& self,
                                     engine::Ref<engine::GameObject>& hitEffect);

// Makes the Rigidbody on the projectile's object kinematic, so that only code moves it.
void makeKinematic(engine::Behaviour& self);

// One frame of flight: `relativeDirection` turned by the world rotation, times `speed` and
// `seconds`, added to the world position.
inline void fly(engine::Transform& t, glm::vec3 relativeDirection, float speed, float seconds) {
    t.setPosition(t.position() + t.rotation() * relativeDirection * (speed * seconds));
}

// Whether a contact is with a wall (the "Wall" tag on the other collider's object).
bool isWall(const engine::Collider& other);

// A copy of `effect` at the projectile's position and rotation; nothing when it is unset.
void spawnAt(engine::Behaviour& self, const engine::Ref<engine::GameObject>& effect);

// A flying projectile meeting a wall: the hit effect, then the explosion when the status's
// settings enable it (which clears them, so a second wall contact does not explode again),
// then the removal of the projectile at the end of the frame.
void hitWall(engine::Behaviour& self, const engine::Ref<engine::GameObject>& hitEffect,
             engine::BulletStatus* status);

}  // namespace outrider::projectile
