// What a fight shows: the red edge and the bite sound when the player loses health, the flash
// and the floating health bar of a hit enemy, the outline that picks enemies out by distance,
// and the crosshair where a stone would fly. Read from the draw list and the render state a
// frame leaves, with the real character statuses doing the damage.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "combat/combat_feedback.h"
#include "platform/audio/audio_source.h"
#include "platform/packages/rpg/character_status.h"
#include "platform/packages/rpg/player_attack.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "test_world.h"

namespace {

using engine::CharacterStatus;
using engine::GameObject;
using engine::GuiCommandKind;
using outrider::CombatFeedbackC;

constexpr const char* kBite = "audio/bite";

// A camera behind the player looking north (+z), the player at the origin facing north with
// a sling, one enemy `distance` metres ahead, and the feedback watching them.
class CombatFeedback : public testing::Test {
protected:
    void SetUp() override {
        GameObject& camera = w.make("Main Camera");
        camera.transform().setPosition({0.f, 2.f, -6.f});
        camera.addComponent<engine::Camera>();

        GameObject& p = w.make("Player");
        p.setTag("Player");
        player = &p.addComponent<CharacterStatus>();
        p.addComponent<engine::PlayerAttack>();

        GameObject& e = w.make("Wolf");
        e.setTag("Enemy");
        e.transform().setPosition({0.f, 0.f, 10.f});
        enemy = &e.addComponent<CharacterStatus>();
        enemy->health = enemy->maxHealth = 40;
        enemy->def = 0;
        GameObject& snout = w.make("Snout", &e);
        enemyBody = &e.addComponent<engine::MeshRenderer>();
        enemySnout = &snout.addComponent<engine::MeshRenderer>();

        GameObject& f = w.make("CombatFeedback");
        f.setActive(false);
        auto& source = f.addComponent<engine::AudioSource>();
        source.playOnAwake = false;
        feedback = &f.addComponent<CombatFeedbackC>();
        feedback->soundSource = &source;
        feedback->hurtSound = {kBite, 0.3f};
        f.setActive(true);
        w.step();
    }

    void placeEnemy(float distance) { enemy->transform().setPosition({0.f, 0.f, distance}); }
    // Filled rectangles touching the top edge of the screen across its whole width.
    std::size_t edgeBands() const {
        std::size_t n = 0;
        for (const auto& c : w.gui().commands())
            if (c.kind == GuiCommandKind::FilledRect && c.rect.y == 0.f &&
                c.rect.width == static_cast<float>(w.gui().screenWidth()))
                ++n;
        return n;
    }

