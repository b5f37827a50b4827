/*
 * Registers the settings of one attack mode by name and attaches a rule that checks them. The rule
 * takes the mode as const and only reports, so a bad value stays as it was set.
 */
#include "platform/packages/rpg/ai_mode_set.h"

#include <string>
#include <utility>

namespace engine {

namespace {

// Content rule: distances, speed and times of a mode are not negative, and a mode has at
// least one hit.
void checkModeSet(const AiModeSet& self, RuleReport& report) {
    // Each name serves twice, as the field the report points at and as text in the message, so it
    // must match the name registered in `describe`.
    const std::pair<const char*, float> amounts[] = {
        {"approachDistance", self.approachDistance},
        {"speed", self.speed},
        {"attackCast", self.attackCast},
        {"comboDelay", self.comboDelay},
        {"attackDelay", self.attackDelay},
    };
    for (const auto& [field, value] : amounts)
        if (value < 0) report.problem(field, std::string("an AI mode's ") + field + " is negative");
    // Only exactly 0 gets this warning; a negative speed was already reported as a problem by the
    // loop above, and zero passes there.
    if (self.speed == 0)
        report.warning("speed", "an AI mode with speed 0 never reaches what it fights");
    if (self.attackAnimation.empty())
        report.warning("attackAnimation",
                       "an AI mode without attack clips still hits once per attack");
}

}  // namespace

void AiModeSet::describe(TypeInfo<AiModeSet>& t) {
    t.name("AiModeSet")
        .field("approachDistance", &AiModeSet::approachDistance)
        .field("speed", &AiModeSet::speed)
        .field("attackAnimation", &AiModeSet::attackAnimation)
        .field("bulletPrefab", &AiModeSet::bulletPrefab)
        .field("attackPoint", &AiModeSet::attackPoint)
        .field("attackCast", &AiModeSet::attackCast)
        .field("comboDelay", &AiModeSet::comboDelay)
        .field("attackDelay", &AiModeSet::attackDelay)
        .field("attackVoice", &AiModeSet::attackVoice)
        .rule(checkModeSet);
}

}  // namespace engine
