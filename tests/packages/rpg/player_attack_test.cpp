// The player's shooting: what a shot carries (side, shooter, damage), where it starts and
// which way it faces, and how often the fire button shoots.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "combat_scene.h"
#include "platform/packages/rpg/player_attack.h"

namespace {

using engine::BulletStatus;
using engine::PlayerAttack;
using rpgtest::Arena;

constexpr float kEps = 1e-4f;

struct Shooter {
    Arena a;
    engine::GameObject& player = a.w.make("Hero");
    PlayerAttack& attack = player.addComponent<PlayerAttack>();

    Shooter() {
        player.setTag("Player");
        attack.bulletPrefab = *a.bolt;
    }
    std::size_t shots() { return a.clonesOf("Bolt").size(); }
};

// A shot carries the player as its shooter, the player's tag as its side and the player's
// total attack as its damage; it starts at the attack point, or 1 m ahead and 1.2 m up, and
// faces the player's heading (a tilted player still shoots level).
TEST(PlayerAttack, ShotCarriesShooterSideDamageAndPose) {
    Shooter s;
    auto& status = s.player.addComponent<engine::CharacterStatus>();
    status.atk = 12;
    status.addAtk = 3;
    s.player.transform().setPosition({2, 0, 1});
    s.player.transform().setEulerAngles({10, 90, 0});  // facing +x, pitched a little

    engine::GameObject* shot = s.attack.fire();
    ASSERT_NE(shot, nullptr);
    const BulletStatus& bullet = *shot->getComponent<BulletStatus>();
    EXPECT_EQ(bullet.shooter.get(), &s.player);
    EXPECT_EQ(bullet.shooterTag, "Player");
    EXPECT_EQ(bullet.totalDamage, 15);
    const glm::vec3 at = shot->transform().position();
    EXPECT_NEAR(at.x, 3, kEps);
    EXPECT_NEAR(at.y, 1.2f, kEps);
    EXPECT_NEAR(at.z, 1, kEps);
    const glm::vec3 ahead = shot->transform().forward();
    EXPECT_NEAR(ahead.x, 1, kEps);
    EXPECT_NEAR(ahead.y, 0, kEps);

    // With an attack point, the shot starts there; a companion fires with its own tag.
    engine::GameObject& muzzle = s.a.w.make("Muzzle", &s.player);
    muzzle.transform().setPosition({2, 1.5f, 3});
    s.attack.attackPoint = muzzle.transform();
    s.player.setTag("Ally");
    shot = s.attack.fire();
    ASSERT_NE(shot, nullptr);
    EXPECT_NEAR(glm::distance(shot->transform().position(), glm::vec3(2, 1.5f, 3)), 0, kEps);
    EXPECT_EQ(shot->getComponent<BulletStatus>()->shooterTag, "Ally");
}

// Without a status the template's damage stays; without a template nothing is fired and the
// log says so once.
TEST(PlayerAttack, MissingStatusOrTemplate) {
    Shooter s;
    s.a.bolt->getComponent<BulletStatus>()->totalDamage = 7;
    engine::GameObject* shot = s.attack.fire();
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->getComponent<BulletStatus>()->totalDamage, 7);

    s.attack.bulletPrefab = nullptr;
    EXPECT_EQ(s.attack.fire(), nullptr);
    EXPECT_EQ(s.attack.fire(), nullptr);
    std::size_t lines = 0;
    for (const auto& l : s.a.w.log().lines())
        lines += l.text == "PlayerAttack on 'Hero' has no bulletPrefab to fire" ? 1 : 0;
    EXPECT_EQ(lines, 1u);
}

struct RateCase {
    const char* name;
    double holdSeconds;  // "left ctrl" held this long (0: one tap within a frame)
    float attackDelay;
    std::size_t expectedShots;
};

class FireRate : public testing::TestWithParam<RateCase> {};

// Holding the button shoots at once and then every attackDelay; a tap shoots once.
TEST_P(FireRate, ShotsWhileTheButtonIsDown) {
    const RateCase& c = GetParam();
    Shooter s;
    s.attack.attackDelay = c.attackDelay;
    if (c.holdSeconds > 0) {
        s.a.w.pressKey("left ctrl");
        s.a.w.advance(c.holdSeconds);
        s.a.w.releaseKey("left ctrl");
    } else {
        s.a.w.tapKey("left ctrl");
    }
    s.a.w.advance(1.0);  // released: nothing more
    EXPECT_EQ(s.shots(), c.expectedShots);
}

INSTANTIATE_TEST_SUITE_P(PlayerAttack, FireRate,
                         testing::Values(RateCase{"Tap", 0, 0.3f, 1},
                                         RateCase{"OneFrame", 1.0 / 60, 0.3f, 1},
                                         // 0, 0.3, 0.6, 0.9: held for 1 s (60 frames)
                                         RateCase{"HeldOneSecond", 1.0, 0.3f, 4},
                                         // the 18th frame after the first shot is the 0.3 s one
                                         RateCase{"HeldJustToTheSecondShot", 19.0 / 60, 0.3f, 2},
                                         RateCase{"HeldJustShortOfIt", 18.0 / 60, 0.3f, 1},
                                         RateCase{"NoDelayShootsEveryFrame", 0.5, 0.0f, 30}),
                         [](const testing::TestParamInfo<RateCase>& p) {
                             return std::string(p.param.name);
                         });

// A tap between two held shots does not shoot sooner; a dead player does not shoot; the
// on-screen button (a press from code) and a renamed button work like the key.
TEST(PlayerAttack, ButtonSourcesAndRefusals) {
    {
        Shooter s;
        s.a.w.tapKey("left ctrl");
        s.a.w.step(5);
        s.a.w.tapKey("left ctrl");  // within the delay
        s.a.w.step(5);
        EXPECT_EQ(s.shots(), 1u);
        s.a.w.step(10);
        s.a.w.tapKey("left ctrl");
        s.a.w.step();
        EXPECT_EQ(s.shots(), 2u);
    }
    {
        Shooter s;
        s.player.addComponent<engine::CharacterStatus>().dead = true;
        s.a.w.pressKey("left ctrl");
        s.a.w.advance(1.0);
        EXPECT_EQ(s.shots(), 0u);
    }
    {
        Shooter s;
        s.a.w.input().pressButton("Fire1");
        s.a.w.advance(0.5);
        s.a.w.input().releaseButton("Fire1");
        EXPECT_EQ(s.shots(), 2u);
    }
    {
        Shooter s;
        s.attack.fireButton = "Shoot";
        s.a.w.input().defineButton("Shoot", {"f"});
        s.a.w.tapKey("left ctrl");
        s.a.w.step();
        EXPECT_EQ(s.shots(), 0u);
        s.a.w.tapKey("f");
        s.a.w.step();
        EXPECT_EQ(s.shots(), 1u);
    }
}

// By name, as a button's scene call would: "Fire" shoots.
TEST(PlayerAttack, FireByName) {
    Shooter s;
    EXPECT_TRUE(s.a.e().sendMessage(s.player, "Fire"));
    EXPECT_EQ(s.shots(), 1u);
}

}  // namespace
