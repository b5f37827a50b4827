#pragma once
// The projectiles of combat, one component per way a shot moves. The flying ones
// (BulletShotC, DelayBulletMove) and the riding one (BulletSetParentC) carry the toolkit's
// BulletStatus (the damage record, which also deals the damage to characters) and a trigger
// collider; a collider tagged "Wall" entering that trigger stops them with the hit effect.
// Bullet is the plain solid one moved by its own body; BulletChildGetDamageC passes a
// projectile's damage on to the shards it spawns.
#include <glm/vec3.hpp>
#include <string>

#include "platform/core/behaviour.h"

namespace engine {
class BulletStatus;
}

namespace outrider {

// BulletShotC: a projectile that flies in a straight line at a constant speed from the moment
// it starts, for `duration` seconds. Its object carries a Rigidbody, which start() makes
// kinematic so that only this code moves it. A wall stops it: the hit effect, then the area
// explosion when the bullet status's explosion settings are enabled, then the projectile goes
// at the end of the frame.
class BulletShotC : public engine::Behaviour {
public:
    float Speed = 20;  // metres per second
    // Flight direction in the projectile's own axes; its length scales the speed.
    glm::vec3 relativeDirection{0.f, 0.f, 1.f};
    float duration = 1;  // life time, seconds from start
    // The side stored with the template; sides are decided by the bullet status.
    std::string shooterTag = "Player";
    // Spawned at a wall contact; copied from the bullet status at start (runtime state).
    engine::Ref<engine::GameObject> hitEffect;

    void start() override;
    void update() override;
    void onTriggerEnter(engine::Collider& other) override;

    static void describe(engine::TypeInfo<BulletShotC>& t);

private:
    // Takes over the bullet status (and its hit effect) once: at start, or at a wall contact
    // that physics reports before the first start (a projectile spawned touching a wall).
    void takeOverStatus();

    engine::Ref<engine::BulletStatus> status_;
    bool tookOver_ = false;
};

// DelayBulletMove: a projectile that hangs where it was spawned for `delay` seconds, then flies
// like BulletShotC for `duration` seconds (so it lives delay + duration in all). Wall contacts
// stop it in either state, waiting or flying, exactly as they stop a BulletShotC.
class DelayBulletMove : public engine::Behaviour {
public:
    float delay = 1;   // seconds it hangs still
    float speed = 20;  // metres per second
    // Flight direction in the projectile's own axes; its length scales the speed.
    glm::vec3 relativeDirection{0.f, 0.f, 1.f};
    float duration = 1;  // life time, seconds from the end of the delay
    // The side stored with the template; sides are decided by the bullet status.
    std::string shooterTag = "Player";
    // Spawned at a wall contact; copied from the bullet status at start (runtime state).
    engine::Ref<engine::GameObject> hitEffect;
    // Runtime state: true once the delay is over (it never turns false again).
    bool moving = false;

    void start() override;
    void update() override;
    void onTriggerEnter(engine::Collider& other) override;

    // The timed sequence start() runs: the wait, then flight and the removal timer.
    engine::Routine launch();

    static void describe(engine::TypeInfo<DelayBulletMove>& t);

private:
    // As BulletShotC::takeOverStatus.
    void takeOverStatus();

    engine::Ref<engine::BulletStatus> status_;
    bool tookOver_ = false;
};

// BulletSetParentC: a projectile that does not fly but rides on its shooter (a sword swing's
// arc, a shield aura): at start it becomes a child of the shooter named by the bullet status,
// moved onto the shooter's world z, and lives `duration` seconds. A wall removes it with its
// hit effect, unless it passes through (`penetrate`). It never explodes.
class BulletSetParentC : public engine::Behaviour {
public:
    float duration = 1;      // life time, seconds from start
    bool penetrate = false;  // walls have no effect when set
    // Runtime state: copied from the bullet status at start, spawned at a wall contact.
    engine::Ref<engine::GameObject> hitEffect;
    bool setRotation = false;      // force the world orientation at start
    glm::vec3 rotationSetTo{0.f};  // that orientation, Euler degrees

    void start() override;
    void onTriggerEnter(engine::Collider& other) override;

    static void describe(engine::TypeInfo<BulletSetParentC>& t);

private:
    // Copies the bullet status's hit effect once: at start, or at a wall contact that physics
    // reports before the first start. Returns the status (null when there is none).
    engine::BulletStatus* takeOverStatus();

    bool tookOver_ = false;
};

// Bullet: a projectile moved by its own Rigidbody (or other code) with a solid collider. It
// goes at its first solid contact with anything, the ground included, or after `lifeTime`.
class Bullet : public engine::Behaviour {
public:
    float lifeTime = 3;  // seconds from start

    void start() override;
    void onCollisionEnter(engine::Collision& collision) override;

    static void describe(engine::TypeInfo<Bullet>& t);
};

// BulletChildGetDamageC: on a secondary projectile (the shards of a burst, say), copies the
// total damage and then the side tag of the `master` projectile's bullet status into the bullet
// status of its own object, once at start; later changes on the master do not reach it.
class BulletChildGetDamageC : public engine::Behaviour {
public:
    // The projectile whose damage and side this one inherits (set on the template or by the
    // code that spawns it).
    engine::Ref<engine::GameObject> master;

    void start() override;

    static void describe(engine::TypeInfo<BulletChildGetDamageC>& t);
};

}  // namespace outrider
