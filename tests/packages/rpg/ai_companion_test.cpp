// The companion AI on a real navigation mesh (ai_test_field.h): following its master,
// fighting enemies near it and leaving a fight for its master; and the content rules of the
// AI components and their mode record.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "ai_test_field.h"
#include "platform/core/detached_scene.h"

namespace {

using namespace aitest;

// ---- the companion ----

TEST(Ai, ACompanionFollowsItsMasterFromWhenItIsSetAndKeepsWithinTheFollowDistance) {
    Field f;
    CharacterStatus& player = f.character("Player", {0, 0, 0});
    CompanionAI& pet = f.companion({10, 0, 0});
    f.w.advance(1.5);  // no master yet: it stands
    EXPECT_LT(flat(positionOf(pet), {10, 0, 0}), 0.01f);
    EXPECT_EQ(pet.state(), AiState::Idle);

    pet.setMaster(player.transform());
    // Waiting for Following first matters: the pet is still Idle when the master is set, so a wait
    // for Idle alone could pass before it took a step.
    ASSERT_TRUE(f.until(2.0, [&] { return pet.state() == AiState::Following; }));
    ASSERT_TRUE(f.until(6.0, [&] { return pet.state() == AiState::Idle; }));
    EXPECT_LE(flat(positionOf(pet), positionOf(player)), 3.f);

    // Close enough: it stays where it is while the master moves about near it.
    const glm::vec3 resting = positionOf(pet);
    // The pet came from +x, so this small step brings the master nearer to it: for a pet resting
    // at (3, 0, 0) the gap shrinks from 3 m to about 2.55 m, and no new walk is due.
    player.transform().setPosition({0.5f, 0, 0.5f});
    f.w.advance(1.0);
    EXPECT_LT(flat(positionOf(pet), resting), 0.01f);

    // The master goes: it comes after.
    player.transform().setPosition({-14, 0, 9});
    ASSERT_TRUE(f.until(2.0, [&] { return pet.state() == AiState::Following; }));
    ASSERT_TRUE(f.until(10.0, [&] { return pet.state() == AiState::Idle; }));
    EXPECT_LE(flat(positionOf(pet), positionOf(player)), 3.f);
}

struct CompanionFightCase {
    const char* name;
    // The enemy is placed at this z, and the master stands 2 m behind the pet, so 8 means 10 m
    // from the master.
    float enemyDistance;  // from the companion, which looks 10 m around itself
    bool ranged;
    // Picks which set of checks runs: the early return for a pet that stays out of it, or the
    // fight below.
    bool fights;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as the
// struct; failures then show the case name instead of raw bytes.
void PrintTo(const CompanionFightCase& c, std::ostream* os) {
    *os << c.name;
}

class CompanionFights : public ::testing::TestWithParam<CompanionFightCase> {};

TEST_P(CompanionFights, EnemiesNearItOnThePlayersSide) {
    const CompanionFightCase& c = GetParam();
    Field f;
    CharacterStatus& player = f.character("Player", {0, 0, -2});
    // The argument is how near the pet goes before it attacks: a shooter has to cover 3 m of the
    // 8, a melee fighter 6.
    AiModeSet mode = melee(c.ranged ? 5.f : 2.f);
    // The prefab alone turns the mode into a ranged one; without it the blow takes health
    // directly.
    if (c.ranged) mode.bulletPrefab = *f.bolt;
    CompanionAI& pet = f.companion({0, 0, 0}, mode);
    pet.setMaster(player.transform());
    CharacterStatus& foe = f.character("Enemy", {0, 0, c.enemyDistance});
    const int health = foe.health;
    f.w.advance(3.0);
    if (!c.fights) {
        EXPECT_EQ(pet.currentTarget(), nullptr);
        EXPECT_EQ(foe.health, health);
        EXPECT_TRUE(f.shots().empty());
        return;
    }
    EXPECT_EQ(pet.currentTarget(), &foe.transform());
    EXPECT_EQ(pet.state(), AiState::Attacking);
    if (c.ranged) {
        // An assertion that stops the test, because front() on an empty list would be undefined.
        ASSERT_FALSE(f.shots().empty());
        auto& bullet = *f.shots().front()->getComponent<engine::BulletStatus>();
        // The projectile carries its master's side as the tag, while the shooter reference still
        // names the pet itself.
        EXPECT_EQ(bullet.shooterTag, "Player");
        EXPECT_EQ(bullet.shooter.get(), &pet.gameObject());
        EXPECT_EQ(bullet.totalDamage, 15);
        // The damage travels with the projectile, so the foe's health must not drop from the
        // attack itself.
        EXPECT_EQ(foe.health, health);
    } else {
        EXPECT_LT(foe.health, health);
        // How many blows fit into the three seconds is left open: a loss of 10 or 20 passes, one
        // of 15 does not.
        EXPECT_EQ((health - foe.health) % 10, 0);
        EXPECT_EQ(player.health, player.maxHealth);  // its master is never hit
    }
}

// 8 and 11 lie on either side of the 10 m range. The lambda turns each name into the test's
// suffix, so names must be unique and valid in a test name.
INSTANTIATE_TEST_SUITE_P(Ai, CompanionFights,
                         ::testing::Values(CompanionFightCase{"melee_near", 8, false, true},
                                           CompanionFightCase{"ranged_near", 8, true, true},
                                           CompanionFightCase{"beyond_its_range", 11, false,
                                                              false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(Ai, ACompanionLeavesAFightToFollowAMasterWhoRunsOff) {
    Field f;
    CharacterStatus& player = f.character("Player", {0, 0, -2});
    CompanionAI& pet = f.companion({0, 0, 0});
    pet.setMaster(player.transform());
    CharacterStatus& foe = f.character("Enemy", {0, 0, 6});
    // The foe has to outlive the fight; if it died, the target would be cleared for that reason
    // and the test would prove nothing about the master.
    foe.maxHealth = foe.health = 100000;
    ASSERT_TRUE(f.until(4.0, [&] { return pet.state() == AiState::Attacking; }));
    player.transform().setPosition({0, 0, -20});  // 24 m off: more than 1.5 x 10 m
    // Dropping the target is checked apart from arriving, so a pet that walks back while still
    // holding its target fails here.
    ASSERT_TRUE(f.until(1.0, [&] { return pet.currentTarget() == nullptr; }));
    ASSERT_TRUE(f.until(12.0, [&] { return pet.state() == AiState::Idle; }));
    EXPECT_LE(flat(positionOf(pet), positionOf(player)), 3.f);
    EXPECT_EQ(pet.currentTarget(), nullptr);  // the foe is too far from the master now
}

TEST(Ai, AnEnemyAndACompanionFightEachOther) {
    Field f;
    // The player is 15 m from the enemy, outside its 12 m notice range, while the pet is 10 m
    // away. That leaves the pet as the one opponent the enemy can notice at the start.
    CharacterStatus& player = f.character("Player", {0, 0, -30});
    CompanionAI& pet = f.companion({0, 0, -25});
    pet.setMaster(player.transform());
    // The enemy starts exactly 10 m off, right on the pet's usual limit; the wider range keeps the
    // result from hanging on a rounding error.
    pet.detectRange = 40;
    EnemyAI& orc = f.enemy({0, 0, -15});
    // Both states are tested in one predicate, so the two must be attacking at the same moment,
    // not merely one after the other.
    ASSERT_TRUE(f.until(6.0, [&] {
        return pet.state() == AiState::Attacking && orc.state() == AiState::Attacking;
    }));
    EXPECT_EQ(orc.currentTarget(), &pet.transform());
    EXPECT_EQ(pet.currentTarget(), &orc.transform());
}

// ---- content ----

class Recorder final : public engine::RuleReport {
public:
    // Kept in the order reported, with severity and place in front, so a test can compare the
    // whole list at once.
    std::vector<std::string> lines;
    void problem(std::string_view where, std::string message) override {
        lines.push_back("problem " + std::string(where) + ": " + message);
    }
    void warning(std::string_view where, std::string message) override {
        lines.push_back("warning " + std::string(where) + ": " + message);
    }
};

// The rules are looked up by the static type T, so pass the concrete component: a reference to a
// base class would select the base's rules instead.
template <class T>
std::vector<std::string> rulesOf(const T& value) {
    Recorder r;
    for (const engine::RuleDesc& rule : engine::typeOf<T>().rules()) rule.check(&value, r);
    return r.lines;
}

TEST(Ai, ContentRulesNameWhatAnAiCharacterLacks) {
    TestWorld w;
    engine::DetachedScene scene(w.engine());
    GameObject& bare = scene.createObject("Bare");
    EnemyAI& lonely = bare.addComponent<EnemyAI>();
    lonely.modes.clear();
    // Comparing whole vectors also fixes the order and rules out extra reports. The first two
    // concern the component as a whole, so their place is empty and the text reads "problem :".
    EXPECT_EQ(rulesOf(lonely), (std::vector<std::string>{
                                   "problem : EnemyAI on 'Bare' has no NavMeshAgent to walk with",
                                   "problem : EnemyAI on 'Bare' has no CharacterStatus beside it",
                                   "problem modes: EnemyAI on 'Bare' has no attack mode"}));
    GameObject& pet = scene.createObject("Pet");
    pet.addComponent<NavMeshAgent>();
    pet.addComponent<CharacterStatus>();
    EXPECT_TRUE(rulesOf(pet.addComponent<CompanionAI>()).empty());

    AiModeSet mode;
    // The default mode reports nothing, so the two lines expected below come from the two edits
    // alone.
    EXPECT_TRUE(rulesOf(mode).empty());
    mode.attackCast = -1;
    mode.attackAnimation.clear();
    EXPECT_EQ(rulesOf(mode),
              (std::vector<std::string>{"problem attackCast: an AI mode's attackCast is negative",
                                        "warning attackAnimation: an AI mode without attack clips "
                                        "still hits once per attack"}));
}

}  // namespace
