// The pet spawner: the statistic formula in its integer arithmetic (the worked levels, the
// ends, extrapolation, wrap-around, the maxLevel fallback), and summoning in a running level:
// where the pet appears, whom it follows, the summoner's pet reference, the old pet dying as
// a companion dies (which fails the level), and summoning objects without a proper summoner.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "combat/spawn_pet_c.h"
#include "game/game_types.h"
#include "mission/gameplay_world.h"
#include "platform/packages/rpg/bullet_status.h"
#include "platform/packages/rpg/character_status.h"
#include "platform/packages/rpg/companion_ai.h"
#include "platform/packages/rpg/player_attack.h"

namespace {

using engine::CharacterStatus;
using engine::GameObject;
using engine::Ref;
using outrider::SpawnPetC;
using outrider::StatusParam;

// The six statistics as the pet's status holds them after the call.
StatusParam written(const CharacterStatus& s) {
    EXPECT_EQ(s.health, s.maxHealth);
    EXPECT_EQ(s.mana, s.maxMana);
    return {s.atk, s.def, s.matk, s.mdef, s.maxHealth, s.maxMana};
}

TEST(PetStatistics, FollowTheLevelInIntegerSteps) {
    const StatusParam low{5, 3, 7, 2, 100, 50};
    const StatusParam high{100, 80, 90, 60, 2000, 900};
    struct Case {
        const char* what;
        int level;
        int maxLevel;
        StatusParam min, max, expected;
    };
    const Case cases[] = {
        {"level 1 is minStatus", 1, 100, low, high, low},
        {"maxLevel is maxStatus", 100, 100, low, high, high},
        // atk: 250 / 99 = 2 and 4900 / 99 = 49; the exact value would be 52.02.
        {"level 50", 50, 100, low, high, {51, 40, 47, 30, 1039, 470}},
        // atk: -100 / 99 = -1 (toward zero) and 11900 / 99 = 120.
        {"level 120 extrapolates", 120, 100, low, high, {119, 96, 107, 72, 2384, 1071}},
        {"a short scale", 7, 10, low, high, {67, 54, 62, 40, 1366, 616}},
        // 30000000 x 99 leaves 32 bits and wraps, as 32-bit multiplication does.
        {"products wrap",
         100,
         100,
         {5, 5, 5, 5, 100, 100},
         {5, 5, 5, 5, 30000000, 100},
         {5, 5, 5, 5, -13383508, 100}},
        {"maxLevel 1 falls back to minStatus", 50, 1, low, high, low},
        {"maxLevel 0 falls back to minStatus", 50, 0, low, high, low},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testworld::TestWorld w;
        GameObject& pet = w.make("Wolf");
        auto& status = pet.addComponent<CharacterStatus>();
        auto& spawner = w.make("Summon").addComponent<SpawnPetC>();
        spawner.minStatus = c.min;
        spawner.maxStatus = c.max;
        spawner.maxLevel = c.maxLevel;
        spawner.currentLv = c.level;
        spawner.CalculateStatLv(pet);
        EXPECT_EQ(written(status), c.expected);
        EXPECT_EQ(outrider::statusAtLevel(c.min, c.max, c.level, c.maxLevel), c.expected);
        EXPECT_EQ(w.logged("SpawnPetC on 'Summon': maxLevel " + std::to_string(c.maxLevel) +
                           " leaves no levels to scale over; the pet gets minStatus"),
                  c.maxLevel <= 1);
    }
}

TEST(PetStatistics, AFreshRecordHasTheDefaults) {
    EXPECT_EQ(StatusParam{}, (StatusParam{5, 5, 5, 5, 100, 100}));
    const SpawnPetC spawner;
    EXPECT_EQ(spawner.maxLevel, 100);
    EXPECT_EQ(spawner.currentLv, 1);
    EXPECT_FLOAT_EQ(spawner.additionY, 0.3f);
    EXPECT_FALSE(spawner.autoSetLvStatus);
}

// The gameplay scene with level 1 running, a summoner (the player, level 50, facing +x) and
// the templates a summoning needs: the pet "Wolf" and the old pet's death body "Bones".
class Summoning : public testing::Test {
protected:
    Summoning() {
        outrider::registerGameTypes();
        g.takeLevel(0);
        hero = g.player;
        hero->transform().setRotation(glm::angleAxis(glm::radians(90.f), glm::vec3(0, 1, 0)));
        attack = hero->addComponent<engine::PlayerAttack>();
        heroStatus = hero->addComponent<CharacterStatus>();
        heroStatus->level = 50;

        GameObject& wolf = w.make("Wolf");
        wolf.transform().setPosition({200, -50, 200});
        auto& wolfStatus = wolf.addComponent<CharacterStatus>();
        wolfStatus.atk = 33;
        wolfStatus.maxHealth = wolfStatus.health = 420;
        wolf.addComponent<engine::CompanionAI>();
        wolfTemplate = wolf;
        bones = w.make("Bones");
        bones->transform().setPosition({-200, -50, 200});
    }

    // A summoning object at (3, 0, 4) naming `shooter` as its caster.
    SpawnPetC& summon(GameObject* shooter, bool autoSetLvStatus = false) {
        GameObject& s = w.make("Summon");
        s.transform().setPosition({3, 0, 4});
        s.addComponent<engine::BulletStatus>().shooter = shooter;
        auto& spawner = s.addComponent<SpawnPetC>();
        spawner.petPrefab = wolfTemplate;
        spawner.autoSetLvStatus = autoSetLvStatus;
        spawner.maxStatus = {100, 100, 100, 100, 1000, 1000};
        summoning = s;
        return spawner;
    }
    std::vector<GameObject*> pets() {
        std::vector<GameObject*> out;
        for (GameObject* root : w.engine().sceneRoots())
            if (root->name() == "Wolf(Clone)" && !root->removalPending()) out.push_back(root);
        return out;
    }
    std::size_t named(const std::string& name) {
        std::size_t n = 0;
        for (GameObject* root : w.engine().sceneRoots()) n += root->name() == name;
        return n;
    }

