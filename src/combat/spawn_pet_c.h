#pragma once
// SpawnPetC: sits on the object a summoning skill creates. When it starts it takes the
// summoner from the BulletStatus beside it (its shooter, which carries PlayerAttack and
// CharacterStatus), runs the death routine of the summoner's previous pet, makes the new pet
// from `petPrefab` `additionY` metres above itself facing the summoner's way, gives it the
// summoner as master (CompanionAI) and makes it the summoner's current pet. With
// `autoSetLvStatus` the pet's statistics follow the summoner's level (`CalculateStatLv`).
// Then it removes its own object.
//
// A summoning object whose BulletStatus names no such summoner is a content error: one error
// line, no pet, and the object is still removed.
#include "platform/core/behaviour.h"
#include "platform/core/type_info.h"

namespace outrider {

// The six statistics a pet is given: at level 1 (`minStatus`) and at the spawner's
// `maxLevel` (`maxStatus`).
struct StatusParam {
    int atk = 5;
    int def = 5;
    int matk = 5;
    int mdef = 5;
    int maxHealth = 100;
    int maxMana = 100;

    friend bool operator==(const StatusParam&, const StatusParam&) = default;
    static void describe(engine::TypeInfo<StatusParam>& t);
};

// Each statistic between `min` (level 1) and `max` (level `maxLevel`) at level `level`, in
// 32-bit integer arithmetic: (maxLevel - level) * min / (maxLevel - 1) plus
// max * (level - 1) / (maxLevel - 1), each share truncated toward zero on its own (so the
// result may lie up to, not including, 2 below the straight line). Levels above `maxLevel`
// extrapolate. Products that leave 32 bits wrap around as two's complement. A `maxLevel` of 1
// or less has no line to follow: the result is `min`.
StatusParam statusAtLevel(const StatusParam& min, const StatusParam& max, int level, int maxLevel);

class SpawnPetC : public engine::Behaviour {
public:
    // The pet template.
    engine::Ref<engine::GameObject> petPrefab;
    // Metres above the spawner (world up) at which the pet appears.
    float additionY = 0.3f;
    // When set, the new pet's statistics are worked out from the summoner's level.
    bool autoSetLvStatus = false;
    // Runtime state: the level `CalculateStatLv` uses, the summoner's just before the call.
    int currentLv = 1;
    // The level at which the statistics reach `maxStatus`; 1 or less falls back to
    // `minStatus` (and the checker reports it).
    int maxLevel = 100;
    StatusParam minStatus;
    StatusParam maxStatus;

    void start() override;
    // Writes the statistics for `currentLv` into the pet's CharacterStatus: attack, defence,
    // magic attack and defence, health and maximum health (one value), mana and maximum mana
    // (one value). A pet without a CharacterStatus gets a warning line and nothing else.
    void CalculateStatLv(const engine::Ref<engine::GameObject>& pet);

    static void describe(engine::TypeInfo<SpawnPetC>& t);
};

}  // namespace outrider
