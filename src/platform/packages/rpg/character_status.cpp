/*
 * Changes a character's numbers and carries a lethal change through to the removal of its object.
 * Damage and falls both lower health and, once it reaches 0, go through die() into death(), which
 * can also be entered directly. Experience is banked first and then paid out one level at a time.
 * Damage and growth are worked out in 64 bits and clamped back to int, so extreme values saturate
 * instead of wrapping. The death report lives on the engine, not on the character, so it has to be
 * installed before a death for that death to reach it.
 */
#include "platform/packages/rpg/character_status.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <exception>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace engine {

namespace {

int clampToInt(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX));
}

// Adds `growth` to `value` without passing the int range.
void grow(int& value, std::int64_t growth) {
    // The 64-bit `growth` widens the sum, so a statistic at INT_MAX that grows by 10 stays at
    // INT_MAX.
    value = clampToInt(value + growth);
}

// Content rules: the values a health bar divides by, levels the toolkit counts from 1, and
// current values that do not fit their maximums.
void checkStatus(const CharacterStatus& s, RuleReport& report) {
    if (s.level < 1) report.problem("level", "the level is below 1");
    if (s.totalMaxHealth() <= 0)
        report.problem("maxHealth", "the maximum health (with addHP) is 0 or less");
    if (s.totalMaxMana() <= 0)
        report.problem("maxMana", "the maximum mana (with addMP) is 0 or less");
    if (s.maxExp <= 0) report.problem("maxExp", "the experience for the next level is 0 or less");
    if (s.health < 0) report.problem("health", "the health is below 0");
    if (s.mana < 0) report.problem("mana", "the mana is below 0");
    if (s.exp < 0) report.problem("exp", "the experience is below 0");
    if (s.health > s.totalMaxHealth())
        report.warning("health", "the health is above its maximum (with addHP)");
    if (s.mana > s.totalMaxMana())
        report.warning("mana", "the mana is above its maximum (with addMP)");
    // The test for a positive `maxExp` keeps a threshold of 0 or less, already reported above,
    // from raising this warning as well.
    if (s.maxExp > 0 && s.exp >= s.maxExp)
        report.warning("exp", "the experience already reaches the next level");
    for (std::size_t i = 0; i < s.elementEffective.size(); ++i)
        if (s.elementEffective[i] < 0)
            report.warning("elementEffective/" + std::to_string(i),
                           "a negative percentage still deals 1 damage, it does not heal");
}

}  // namespace

// The registered "onDamage" is the one-argument wrapper, so a call by name is a physical hit and
// its result text is dropped.
void CharacterStatus::describe(TypeInfo<CharacterStatus>& t) {
    t.name("CharacterStatus")
        .field("spawnPointName", &CharacterStatus::spawnPointName)
        .field("mainModel", &CharacterStatus::mainModel)
        .field("level", &CharacterStatus::level)
        .field("atk", &CharacterStatus::atk)
        .field("def", &CharacterStatus::def)
        .field("matk", &CharacterStatus::matk)
        .field("mdef", &CharacterStatus::mdef)
        .field("health", &CharacterStatus::health)
        .field("maxHealth", &CharacterStatus::maxHealth)
        .field("mana", &CharacterStatus::mana)
        .field("maxMana", &CharacterStatus::maxMana)
        .field("exp", &CharacterStatus::exp)
        .field("maxExp", &CharacterStatus::maxExp)
        .field("addAtk", &CharacterStatus::addAtk)
        .field("addDef", &CharacterStatus::addDef)
        .field("addMatk", &CharacterStatus::addMatk)
        .field("addMdef", &CharacterStatus::addMdef)
        .field("addHP", &CharacterStatus::addHP)
        .field("addMP", &CharacterStatus::addMP)
        .field("elementEffective", &CharacterStatus::elementEffective)
        .field("deathMessage", &CharacterStatus::deathMessage)
        .field("deathBody", &CharacterStatus::deathBody)
        .field("dead", &CharacterStatus::dead)
        .field("invulnerable", &CharacterStatus::invulnerable)
        .field("guarding", &CharacterStatus::guarding)
        .field("dodging", &CharacterStatus::dodging)
        .method("onDamage", &CharacterStatus::onDamageByName)
        .method("gainEXP", &CharacterStatus::gainEXP)
        .method("fallDamage", &CharacterStatus::fallDamage)
        .method("death", &CharacterStatus::death)
        .rule(checkStatus);
}

namespace {

// The death report of one engine: a per-engine record.
struct DeathReportHook {
    CharacterStatus::DeathReport report;
};

}  // namespace

void CharacterStatus::setDeathReport(Engine& engine, DeathReport report) {
    // Installing again replaces the earlier report, and an empty function turns reporting off,
    // because death() tests it before calling.
    engine.record<DeathReportHook>().report = std::move(report);
}

