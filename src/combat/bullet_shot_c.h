#pragma once
// BulletShotC: a projectile that flies in a straight line at a constant speed from the moment
// it starts, for `duration` seconds. Its object carries the toolkit's BulletStatus (the damage
// record, which also deals the damage to characters), a trigger collider and a Rigidbody,
// which start() makes kinematic so that only this code moves it. A collider tagged "Wall"
// entering its trigger stops it: the hit effect, then the area explosion when the bullet
// status's explosion settings are enabled, then the projectile goes at the end of the frame.
#include <glm/vec3.hpp>
#include <string>

#include "platform/core/behaviour.h"

namespace engine {
class BulletStatus;
}

namespace outrider {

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

}  // namespace outrider
