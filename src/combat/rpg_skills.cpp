/*
 * Registers the skill records in two groups: the database, where a SkillSetting can carry a list
 * of SkillAdditionHit, and the skill tree's SkillSlot. A slot refers to its skill by number and
 * keeps its own copy of the name, so nothing here ties the two names together.
 */
#include "combat/rpg_skills.h"

namespace outrider {

// Has only what differs from hit to hit; mana cost, cooldown and weapon requirement exist once, on
// the SkillSetting.
void SkillAdditionHit::describe(engine::TypeInfo<SkillAdditionHit>& t) {
    t.name("SkillAdditionHit")
        .field("skillPrefab", &SkillAdditionHit::skillPrefab)
        .field("skillAnimation", &SkillAdditionHit::skillAnimation)
        .field("mecanimTriggerName", &SkillAdditionHit::mecanimTriggerName)
        .field("castTime", &SkillAdditionHit::castTime)
        .field("skillDelay", &SkillAdditionHit::skillDelay)
        .field("soundEffect", &SkillAdditionHit::soundEffect);
}

// The first hit is described by the setting's own fields and multipleHit adds to it: two entries
// there make three hits, and the default empty list makes one. coolDown is a whole number of
// seconds, unlike the fractional castTime and skillDelay.
void SkillSetting::describe(engine::TypeInfo<SkillSetting>& t) {
    t.name("SkillSetting")
        .field("skillName", &SkillSetting::skillName)
        .field("icon", &SkillSetting::icon)
        .field("iconSprite", &SkillSetting::iconSprite)
        .field("skillPrefab", &SkillSetting::skillPrefab)
        .field("skillAnimation", &SkillSetting::skillAnimation)
        .field("mecanimTriggerName", &SkillSetting::mecanimTriggerName)
        .field("manaCost", &SkillSetting::manaCost)
        .field("castTime", &SkillSetting::castTime)
        .field("skillDelay", &SkillSetting::skillDelay)
        .field("coolDown", &SkillSetting::coolDown)
        .field("description", &SkillSetting::description)
        .field("castEffect", &SkillSetting::castEffect)
        .field("sendMsg", &SkillSetting::sendMsg)
        .field("whileAttack", &SkillSetting::whileAttack)
        .field("skillSpawn", &SkillSetting::skillSpawn)
        .field("soundEffect", &SkillSetting::soundEffect)
        .field("requireWeapon", &SkillSetting::requireWeapon)
        .field("requireWeaponType", &SkillSetting::requireWeaponType)
        .field("multipleHit", &SkillSetting::multipleHit);
}

void SkillDataC::describe(engine::TypeInfo<SkillDataC>& t) {
    t.name("SkillDataC").field("skill", &SkillDataC::skill);
}

// unlockConditionId refers to slots of the tree, whereas skillId refers to a skill, so the two
// kinds of number are not interchangeable.
void SkillSlot::describe(engine::TypeInfo<SkillSlot>& t) {
    t.name("SkillSlot")
        .field("skillName", &SkillSlot::skillName)
        .field("skillId", &SkillSlot::skillId)
        .field("unlockConditionId", &SkillSlot::unlockConditionId)
        .field("unlockLevel", &SkillSlot::unlockLevel)
        .field("skPointUse", &SkillSlot::skPointUse)
        .field("learned", &SkillSlot::learned)
        .field("locked", &SkillSlot::locked);
}

}  // namespace outrider
