// The enemy AI on a real navigation mesh (ai_test_field.h): what it notices, how it chases
// and stops, when its blows and shots land, when it gives up, and that a dead one stands.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ai_test_field.h"
#include "platform/anim/animation.h"

namespace {

using namespace aitest;

// ---- noticing ----

struct NoticeCase {
    const char* name;
    const char* tag;
    float distance;   // from the enemy, which notices within 12 m
    // State 1 leaves the component out altogether; 2 and 3 add it but make it unfit in different
    // ways.
    int statusState;  // 0 standing, 1 none, 2 dead, 3 switched off
    bool noticed;
};

void PrintTo(const NoticeCase& c, std::ostream* os) {
    *os << c.name;
}

class EnemyNotices : public ::testing::TestWithParam<NoticeCase> {};

TEST_P(EnemyNotices, OnlyAStandingOpponentWithinItsRange) {
    const NoticeCase& c = GetParam();
    Field f;
    EnemyAI& orc = f.enemy({0, 0, 0});
    GameObject& other = f.w.make("Other");
    other.setTag(c.tag);
    other.transform().setPosition({c.distance, 0, 0});
    if (c.statusState != 1) {
        auto& s = other.addComponent<CharacterStatus>();
        // The two flags are set independently: 0 gives a living, enabled status, 2 a dead but
        // enabled one, and 3 a living but disabled one.
        s.dead = c.statusState == 2;
        s.setEnabled(c.statusState != 3);
    }
    f.w.advance(1.0);
    // The target is compared by address, so noticing some other object would fail as well.
    EXPECT_EQ(orc.currentTarget(), c.noticed ? &other.transform() : nullptr);
    if (c.noticed) {
        EXPECT_EQ(orc.state(), AiState::Chasing);
        EXPECT_GT(positionOf(orc).x, 0.5f);  // on its way
    } else {
        EXPECT_EQ(orc.state(), AiState::Idle);
        // An enemy that notices nobody must not drift either; one centimetre allows for settling
        // on the mesh.
        EXPECT_LT(flat(positionOf(orc), {0, 0, 0}), 0.01f);
    }
}

// 11.5 and 12.5 bracket the 12 m range. The refused cases at 5 m are well inside it, so only the
// tag or the status can be the reason.
INSTANTIATE_TEST_SUITE_P(
    Ai, EnemyNotices,
    ::testing::Values(NoticeCase{"player_in_range", "Player", 11.5f, 0, true},
                      NoticeCase{"ally_in_range", "Ally", 8, 0, true},
                      NoticeCase{"player_beyond_range", "Player", 12.5f, 0, false},
                      NoticeCase{"another_enemy", "Enemy", 5, 0, false},
                      NoticeCase{"untagged", "Untagged", 5, 0, false},
                      NoticeCase{"player_without_status", "Player", 5, 1, false},
                      NoticeCase{"dead_player", "Player", 5, 2, false},
                      NoticeCase{"player_status_off", "Player", 5, 3, false}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(Ai, AnEnemyTakesTheNearestOpponentAndNoticesOneThatArrivesLater) {
    Field f;
    EnemyAI& orc = f.enemy({0, 0, 0});
    // The farther opponent is created first and the nearer second, so taking simply the first one
    // made would fail the test.
    CharacterStatus& far = f.character("Player", {0, 0, 10});
    CharacterStatus& near = f.character("Ally", {-7, 0, 0});
    f.w.advance(0.5);
    EXPECT_EQ(orc.currentTarget(), &near.transform());
    (void)far;

    // A player spawned after the enemy started is found too.
    EnemyAI& lurker = f.enemy({20, 0, 20}, melee(), "Lurker");
    // The two earlier characters are more than 20 m from the lurker, and the first enemy is on its
    // own side, so it has nothing to notice yet.
    f.w.advance(1.0);
    EXPECT_EQ(lurker.currentTarget(), nullptr);
    CharacterStatus& newcomer = f.character("Player", {26, 0, 20}, "Newcomer");
    f.w.advance(0.6);
    EXPECT_EQ(lurker.currentTarget(), &newcomer.transform());
}

// ---- chasing ----

TEST(Ai, AnEnemyChasesAtItsModesSpeedStopsAtItsApproachDistanceAndFollowsAgain) {
    Field f;
    // The argument is the distance at which the enemy stops and attacks; the checks below measure
    // the gap against the same 2.5.
    AiModeSet mode = melee(2.5f);
    mode.speed = 5.5f;  // faster than the agent's own 3.5
    EnemyAI& orc = f.enemy({0, 0, 0}, mode);
    CharacterStatus& player = f.character("Player", {10, 0, 0});
    player.maxHealth = player.health = 100000;  // outlives the test
    float fastest = 0;
    ASSERT_TRUE(f.until(6.0, [&] {
        // The peak is collected while polling, because by the time the state is Attacking the
        // agent may already have slowed down.
        fastest = std::max(fastest, glm::length(orc.getComponent<NavMeshAgent>()->velocity()));
        return orc.state() == AiState::Attacking;
    }));
    EXPECT_NEAR(fastest, 5.5f, 0.3f);
    f.w.advance(1.0);  // standing and hitting
    EXPECT_NEAR(flat(positionOf(orc), positionOf(player)), 2.5f, 0.2f);
    EXPECT_LT(player.health, player.maxHealth);
    // It faces the player.
    EXPECT_GT(glm::dot(orc.transform().forward(), glm::vec3(1, 0, 0)), 0.99f);

    // The player steps away (still within the enemy's reach of 1.5 x 12 m): after it again.
    player.transform().setPosition({-6, 0, 8});
    // The enemy stands near (7.5, 0, 0), so the gap is now about 15.7 m: beyond the 12 m at which
    // it notices, yet under the 18 m at which it lets go. Waiting for Chasing first keeps the old
    // Attacking state from satisfying the next wait.
    ASSERT_TRUE(f.until(2.0, [&] { return orc.state() == AiState::Chasing; }));
    ASSERT_TRUE(f.until(8.0, [&] { return orc.state() == AiState::Attacking; }));
    f.w.advance(0.5);
    EXPECT_NEAR(flat(positionOf(orc), positionOf(player)), 2.5f, 0.2f);
}

// ---- attacking ----

struct AttackCase {
    const char* name;
    // One clip stands for one blow, so this is also the length of the combo.
    int clips;
    // Seconds: cast runs before each hit, combo from a hit to the next cast within the combo,
    // delay from the last hit to the next attack.
    float cast, combo, delay;
    std::vector<double> gaps;  // seconds between the start of the attack and each hit after
};

void PrintTo(const AttackCase& c, std::ostream* os) {
    *os << c.name;
}

class EnemyAttacks : public ::testing::TestWithParam<AttackCase> {};

TEST_P(EnemyAttacks, BlowsLandAfterTheCastThenWaitTheDelays) {
    const AttackCase& c = GetParam();
    Field f;
    AiModeSet mode = melee();
    mode.attackCast = c.cast;
    mode.comboDelay = c.combo;
    mode.attackDelay = c.delay;
    mode.attackAnimation.clear();
    // Numbered names let the test tell from the playing clip which blow of the combo has landed.
    for (int i = 0; i < c.clips; ++i)
        mode.attackAnimation.push_back({"slash" + std::to_string(i), 1.f, false});
    EnemyAI& orc = f.enemy({0, 0, 0}, mode);
    orc.getComponent<CharacterStatus>()->atk = 12;  // total attack 17: 12 through a defence of 5
    auto& anim = orc.gameObject().addComponent<engine::Animation>();
    // The component needs the same clips as the mode, since the check below asks it for them by
    // name.
    anim.clips = mode.attackAnimation;
    // Already inside the enemy's approach distance of about 2 m, so no walk comes between noticing
    // and attacking.
    CharacterStatus& player = f.character("Player", {1.5f, 0, 0});

    ASSERT_TRUE(f.until(1.0, [&] { return orc.state() == AiState::Attacking; }));
    // Time zero is the moment the state is first seen, not the exact start of the attack, which is
    // one reason the hit times get a tolerance of 25 ms.
    const double began = f.now();
    std::vector<double> hits;
    std::vector<std::string> playing;
    int health = player.health;
    // The result is ignored on purpose: if the five seconds run out, the count check that follows
    // reports how many hits there were.
    f.until(5.0, [&] {
        if (player.health != health) {
            EXPECT_EQ(health - player.health, 12) << "hit " << hits.size();
            health = player.health;
            hits.push_back(f.now() - began);
            // Every clip playing at the moment of the hit is recorded, so two at once would add an
            // extra entry and fail the comparison.
            for (int i = 0; i < c.clips; ++i)
                if (anim.isPlaying("slash" + std::to_string(i)))
                    playing.push_back("slash" + std::to_string(i));
        }
        return hits.size() == c.gaps.size();
    });
    ASSERT_EQ(hits.size(), c.gaps.size());
    std::vector<std::string> expectedClips;
    for (std::size_t i = 0; i < hits.size(); ++i) {
        EXPECT_NEAR(hits[i], c.gaps[i], 1.5 / 60) << "hit " << i;
        // The clip index wraps at the end of the combo: with three clips, five hits expect slash0,
        // slash1, slash2, slash0, slash1.
        expectedClips.push_back("slash" + std::to_string(static_cast<int>(i) % c.clips));
    }
    EXPECT_EQ(playing, expectedClips);
    EXPECT_TRUE(f.shots().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Ai, EnemyAttacks,
    ::testing::Values(
        // Defaults: cast 0.3, then 0.5 before the next attack.
        AttackCase{"one_clip", 1, 0.3f, 0.3f, 0.5f, {0.3, 1.1, 1.9}},
        // A combo of three: cast, comboDelay, cast, comboDelay, cast, then attackDelay.
        AttackCase{"combo_of_three", 3, 0.2f, 0.1f, 0.6f, {0.2, 0.5, 0.8, 1.6, 1.9}}),
    [](const auto& param) { return std::string(param.param.name); });

struct ShotCase {
    const char* name;
    // When false, the mode has no attack point and the shot is expected from a spot worked out
    // from the enemy's own position and heading.
    bool attackPoint;
    bool fromTemplate;  // the enemy is a copy of a template, as a respawner makes it
};

void PrintTo(const ShotCase& c, std::ostream* os) {
    *os << c.name;
}

class EnemyShoots : public ::testing::TestWithParam<ShotCase> {};

TEST_P(EnemyShoots, AProjectileOfItsSideLeavesItsAttackPointTowardTheTarget) {
    const ShotCase& c = GetParam();
    Field f;
    AiModeSet mode = melee(6);
    mode.bulletPrefab = *f.bolt;
    // The template stands 30 m to the side, so that a shot or target belonging to it could not be
    // mistaken for the copy's.
    EnemyAI* orc = &f.enemy({c.fromTemplate ? 30.f : 0.f, 0, 30}, mode, "Archer");
    if (c.attackPoint) {
        // As a child of the enemy, the muzzle turns with it and is duplicated along with it.
        GameObject& muzzle = f.w.make("Muzzle", &orc->gameObject());
        muzzle.transform().setLocalPosition({0.4f, 1.5f, 0.8f});
        orc->modes[0].attackPoint = muzzle.transform();
    }
    if (c.fromTemplate) {
        // The template is switched off so that only the copy fights; the copy is then switched on
        // explicitly.
        orc->gameObject().setActive(false);
        GameObject& copy = f.w.engine().instantiate(orc->gameObject(), {0, 0, 30}, {});
        copy.setActive(true);
        // From here on the checks concern the copy. Its attack point must refer to its own Muzzle,
        // not to the template's, which the position check below would reveal.
        orc = copy.getComponent<EnemyAI>();
    }
    // At 5 m the player is inside the 6 m approach distance, so the enemy only has to turn, not
    // walk.
    CharacterStatus& player = f.character("Player", {5, 0, 30});  // to the side (+x)
    const int health = player.health;

    ASSERT_TRUE(f.until(1.0, [&] { return orc->state() == AiState::Attacking; }));
    const double began = f.now();
    ASSERT_TRUE(f.until(1.0, [&] { return !f.shots().empty(); }));
    // The shot leaves when the cast of 0.3 s ends, just as a blow lands.
    EXPECT_NEAR(f.now() - began, 0.3, 1.5 / 60);

    GameObject& shot = *f.shots().front();
    auto* bullet = shot.getComponent<engine::BulletStatus>();
    ASSERT_NE(bullet, nullptr);
    EXPECT_EQ(bullet->shooter.get(), &orc->gameObject());
    EXPECT_EQ(bullet->shooterTag, "Enemy");
    EXPECT_EQ(bullet->totalDamage, 15);
    const engine::Transform& self = orc->transform();
    // Without an attack point the shot starts one metre ahead and 1.2 m up: for an enemy at (0, 0,
    // 30) turned to +x, about (1, 1.2, 30).
    const glm::vec3 from = c.attackPoint ? self.find("Muzzle")->position()
                                         : self.position() + self.forward() + glm::vec3(0, 1.2f, 0);
    EXPECT_LT(glm::distance(shot.transform().position(), from), 0.01f);
    // The aim point is the player raised to the muzzle's height, so on flat ground the shot flies
    // level. With a muzzle 1.5 m up it is (5, 1.5, 30). A dot product of 0.999 allows an error of
    // about 2.5 degrees.
    const glm::vec3 toTarget =
        glm::normalize(positionOf(player) + glm::vec3(0, from.y - self.position().y, 0) - from);
    EXPECT_GT(glm::dot(shot.transform().forward(), toTarget), 0.999f);
    EXPECT_EQ(player.health, health);  // a shooter does not hit by hand

    // The next shot after the attack delay and the cast.
    ASSERT_TRUE(f.until(1.5, [&] { return f.shots().size() == 2; }));
    EXPECT_NEAR(f.now() - began, 0.3 + 0.5 + 0.3, 1.5 / 60);
}

INSTANTIATE_TEST_SUITE_P(Ai, EnemyShoots,
                         ::testing::Values(ShotCase{"in_front_at_chest_height", false, false},
                                           ShotCase{"from_its_attack_point", true, false},
                                           ShotCase{"copy_fires_from_its_own_point", true, true}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(Ai, AnEnemyWithSeveralModesDrawsOneForEachAttackFromTheSeededSource) {
    // Each call builds a fresh field from the seed and returns the attacks in order, 'm' for a
    // blow and 's' for a shot.
    auto run = [](std::uint64_t seed) {
        Field f(seed);
        AiModeSet shooter = melee(2);
        // The two modes differ only in the prefab, so a drop in health or a new projectile shows
        // which one was drawn.
        shooter.bulletPrefab = *f.bolt;
        EnemyAI& orc = f.enemy({0, 0, 0}, melee(2));
        orc.modes.push_back(shooter);
        // The shorter delay makes an attack take about 0.3 + 0.1 = 0.4 s, so sixteen need some 6.4
        // s of the 12 allowed.
        orc.modes[0].attackDelay = orc.modes[1].attackDelay = 0.1f;
        CharacterStatus& player = f.character("Player", {1.5f, 0, 0});
        player.maxHealth = player.health = 100000;
        std::string kinds;
        int health = player.health;
        std::size_t shots = 0;
        f.until(12.0, [&] {
            // The comma keeps the append and the new reference value under the same if; without
            // the update one blow would be counted at every poll.
            if (player.health != health) kinds += 'm', health = player.health;
            if (f.shots().size() != shots) kinds += 's', shots = f.shots().size();
            return kinds.size() >= 16;
        });
        return kinds;
    };
    const std::string kinds = run(1);
    ASSERT_EQ(kinds.size(), 16u);
    // Both kinds must turn up, otherwise a fixed choice of one mode would pass the repeat check
    // below.
    EXPECT_NE(kinds.find('m'), std::string::npos) << kinds;
    EXPECT_NE(kinds.find('s'), std::string::npos) << kinds;
    EXPECT_EQ(run(1), kinds);  // the same run draws the same modes
}

// ---- giving up ----

struct GiveUpCase {
    const char* name;
    // Done to the target once the fight is on. The field is passed too because removing the object
    // needs the engine.
    std::function<void(Field&, CharacterStatus& player)> act;
    bool givesUp;
};

void PrintTo(const GiveUpCase& c, std::ostream* os) {
    *os << c.name;
}

class EnemyGivesUp : public ::testing::TestWithParam<GiveUpCase> {};

TEST_P(EnemyGivesUp, WhenTheTargetGoesFarDiesOrIsGoneAndWalksBackToItsPost) {
    const GiveUpCase& c = GetParam();
    Field f;
    // The post lies 10 m from the player, so the enemy has a real way to walk back after fighting
    // near x = -2.
    EnemyAI& orc = f.enemy({-10, 0, 0});
    CharacterStatus& player = f.character("Player", {0, 0, 0});
    // The target must not die from the blows, so that only the case's own action can end the
    // fight.
    player.maxHealth = player.health = 100000;
    ASSERT_TRUE(f.until(6.0, [&] { return orc.state() == AiState::Attacking; }));
    c.act(f, player);
    if (!c.givesUp) {
        f.w.advance(1.0);
        EXPECT_EQ(orc.currentTarget(), &player.transform());
        EXPECT_EQ(orc.state(), AiState::Chasing);
        return;
    }
    // After target_removed the player reference is no longer valid, so this branch looks at the
    // enemy alone.
    ASSERT_TRUE(f.until(0.5, [&] { return orc.currentTarget() == nullptr; }));
    EXPECT_EQ(orc.state(), AiState::Returning);
    ASSERT_TRUE(f.until(6.0, [&] { return orc.state() == AiState::Idle; }));
    EXPECT_LT(flat(positionOf(orc), orc.post()), 0.3f);
    EXPECT_FLOAT_EQ(orc.getComponent<NavMeshAgent>()->speed, 3.5f);  // its own again
}

// With the enemy near x = -2, a player at 17 is 19 m away, past the limit, while one at 13 is 15 m
// away and still pursued.
INSTANTIATE_TEST_SUITE_P(
    Ai, EnemyGivesUp,
    ::testing::Values(
        // The enemy stands about 2 m short of the player at (0, 0, 0); 1.5 x 12 m is 18 m.
        GiveUpCase{"target_runs_off",
                   [](Field&, CharacterStatus& p) {
                       p.transform().setPosition({17, 0, 0});
                   },
                   true},
        GiveUpCase{"target_steps_back_within_reach",
                   [](Field&, CharacterStatus& p) {
                       p.transform().setPosition({13, 0, 0});
                   },
                   false},
        GiveUpCase{"target_dies", [](Field&, CharacterStatus& p) { p.dead = true; }, true},
        GiveUpCase{"target_status_off", [](Field&, CharacterStatus& p) { p.setEnabled(false); },
                   true},
        GiveUpCase{"target_removed",
                   [](Field& f, CharacterStatus& p) { f.w.engine().destroy(p.gameObject()); },
                   true}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(Ai, AnEnemyThatKillsItsTargetGoesBackToItsPost) {
    Field f;
    EnemyAI& orc = f.enemy({-4, 0, 0});
    CharacterStatus& player = f.character("Player", {0, 0, 0});
    // The first blow leaves 5 and the second kills, so the end comes from the enemy's own attack.
    player.health = 15;  // two blows of 10
    // A Ref turns false once its object is destroyed; the plain reference must not be used after
    // that.
    const engine::Ref<CharacterStatus> alive = player;
    ASSERT_TRUE(f.until(6.0, [&] { return orc.state() == AiState::Returning; }));
    EXPECT_FALSE(alive);  // dead, and gone with its death routine
    ASSERT_TRUE(f.until(6.0, [&] { return orc.state() == AiState::Idle; }));
    EXPECT_LT(flat(positionOf(orc), {-4, 0, 0}), 0.3f);
}

// ---- a dead enemy ----

struct DeadCase {
    const char* name;
    bool whileChasing;  // dies on the way, or is dead from the start
    // Receives the enemy's own status, not the player's; marking it dead and switching it off must
    // have the same effect.
    std::function<void(CharacterStatus&)> kill;
};

void PrintTo(const DeadCase& c, std::ostream* os) {
    *os << c.name;
}

class DeadEnemy : public ::testing::TestWithParam<DeadCase> {};

TEST_P(DeadEnemy, StandsAndHurtsNobody) {
    const DeadCase& c = GetParam();
    Field f;
    EnemyAI& orc = f.enemy({0, 0, 0});
    CharacterStatus& status = *orc.getComponent<CharacterStatus>();
    CharacterStatus& player = f.character("Player", {6, 0, 0});
    const int health = player.health;
    if (c.whileChasing) {
        // Only an enemy already on the move tests the stopping; the other cases are dead before
        // the first step.
        ASSERT_TRUE(f.until(2.0, [&] { return positionOf(orc).x > 1.f; }));
    }
    c.kill(status);
    f.w.advance(1.0);  // it slows to a stop
    const glm::vec3 stoppedAt = positionOf(orc);
    f.w.advance(3.0);
    EXPECT_LT(flat(positionOf(orc), stoppedAt), 0.01f);
    // A living enemy would walk on to about x = 4, 2 m short of the player, so stopping below that
    // shows the chase was broken off.
    EXPECT_LT(positionOf(orc).x, 4.f);
    EXPECT_EQ(orc.currentTarget(), nullptr);
    EXPECT_EQ(player.health, health);
}

INSTANTIATE_TEST_SUITE_P(
    Ai, DeadEnemy,
    ::testing::Values(
        DeadCase{"marked_dead", false, [](CharacterStatus& s) { s.dead = true; }},
        DeadCase{"status_switched_off", false, [](CharacterStatus& s) { s.setEnabled(false); }},
        DeadCase{"dies_while_chasing", true, [](CharacterStatus& s) { s.dead = true; }}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(Ai, AnEnemyWithoutAStatusSaysSoAndDoesNothing) {
    Field f;
    // Assembled by hand because the field's helper supplies a CharacterStatus, the very part that
    // must be absent here.
    GameObject& o = f.w.make("Statue");
    o.setTag("Enemy");
    o.addComponent<NavMeshAgent>();
    EnemyAI& ai = o.addComponent<EnemyAI>();
    // An opponent in plain range, so that standing still cannot be put down to having nobody to
    // chase.
    f.character("Player", {3, 0, 0});
    f.w.advance(1.0);
    EXPECT_TRUE(
        f.w.logged("EnemyAI on 'Statue' needs a NavMeshAgent and a CharacterStatus "
                   "beside it; it does nothing"));
    EXPECT_EQ(ai.currentTarget(), nullptr);
    EXPECT_LT(flat(positionOf(ai), {0, 0, 0}), 0.01f);
}

}  // namespace