    testworld::GameplayWorld g;
    testworld::TestWorld& w = g.w;
    Ref<GameObject> hero, wolfTemplate, bones, summoning;
    Ref<engine::PlayerAttack> attack;
    Ref<CharacterStatus> heroStatus;
};

TEST_F(Summoning, ThePetAppearsAboveTheSpawnerFollowingItsSummoner) {
    summon(hero.get());
    w.step();
    ASSERT_EQ(pets().size(), 1u);
    GameObject& pet = *pets()[0];
    EXPECT_NEAR(glm::distance(pet.transform().position(), glm::vec3(3, 0.3f, 4)), 0.f, 1e-5f);
    EXPECT_NEAR(glm::abs(glm::dot(pet.transform().rotation(), hero->transform().rotation())), 1.f,
                1e-5f);
    EXPECT_EQ(pet.getComponent<engine::CompanionAI>()->master.get(), &hero->transform());
    EXPECT_EQ(attack->currentPet.get(), &pet);
    // autoSetLvStatus off: the template's statistics.
    EXPECT_EQ(pet.getComponent<CharacterStatus>()->atk, 33);
    EXPECT_EQ(pet.getComponent<CharacterStatus>()->maxHealth, 420);
    EXPECT_FALSE(summoning);  // the summoning object went at the end of the frame
    EXPECT_FALSE(w.logged("failed"));
    EXPECT_EQ(w.errorCount(), 0u);
}

TEST_F(Summoning, ANewPetReplacesTheOldOneWhichDiesAsACompanionDies) {
    summon(hero.get());
    w.step(2);
    ASSERT_EQ(pets().size(), 1u);
    Ref<GameObject> old = pets()[0];
    old->transform().setPosition({7, 0, 1});
    old->getComponent<CharacterStatus>()->deathBody = bones;

    summon(hero.get(), true);
    w.step();
    // The old pet's death routine: removed, its body left where it stood, and the level
    // fails as for any friendly follower's death.
    EXPECT_FALSE(old);
    ASSERT_EQ(named("Bones(Clone)"), 1u);
    EXPECT_NEAR(
        glm::distance(w.engine().find("Bones(Clone)")->transform().position(), glm::vec3(7, 0, 1)),
        0.f, 1e-5f);
    EXPECT_EQ(w.log().count("failed"), 1u);
    // The new pet is the summoner's, with the statistics of the summoner's level 50.
    ASSERT_EQ(pets().size(), 1u);
    GameObject& pet = *pets()[0];
    EXPECT_EQ(attack->currentPet.get(), &pet);
    EXPECT_EQ(pet.getComponent<engine::CompanionAI>()->master.get(), &hero->transform());
    EXPECT_EQ(written(*pet.getComponent<CharacterStatus>()),
              (StatusParam{51, 51, 51, 51, 544, 544}));
}

TEST_F(Summoning, APetAlreadyDyingIsNotKilledAgain) {
    summon(hero.get());
    w.step(2);
    Ref<GameObject> old = pets()[0];
    old->getComponent<CharacterStatus>()->deathBody = bones;
    summon(hero.get());
    old->getComponent<CharacterStatus>()->onDamage(100000, 0);  // it dies this very frame
    w.step();
    EXPECT_FALSE(old);
    EXPECT_EQ(named("Bones(Clone)"), 1u);
    EXPECT_EQ(w.log().count("failed"), 1u);
    EXPECT_EQ(pets().size(), 1u);
}

TEST_F(Summoning, WithoutAProperSummonerNoPetComes) {
    struct Case {
        const char* what;
        void (*prepare)(GameObject& hero, GameObject& summoning);
    };
    const Case cases[] = {
        {"no shooter",
         [](GameObject&, GameObject& s) {
             s.getComponent<engine::BulletStatus>()->shooter = nullptr;
         }},
        {"no BulletStatus",
         [](GameObject&, GameObject& s) {
             s.engine().destroy(*s.getComponent<engine::BulletStatus>());
         }},
        {"no PlayerAttack",
         [](GameObject& h, GameObject&) {
             h.engine().destroy(*h.getComponent<engine::PlayerAttack>());
         }},
        {"no CharacterStatus",
         [](GameObject& h, GameObject&) {
             h.engine().destroy(*h.getComponent<CharacterStatus>());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testworld::GameplayWorld fresh;
        // Each case on the fixture's set-up, in a world of its own.
        GameObject& h = *fresh.player;
        h.addComponent<engine::PlayerAttack>();
        h.addComponent<CharacterStatus>();
        GameObject& wolf = fresh.w.make("Wolf");
        wolf.addComponent<CharacterStatus>();
        GameObject& s = fresh.w.make("Summon");
        s.addComponent<engine::BulletStatus>().shooter = h;
        c.prepare(h, s);
        s.addComponent<SpawnPetC>().petPrefab = wolf;
        Ref<GameObject> summoningObject = s;
        fresh.w.step(2);
        EXPECT_TRUE(fresh.w.logged(
            "SpawnPetC on 'Summon': its BulletStatus names no summoner with PlayerAttack and "
            "CharacterStatus; no pet is summoned"));
        EXPECT_EQ(fresh.w.engine().find("Wolf(Clone)"), nullptr);
        EXPECT_FALSE(summoningObject);
    }
}

}  // namespace
