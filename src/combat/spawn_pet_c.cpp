#include "combat/spawn_pet_c.h"

#include <array>
#include <cstdint>
#include <glm/vec3.hpp>
#include <string>
#include <utility>

#include "game_common/content_rules.h"
#include "platform/core/engine.h"
#include "platform/packages/rpg/bullet_status.h"
#include "platform/packages/rpg/character_status.h"
#include "platform/packages/rpg/companion_ai.h"
#include "platform/packages/rpg/player_attack.h"

namespace outrider {

namespace {

// 32-bit two's complement arithmetic: a result that leaves the range wraps around instead of
// being undefined.
int wrapMul(int a, int b) {
    return static_cast<int>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}
int wrapSub(int a, int b) {
    return static_cast<int>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
int wrapAdd(int a, int b) {
    return static_cast<int>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

// One statistic: the level-1 share and the top-level share, each truncated on its own.
int statAt(int min, int max, int level, int maxLevel) {
    const int span = maxLevel - 1;  // at least 1 here
    const int low = wrapMul(wrapSub(maxLevel, level), min) / span;
    const int high = wrapMul(max, wrapSub(level, 1)) / span;
    return wrapAdd(low, high);
}

// The statistics by their field names, in the record's order.
std::array<std::pair<const char*, int>, 6> statFields(const StatusParam& p) {
    return {{{"atk", p.atk},
             {"def", p.def},
             {"matk", p.matk},
             {"mdef", p.mdef},
             {"maxHealth", p.maxHealth},
             {"maxMana", p.maxMana}}};
}

// Content rule: the spawner is the summoning object, so the BulletStatus that names the
// summoner must sit beside it; it needs a pet to copy; and the statistics need at least two
// levels to scale between.
void checkSpawnPet(const SpawnPetC& self, engine::RuleReport& report) {
    const std::string who = "SpawnPetC on '" + self.gameObject().name() + "'";
    rules::assigned(self.petPrefab, "petPrefab", report);
    if (!self.gameObject().getComponent<engine::BulletStatus>())
        report.problem("", who +
                               " has no BulletStatus beside it to name the summoner; no pet "
                               "can be summoned");
    if (self.maxLevel <= 1) {
        report.problem("maxLevel", "is " + std::to_string(self.maxLevel) +
                                       "; it must be above 1 for the statistics to follow the "
                                       "summoner's level (the pet would get minStatus)");
        return;
    }
    // Up to maxLevel each share multiplies a statistic by at most maxLevel - 1; past 32 bits
    // the statistic wraps around (a huge health comes out negative).
    const std::int64_t span = std::int64_t{self.maxLevel} - 1;
    for (const auto& [record, param] :
         {std::pair{"minStatus", &self.minStatus}, std::pair{"maxStatus", &self.maxStatus}}) {
        for (const auto& [field, value] : statFields(*param)) {
            const std::int64_t product = span * value;
            if (product > INT32_MAX || product < INT32_MIN)
                report.warning(std::string(record) + "/" + field,
                               std::to_string(value) + " is too large for maxLevel " +
                                   std::to_string(self.maxLevel) +
                                   ": the pet's statistic wraps around at the higher levels");
        }
    }
}

}  // namespace

StatusParam statusAtLevel(const StatusParam& min, const StatusParam& max, int level, int maxLevel) {
    if (maxLevel <= 1) return min;
    return {statAt(min.atk, max.atk, level, maxLevel),
            statAt(min.def, max.def, level, maxLevel),
            statAt(min.matk, max.matk, level, maxLevel),
            statAt(min.mdef, max.mdef, level, maxLevel),
            statAt(min.maxHealth, max.maxHealth, level, maxLevel),
            statAt(min.maxMana, max.maxMana, level, maxLevel)};
}

void StatusParam::describe(engine::TypeInfo<StatusParam>& t) {
    t.name("StatusParam")
        .field("atk", &StatusParam::atk)
        .field("def", &StatusParam::def)
        .field("matk", &StatusParam::matk)
        .field("mdef", &StatusParam::mdef)
        .field("maxHealth", &StatusParam::maxHealth)
        .field("maxMana", &StatusParam::maxMana);
}

void SpawnPetC::describe(engine::TypeInfo<SpawnPetC>& t) {
    t.name("SpawnPetC")
        .field("petPrefab", &SpawnPetC::petPrefab)
        .field("additionY", &SpawnPetC::additionY)
        .field("autoSetLvStatus", &SpawnPetC::autoSetLvStatus)
        .field("maxLevel", &SpawnPetC::maxLevel)
        .field("minStatus", &SpawnPetC::minStatus)
        .field("maxStatus", &SpawnPetC::maxStatus)
        .method("CalculateStatLv", &SpawnPetC::CalculateStatLv)
        .rule(checkSpawnPet);
}

void SpawnPetC::start() {
    engine::Engine& e = engine();
    // The summoning object goes whatever happens: it has done its one job.
    e.destroy(gameObject());

    auto* bullet = getComponent<engine::BulletStatus>();
    engine::GameObject* summoner = bullet ? bullet->shooter.get() : nullptr;
    auto* attack = summoner ? summoner->getComponent<engine::PlayerAttack>() : nullptr;
    auto* status = summoner ? summoner->getComponent<engine::CharacterStatus>() : nullptr;
    if (!attack || !status) {
        e.log().error("SpawnPetC on '" + name() +
                      "': its BulletStatus names no summoner with PlayerAttack and "
                      "CharacterStatus; no pet is summoned");
        return;
    }

    // The previous pet dies as pets die (its report, removal and death body). One already on
    // its way out is not killed twice.
    if (engine::GameObject* old = attack->currentPet.get(); old && !old->removalPending()) {
        if (auto* oldStatus = old->getComponent<engine::CharacterStatus>())
            oldStatus->death();
        else
            e.destroy(*old);
    }

    if (!petPrefab) {
        e.log().error("SpawnPetC on '" + name() + "' has no petPrefab; no pet is summoned");
        return;
    }
    const glm::vec3 at = transform().position() + glm::vec3(0.f, additionY, 0.f);
    engine::GameObject& pet = e.instantiate(*petPrefab, at, summoner->transform().rotation());
    if (auto* companion = pet.getComponent<engine::CompanionAI>())
        companion->setMaster(summoner->transform());
    attack->currentPet = pet;
    if (autoSetLvStatus) {
        currentLv = status->level;
        CalculateStatLv(pet);
    }
}

void SpawnPetC::CalculateStatLv(const engine::Ref<engine::GameObject>& pet) {
    engine::GameObject* target = pet.get();
    auto* status = target ? target->getComponent<engine::CharacterStatus>() : nullptr;
    if (!status) {
        engine().log().warning("SpawnPetC on '" + name() +
                               "': CalculateStatLv was given no pet with a CharacterStatus");
        return;
    }
    if (maxLevel <= 1)
        engine().log().warning("SpawnPetC on '" + name() + "': maxLevel " +
                               std::to_string(maxLevel) +
                               " leaves no levels to scale over; the pet gets minStatus");
    const StatusParam s = statusAtLevel(minStatus, maxStatus, currentLv, maxLevel);
    status->atk = s.atk;
    status->def = s.def;
    status->matk = s.matk;
    status->mdef = s.mdef;
    status->health = s.maxHealth;
    status->maxHealth = s.maxHealth;
    status->mana = s.maxMana;
    status->maxMana = s.maxMana;
}

}  // namespace outrider
