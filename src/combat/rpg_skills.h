#pragma once
// The skill database and the skill tree's entries: what each skill costs, how it is cast and
// what it spawns, the extra hits a skill may chain, and a tree slot's unlock conditions.
#include <string>
#include <vector>

#include "combat/rpg_enums.h"
#include "platform/anim/animation_clip.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/core/type_info.h"
#include "platform/render/texture.h"

namespace outrider {

// One extra hit of a skill, cast after the one before it.
struct SkillAdditionHit {
    engine::Ref<engine::GameObject> skillPrefab;  // template
    engine::AnimationClip skillAnimation;
    std::string mecanimTriggerName;  // animator trigger
    float castTime = 0.5f;           // seconds
    float skillDelay = 0.3f;         // seconds
    engine::AudioClip soundEffect;

    static void describe(engine::TypeInfo<SkillAdditionHit>& t);
};

struct SkillSetting {
    std::string skillName;
    engine::Texture icon;
    std::string iconSprite;                       // the sprite asset's name
    engine::Ref<engine::GameObject> skillPrefab;  // template
    engine::AnimationClip skillAnimation;
    std::string mecanimTriggerName;  // animator trigger
    int manaCost = 10;
    float castTime = 0.5f;    // seconds
    float skillDelay = 0.3f;  // seconds
    int coolDown = 1;         // seconds
    std::string description;
    engine::Ref<engine::GameObject> castEffect;  // template
    std::string sendMsg;                         // message sent to the caster; empty none
    whileAtk whileAttack = whileAtk::Immobile;
    BSpawnType skillSpawn = BSpawnType::FromPlayer;
    engine::AudioClip soundEffect;
    bool requireWeapon = false;
    int requireWeaponType = 0;
    std::vector<SkillAdditionHit> multipleHit;

    static void describe(engine::TypeInfo<SkillSetting>& t);
};

// The skill database: three empty skills until the scene fills them.
class SkillDataC : public engine::Behaviour {
public:
    std::vector<SkillSetting> skill = std::vector<SkillSetting>(3);

    static void describe(engine::TypeInfo<SkillDataC>& t);
};

// One entry of a skill tree: which skill it teaches and what it takes to learn it.
struct SkillSlot {
    std::string skillName;
    int skillId = 0;
    std::vector<int> unlockConditionId;  // slots that must be learned first
    int unlockLevel = 1;
    int skPointUse = 1;
    bool learned = false;
    bool locked = false;

    static void describe(engine::TypeInfo<SkillSlot>& t);
};

}  // namespace outrider
