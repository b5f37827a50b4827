// The projectile's damage record at work: the side rule, direct hits through real contacts
// (a projectile moved into a character), removal after a hit, pass-through, and the single
// explosion.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "combat_scene.h"

namespace {

using engine::BulletStatus;
using engine::CharacterStatus;
using rpgtest::Arena;

struct SideCase {
    const char* shooter;
    const char* target;
    bool hurts;
};

TEST(BulletStatus, SideRule) {
    const SideCase cases[] = {
        {"Player", "Enemy", true},     {"Player", "Ally", false},    {"Player", "Player", false},
        {"Player", "Untagged", false}, {"Enemy", "Player", true},    {"Enemy", "Ally", true},
        {"Enemy", "Enemy", false},     {"Enemy", "Untagged", false}, {"Ally", "Enemy", false},
        {"", "Enemy", false},          {"player", "Enemy", false},
    };
    for (const SideCase& c : cases)
        EXPECT_EQ(BulletStatus::opposes(c.shooter, c.target), c.hurts)
            << c.shooter << " vs " << c.target;
}

// One projectile flown into one character; what the character and the projectile end with.
struct HitCase {
    const char* name;
    const char* side;
    const char* targetTag;
    bool controller = false;  // the character moves by a controller, not a kinematic body
    bool penetrate = false;
    bool onChild = false;  // the collider sits on a child object, the status on its parent
    bool dead = false;
    bool statusOff = false;  // the projectile's BulletStatus is disabled
    // The character's only collider is a trigger (a sensor) and the projectile is solid: the
    // sensor hears the projectile, but it is not the character's body.
    bool sensor = false;
    int expectedHealth = 100;
    bool removed = false;
};

class Hits : public testing::TestWithParam<HitCase> {};

TEST_P(Hits, DamageAndRemoval) {
    const HitCase& c = GetParam();
    Arena a;
    CharacterStatus& target =
        a.character("Target", c.onChild ? "Untagged" : c.targetTag, {0, 0, 0}, c.controller);
    if (c.onChild) {
        target.gameObject().getComponent<engine::CapsuleCollider>()->setEnabled(false);
        engine::GameObject& part = a.w.make("Hitbox", &target.gameObject());
        part.setTag(c.targetTag);
        part.addComponent<engine::CapsuleCollider>();
    }
    target.dead = c.dead;
    BulletStatus& shot = a.shot({0, 0, -5}, c.side, 30);
    if (c.sensor) {
        target.gameObject().getComponent<engine::CapsuleCollider>()->isTrigger = true;
        shot.getComponent<engine::SphereCollider>()->isTrigger = false;
    }
    shot.penetrate = c.penetrate;
    shot.hitEffect = *a.spark;
    shot.setEnabled(!c.statusOff);
    const engine::Ref<engine::GameObject> projectile(shot.gameObject());
    a.physicsStep();
    ASSERT_EQ(target.health, 100);

    shot.transform().setPosition({0, 0.5f, 0});  // into the character
    a.physicsStep();
    EXPECT_EQ(target.health, c.expectedHealth);
    EXPECT_EQ(!projectile, c.removed);
    // The hit effect marks every hit, at the projectile's pose.
    const auto sparks = a.clonesOf("Spark");
    ASSERT_EQ(sparks.size(), c.expectedHealth < 100 ? 1u : 0u);
    if (!sparks.empty()) {
        EXPECT_EQ(sparks[0]->transform().position(), glm::vec3(0, 0.5f, 0));
    }
    EXPECT_EQ(a.w.errorCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    BulletStatus, Hits,
    testing::Values(
        HitCase{.name = "PlayerHitsEnemy",
                .side = "Player",
                .targetTag = "Enemy",
                .expectedHealth = 70,
                .removed = true},
        HitCase{.name = "PlayerSparesAlly", .side = "Player", .targetTag = "Ally"},
        HitCase{.name = "PlayerSparesPlayer", .side = "Player", .targetTag = "Player"},
        HitCase{.name = "PlayerSparesUntagged", .side = "Player", .targetTag = "Untagged"},
        HitCase{.name = "EnemyHitsPlayerController",
                .side = "Enemy",
                .targetTag = "Player",
                .controller = true,
                .expectedHealth = 70,
                .removed = true},
        HitCase{.name = "EnemyHitsAlly",
                .side = "Enemy",
                .targetTag = "Ally",
                .expectedHealth = 70,
                .removed = true},
        HitCase{.name = "EnemySparesEnemy", .side = "Enemy", .targetTag = "Enemy"},
        HitCase{.name = "PenetratingStays",
                .side = "Player",
                .targetTag = "Enemy",
                .penetrate = true,
                .expectedHealth = 70},
        HitCase{.name = "StatusOnParent",
                .side = "Player",
                .targetTag = "Enemy",
                .onChild = true,
                .expectedHealth = 70,
                .removed = true},
        HitCase{.name = "DeadIsFlownThrough", .side = "Player", .targetTag = "Enemy", .dead = true},
        HitCase{.name = "DisabledStatusHurtsNoOne",
                .side = "Player",
                .targetTag = "Enemy",
                .statusOff = true},
        HitCase{
            .name = "SensorIsNotABody", .side = "Player", .targetTag = "Enemy", .sensor = true}),
    [](const testing::TestParamInfo<HitCase>& p) { return std::string(p.param.name); });

// Two enemies met in the same step: a projectile that does not pass through hurts only the
// first one physics reports (the one that went into the world first); a penetrating one hurts
// both, each once, however often it meets them and through however many colliders.
TEST(BulletStatus, TwoTargetsInOneStep) {
    {
        Arena a;
        CharacterStatus& first = a.character("First", "Enemy", {0, 0, 0});
        CharacterStatus& second = a.character("Second", "Enemy", {0.6f, 0, 0});
        BulletStatus& shot = a.shot({0, 0, -5});
        a.physicsStep();
        shot.transform().setPosition({0.3f, 0.5f, 0});  // touches both capsules
        a.physicsStep();
        EXPECT_EQ(first.health, 90);
        EXPECT_EQ(second.health, 100);
        EXPECT_TRUE(a.clonesOf("Bolt").empty());
    }
    {
        Arena a;
        CharacterStatus& first = a.character("First", "Enemy", {0, 0, 0});
        CharacterStatus& second = a.character("Second", "Enemy", {0.6f, 0, 0});
        engine::GameObject& arm = a.w.make("Arm", &second.gameObject());
        arm.setTag("Enemy");
        arm.addComponent<engine::SphereCollider>().radius = 0.4f;
        BulletStatus& shot = a.shot({0, 0, -5});
        shot.penetrate = true;
        a.physicsStep();
        for (int pass = 0; pass < 3; ++pass) {  // through, out, and through again
            shot.transform().setPosition({0.3f, 0.5f, 0});
            a.physicsStep();
            shot.transform().setPosition({0.3f, 0.5f, -5});
            a.physicsStep();
        }
        EXPECT_EQ(first.health, 90);
        EXPECT_EQ(second.health, 90);
        EXPECT_TRUE(shot.hasHit());
        EXPECT_EQ(a.clonesOf("Bolt").size(), 1u);
    }
}

// The explosion: the effect at the projectile's pose, every opposing character within the
// radius hurt once (the radius itself counts), no one else, and never a second time.
TEST(BulletStatus, ExplosionHurtsOpposingCharactersInRangeOnce) {
    Arena a;
    CharacterStatus& near = a.character("Near", "Enemy", {3, 0, 0});
    CharacterStatus& edge = a.character("Edge", "Enemy", {12, 0, 16});  // exactly 20 away
    CharacterStatus& far = a.character("Far", "Enemy", {0, 0, 20.5f});
    CharacterStatus& ally = a.character("Friend", "Ally", {1, 0, 0});
    CharacterStatus& player = a.character("Hero", "Player", {0, 1, 0});
    CharacterStatus& dead = a.character("Corpse", "Enemy", {2, 0, 0});
    dead.dead = true;
    CharacterStatus& hidden = a.character("Hidden", "Enemy", {0, 0, 1});
    hidden.gameObject().setActive(false);
    a.physicsStep();

    BulletStatus& shot = a.shot({0, 0, 0}, "Player", 25);
    const glm::quat turned = glm::angleAxis(glm::radians(90.f), glm::vec3(0, 1, 0));
    shot.transform().setRotation(turned);
    shot.bombHitSetting.enable = true;
    shot.bombHitSetting.bombEffect = *a.spark;
    shot.explosionDamage();
    shot.explosionDamage();  // a second wall contact in the same frame

    EXPECT_FALSE(shot.bombHitSetting.enable);
    EXPECT_EQ(near.health, 75);
    EXPECT_EQ(edge.health, 75);
    EXPECT_EQ(far.health, 100);
    EXPECT_EQ(ally.health, 100);
    EXPECT_EQ(player.health, 100);
    EXPECT_EQ(dead.health, 100);
    EXPECT_EQ(hidden.health, 100);
    const auto effects = a.clonesOf("Spark");
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0]->transform().position(), glm::vec3(0, 0, 0));
    EXPECT_NEAR(glm::dot(effects[0]->transform().rotation(), turned), 1.f, 1e-5f);
    // Exploding does not remove the projectile: its mover does.
    a.w.step();
    EXPECT_EQ(a.clonesOf("Bolt").size(), 1u);
}

// An enemy's explosion reaches the player and allies; one killed by it dies once.
TEST(BulletStatus, EnemyExplosionAndDeath) {
    Arena a;
    CharacterStatus& player = a.character("Hero", "Player", {0, 0, 2}, true);
    CharacterStatus& ally = a.character("Friend", "Ally", {2, 0, 0});
    CharacterStatus& enemy = a.character("Brute", "Enemy", {1, 0, 0});
    ally.health = 20;
    BulletStatus& shot = a.shot({0, 0, 0}, "Enemy", 50);
    shot.explosionDamage();
    EXPECT_EQ(player.health, 50);
    EXPECT_TRUE(ally.dead);
    EXPECT_EQ(enemy.health, 100);
    a.w.step();
    EXPECT_EQ(a.e().find("Friend"), nullptr);
}

}  // namespace
