#pragma once
// The damage record every projectile carries, and the damage it deals.
//
// A projectile (a trigger collider on a kinematic Rigidbody, moved by the projectile's own
// motion component) holds who fired it, which side that shooter is on (a tag), the damage and
// its element, a hit-effect template and the explosion settings. This component does the
// hurting:
//
// - Direct hits. When the projectile's trigger meets a solid collider (or a character
//   controller) whose object's tag is of the opposing side (`opposes`), the CharacterStatus
//   on that object or its nearest ancestor takes `onDamage(totalDamage, element)`, the hit
//   effect is spawned at the projectile's pose, and the projectile is removed at the end of
//   the frame unless `penetrate`. Characters must move (a body or a controller) for the
//   trigger to meet them at all.
// - One hit per removal: a projectile that is not penetrating hurts only the first character
//   reported (physics reports one step's contacts in a fixed order: the order the colliders
//   first went into the world), and nothing after it. A penetrating one hurts each character
//   once, however many of its colliders it meets and however often it meets them.
// - Not hits: contacts with the other side's trigger volumes (a detection sphere is not a
//   body), with characters of the shooter's own side or untagged ones, with objects without a
//   status, with dead characters (the projectile flies on), and any contact while this
//   component is disabled or after the projectile has been removed.
// - The explosion (`explosionDamage`): the bomb effect at the projectile's pose, then every
//   live character of the opposing side (by the tag of the object its status sits on) within
//   `bombRadius` of the projectile takes the damage once; `bombHitSetting.enable` is false
//   afterwards, and a projectile explodes at most once.
//
// Nothing here runs per frame, and nothing allocates except the short list of characters a
// penetrating projectile has hit.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/type_info.h"

namespace engine {

class CharacterStatus;

// Explosion settings of a projectile: whether a wall contact sets it off (the projectile's
// motion component asks), what it spawns and how far it reaches.
struct BombHit {
    bool enable = false;
    Ref<GameObject> bombEffect;  // template, spawned at the projectile's position and rotation
    float bombRadius = 20;       // metres around the projectile

    static void describe(TypeInfo<BombHit>& t);
};

class BulletStatus : public Behaviour {
public:
    Ref<GameObject> shooter;            // the character that fired it
    std::string shooterTag = "Player";  // the shooter's side
    int totalDamage = 10;
    int element = 0;            // index into the target's elementEffective
    Ref<GameObject> hitEffect;  // template, spawned where it hits (a wall: by the mover)
    BombHit bombHitSetting;
    bool penetrate = false;  // passes through the characters it hurts

    // The side rule: "Player" hurts "Enemy"; "Enemy" hurts "Player" and "Ally". Any other
    // side hurts nothing.
    static bool opposes(std::string_view shooterTag, std::string_view targetTag);

    // The explosion (see the top of this file). Does nothing the second time.
    void explosionDamage();
    // Whether this projectile has hurt a character (and, unless penetrating, is going).
    bool hasHit() const { return hits_ > 0; }

    void onTriggerEnter(Collider& other) override;

    static void describe(TypeInfo<BulletStatus>& t);

private:
    // Whether `status` was already hurt by this (penetrating) projectile; records it if not.
    bool firstHitOn(const CharacterStatus& status);

    int hits_ = 0;
    bool exploded_ = false;
    std::vector<ObjectId> hurt_;  // penetrating only: the statuses already hurt
};

}  // namespace engine