std::string CharacterStatus::onDamage(int amount, int element) {
    if (dead) return "";
    if (dodging) return "Evaded";
    if (invulnerable) return "Invulnerable";
    if (guarding) return "Guard";

    const int defence = element == 0 ? totalDef() : totalMdef();
    const bool listed = element >= 0 && static_cast<std::size_t>(element) < elementEffective.size();
    const std::int64_t percent = listed ? elementEffective[static_cast<std::size_t>(element)] : 100;
    // The difference is clamped to int before it is multiplied: two int-sized factors always fit
    // in 64 bits, while an unclamped difference times a large percentage might not. The division
    // drops the fraction: 30 against a defence of 5 at 150 percent gives 25 * 150 / 100 = 37.
    const std::int64_t scaled =
        std::int64_t{clampToInt(std::int64_t{amount} - defence)} * percent / 100;
    // A defence above the amount ends here too: 3 against 5 at 100 percent gives -2, which becomes
    // 1.
    const int dealt = clampToInt(std::max<std::int64_t>(scaled, 1));

    health = clampToInt(std::max<std::int64_t>(std::int64_t{health} - dealt, 0));
    if (health == 0) die();
    // This is the full hit, not the health lost: a hit of 37 on a character with 10 health returns
    // "37".
    return std::to_string(dealt);
}

void CharacterStatus::gainEXP(int amount) {
    if (amount < 0) {
        engine().log().warning("CharacterStatus on '" + name() + "': gainEXP(" +
                               std::to_string(amount) + ") refused, experience only grows");
        return;
    }
    grow(exp, amount);
    // A threshold of 0 or less (a content fault) counts as 1. Each level up raises the
    // threshold by a quarter, so even the largest amount ends within a hundred rounds.
    while (exp >= std::max(maxExp, 1)) {
        // The old threshold is paid before levelUp() raises it. From 0 of 100, a gain of 250
        // leaves 150 against 125, then 25 against 156, so two levels are gained.
        exp -= std::max(maxExp, 1);
        levelUp();
    }
}

void CharacterStatus::levelUp() {
    const LevelGrowth& g = kLevelGrowth;
    grow(level, 1);
    const std::int64_t threshold = std::max(maxExp, 1);
    // The minimum step of 1 matters for small thresholds: a quarter of 3 rounds down to 0, so the
    // next one is 4.
    maxExp = clampToInt(threshold + std::max<std::int64_t>(threshold * g.maxExpPercent / 100, 1));
    grow(maxHealth, g.maxHealth);
    grow(maxMana, g.maxMana);
    grow(atk, g.atk);
    grow(def, g.def);
    grow(matk, g.matk);
    grow(mdef, g.mdef);
    // Health rises by the growth and is not refilled: 40 of 100 becomes 50 of 110. A dead
    // character still gains the maximums, but its health stays where it was, so a level gained
    // after death does not give it health.
    if (!dead) {
        grow(health, g.maxHealth);
        grow(mana, g.maxMana);
    }
}

void CharacterStatus::fallDamage(int amount) {
    // Defence, element percentages and the dodging, invulnerable and guarding flags play no part
    // here; only death or an amount of 0 or less prevents the loss.
    if (dead || amount <= 0) return;
    health = clampToInt(std::int64_t{health} - amount);
    if (health <= 0) {
        health = 0;
        die();
    }
}

void CharacterStatus::die() {
    // The flag is set before death() runs, so a message receiver or the report that damages this
    // character again gets an early return instead of starting a second death.
    dead = true;
    setEnabled(false);
    death();
}

void CharacterStatus::death() {
    // Repeated from die() for direct calls, which skip it; those leave health and the enabled
    // state as they were.
    dead = true;
    GameObject& self = gameObject();
    Engine& e = engine();
    if (!deathMessage.empty())
        e.sendMessage(self, deathMessage, {}, SendOptions::DontRequireReceiver);
    if (const auto* hook = e.findRecord<DeathReportHook>(); hook && hook->report) {
        // A fault in the game's report must not keep the character standing.
        try {
            hook->report(*this);
        } catch (const std::exception& fault) {
            e.reportError(this, "death report", fault.what());
        }
    }
    e.destroy(self);
    if (GameObject* body = deathBody.get()) {
        const Transform& t = self.transform();
        GameObject& copy = e.instantiate(*body, t.position(), t.rotation());
        // The instantiate call is given only position and rotation, so the scale is copied
        // separately.
        copy.transform().setLocalScale(t.localScale());
    } else {
        e.log().info("This Object didn't assign the Death Body");
    }
}

}  // namespace engine
