/*
 * Registers the character records with the engine's type system, pairing each field's text name
 * with a pointer to the member. There is no run-time logic here, and no rule is attached to these
 * types. The name strings are separate from the C++ identifiers, so renaming a member leaves its
 * registered name as it was until the string is edited too.
 */
#include "combat/rpg_characters.h"

namespace outrider {

void PlayerData::describe(engine::TypeInfo<PlayerData>& t) {
    t.name("PlayerData")
        .field("playerName", &PlayerData::playerName)
        .field("playerPrefab", &PlayerData::playerPrefab)
        .field("characterSelectModel", &PlayerData::characterSelectModel)
        .field("description", &PlayerData::description)
        .field("guiDescription", &PlayerData::guiDescription);
}

void CharacterDataC::describe(engine::TypeInfo<CharacterDataC>& t) {
    t.name("CharacterDataC").field("player", &CharacterDataC::player);
}

// ItemDataC::Equip lists the same four abilities as flat fields of its own, with doubleJump
// spelled canDoubleJump there, so a change to this list does not carry over to equipment.
void HiddenStat::describe(engine::TypeInfo<HiddenStat>& t) {
    t.name("HiddenStat")
        .field("doubleJump", &HiddenStat::doubleJump)
        .field("drainTouch", &HiddenStat::drainTouch)
        .field("autoGuard", &HiddenStat::autoGuard)
        .field("mpReduce", &HiddenStat::mpReduce);
}

// Equip embeds this record as statusResist, so a field added here also becomes part of each
// equipment entry.
void Resist::describe(engine::TypeInfo<Resist>& t) {
    t.name("Resist")
        .field("poisonResist", &Resist::poisonResist)
        .field("silenceResist", &Resist::silenceResist)
        .field("webResist", &Resist::webResist)
        .field("stunResist", &Resist::stunResist);
}

// The three times all count from the step's start, not from one another: 0.2, 0.5 and 0.8 mean a
// window open for 0.3 s and another 0.3 s until the step is over.
void AttackHandle::describe(engine::TypeInfo<AttackHandle>& t) {
    t.name("AttackHandle")
        .field("AnimationPlay", &AttackHandle::AnimationPlay)
        .field("enableAttackTriggerTime", &AttackHandle::enableAttackTriggerTime)
        .field("disableAttackTriggerTime", &AttackHandle::disableAttackTriggerTime)
        .field("timeToFinish", &AttackHandle::timeToFinish)
        .field("crossFade", &AttackHandle::crossFade)
        .field("animatorSpeed", &AttackHandle::animatorSpeed)
        .field("onEnableAttackTrigger", &AttackHandle::onEnableAttackTrigger)
        .field("onDisableAttackTrigger", &AttackHandle::onDisableAttackTrigger);
}

void AttackSequence::describe(engine::TypeInfo<AttackSequence>& t) {
    t.name("AttackSequence").field("sequence", &AttackSequence::sequence);
}

}  // namespace outrider
