#pragma once
// DelayBulletMove: a projectile that hangs where it was spawned for `delay` seconds, then flies
// like BulletShotC for `duration` seconds (so it lives delay + duration in all). Wall contacts
// stop it in either state, waiting or flying, exactly as they stop a BulletShotC.
#include <glm/vec3.hpp>
#include <string>

#include "platform/core/behaviour.h"

namespace engine {
class BulletStatus;
}

namespace outrider {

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
    // Takes over the bullet status (and its hit effect) once: at start, or at a wall contact
    // that physics reports before the first start (a projectile spawned touching a wall).
    void takeOverStatus();

    engine::Ref<engine::BulletStatus> status_;
    bool tookOver_ = false;
};

}  // namespace outrider
