#pragma once
// The player's shooting: fires the player's projectile template while the fire button is
// pressed or held, at most once every `attackDelay` seconds of game time, and keeps the
// player's current pet (the companion a summoning skill made).
//
// A shot spawns `bulletPrefab` at `attackPoint` (unset: 1 m in front of the player and 1.2 m
// up), turned to the player's heading (its facing on the ground plane), and fills the copy's
// BulletStatus (on the copy's root or below it): `shooter` the player's object, `shooterTag`
// the player's tag, `totalDamage` the player's CharacterStatus `totalAtk()` (without a status
// the template's damage stays). The copy wakes before its status is filled, and starts (and
// reads it) afterwards.
//
// `fire()` (by name "Fire") shoots at once, whatever the delay, and starts the delay again.
// A dead player (its status `dead`) does not shoot from the button.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/type_info.h"

namespace engine {

class PlayerAttack : public Behaviour {
public:
    Ref<GameObject> currentPet;    // the summoned companion, empty until the first
    Ref<GameObject> bulletPrefab;  // the projectile template
    Ref<Transform> attackPoint;    // where shots start; empty: in front of the player
    std::string fireButton = "Fire1";
    float attackDelay = 0.3f;  // seconds between shots while the button is held

    // Shoots once; returns the projectile's object (null without a template).
    GameObject* fire();
    // Where the next shot starts and which way it faces.
    glm::vec3 shotPosition() const;
    glm::quat shotRotation() const;

    void update() override;

    static void describe(TypeInfo<PlayerAttack>& t);

private:
    void fireByName() { fire(); }

    double nextShot_ = 0;  // scaled time from which the button may shoot again
    bool reportedMissing_ = false;
};

}  // namespace engine