    testworld::TestWorld w;
    CharacterStatus* player = nullptr;
    CharacterStatus* enemy = nullptr;
    engine::MeshRenderer* enemyBody = nullptr;
    engine::MeshRenderer* enemySnout = nullptr;
    CombatFeedbackC* feedback = nullptr;
};

TEST_F(CombatFeedback, ABiteShowsARedEdgeThatFadesAndPlaysTheBiteOnce) {
    EXPECT_EQ(feedback->hurtStrength(), 0.f);
    EXPECT_EQ(edgeBands(), 0u);

    player->onDamage(20, 0);
    w.step();
    EXPECT_GT(feedback->hurtStrength(), 0.9f);
    EXPECT_GT(edgeBands(), 0u);
    EXPECT_EQ(w.sounds().playCount(kBite), 1u);

    w.advance(feedback->hurtSeconds);
    EXPECT_EQ(feedback->hurtStrength(), 0.f);
    EXPECT_EQ(edgeBands(), 0u);
    EXPECT_EQ(w.sounds().playCount(kBite), 1u);
}

TEST_F(CombatFeedback, HealingAndANewPlayerAreNoBite) {
    player->onDamage(20, 0);
    w.step();
    w.advance(1.0);
    ASSERT_EQ(w.sounds().playCount(kBite), 1u);
    player->health = 90;  // healed
    w.step();
    EXPECT_EQ(feedback->hurtStrength(), 0.f);

    // A new player object (spawned again) with less health than the last one had.
    player->gameObject().setTag("Untagged");
    GameObject& again = w.make("Player 2");
    again.setTag("Player");
    again.addComponent<CharacterStatus>().health = 30;
    w.step(2);
    EXPECT_EQ(feedback->hurtStrength(), 0.f);
    EXPECT_EQ(w.sounds().playCount(kBite), 1u);
}

TEST_F(CombatFeedback, AHitEnemyFlashesAndCarriesItsHealthBarForAWhile) {
    EXPECT_TRUE(feedback->healthBars().empty());
    enemy->onDamage(10, 0);
    w.step();
    EXPECT_GT(enemyBody->flash.a, 0.f);
    EXPECT_GT(enemySnout->flash.a, 0.f);
    ASSERT_EQ(feedback->healthBars().size(), 1u);
    EXPECT_FLOAT_EQ(feedback->healthBars()[0].health, 30.f / 40.f);
    EXPECT_FLOAT_EQ(feedback->healthBars()[0].anchor.y, feedback->barHeight);

    w.advance(feedback->flashSeconds);
    EXPECT_EQ(enemyBody->flash.a, 0.f);
    EXPECT_EQ(feedback->healthBars().size(), 1u);

    w.advance(feedback->barSeconds);
    EXPECT_TRUE(feedback->healthBars().empty());
}

TEST_F(CombatFeedback, ADeadEnemyHasNoBar) {
    enemy->onDamage(100, 0);
    ASSERT_TRUE(enemy->dead);  // the wolf's object goes at the end of this frame
    w.step();
    EXPECT_TRUE(feedback->healthBars().empty());
}

struct OutlineCase {
    const char* name;
    float distance;
    enum { InRange, Spotted, None } look;
    bool crosshair;
};

class EnemyOutline : public CombatFeedback, public testing::WithParamInterface<OutlineCase> {};

TEST_P(EnemyOutline, PicksTheEnemyOutByDistanceAndAimsWhenOneIsInReach) {
    const OutlineCase& c = GetParam();
    placeEnemy(c.distance);
    w.step();
    const glm::vec4 expected = c.look == OutlineCase::InRange   ? feedback->inRangeOutline
                               : c.look == OutlineCase::Spotted ? feedback->spotOutline
                                                                : glm::vec4(0.f);
    EXPECT_EQ(enemyBody->outline, expected);
    EXPECT_EQ(enemySnout->outline, expected);
    EXPECT_EQ(feedback->crosshairShown(), c.crosshair);
}

INSTANTIATE_TEST_SUITE_P(
    Combat, EnemyOutline,
    ::testing::Values(OutlineCase{"close", 10.f, OutlineCase::InRange, true},
                      OutlineCase{"at_sling_range", 30.f, OutlineCase::InRange, true},
                      OutlineCase{"beyond_reach_but_seen", 45.f, OutlineCase::Spotted, false},
                      OutlineCase{"far_away", 80.f, OutlineCase::None, false}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(CombatFeedback, TheCrosshairSitsOnTheEnemyInLineAndGoesWithThePlayer) {
    placeEnemy(12.f);
    w.step();
    ASSERT_TRUE(feedback->crosshairShown());
    // The crosshair's ticks are drawn round the middle of the screen, where the enemy in
    // line stands seen from behind the player.
    const float middle = static_cast<float>(w.gui().screenWidth()) / 2.f;
    bool nearMiddle = false;
    for (const auto& c : w.gui().commands())
        if (c.kind == GuiCommandKind::FilledRect && std::abs(c.rect.x - middle) < 40.f)
            nearMiddle = true;
    EXPECT_TRUE(nearMiddle);

    player->onDamage(1000, 0);  // the player is down: nothing to aim with
    w.step();
    EXPECT_FALSE(feedback->crosshairShown());
}

}  // namespace
