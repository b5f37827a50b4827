// Teleporters in the gameplay scene: a chain of them in the running level, the player walking
// in. The HUD's fader covers the screen over 1 s, the player lands on the target at 0.5 s,
// the environments swap then (only when exactly one is shown), and at 1 s the next teleporter
// takes over while the fader clears over 1 s. The scene's "GameManager" object carries the
// HUD but no LevelManager, which is where the fades must still come from. Frames are 0.05 s,
// so each moment falls on a frame.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <string>
#include <vector>

#include "checkpoints/transponder.h"
#include "game/game_types.h"
#include "mission/gameplay_world.h"

namespace {

using engine::GameObject;
using outrider::Transponder;
using testworld::GameplayWorld;

struct TeleportRoute {
    GameplayWorld g{testworld::standardLevels(), {0.05}};
    engine::Ref<GameObject> route, oldEnv, newEnv;
    std::vector<engine::Ref<GameObject>> pads;
    std::vector<engine::Ref<engine::Collider>> volumes;
    std::vector<glm::vec3> targets;

    explicit TeleportRoute(int count, bool oldShown = true, bool newShown = false) {
        outrider::registerGameTypes();
        GameObject& level = *g.levelObjects[0];
        GameObject& o = g.w.make("Cave", &level);
        GameObject& n = g.w.make("Cave by night", &level);
        o.setActive(oldShown);
        n.setActive(newShown);
        oldEnv = o;
        newEnv = n;
        GameObject& r = g.w.make("Portals", &level);
        route = r;
        for (int i = 0; i < count; ++i) {
            const std::string name = "Portal " + std::to_string(i + 1);
            GameObject& pad = g.w.make(name, &r);
            GameObject& target = g.w.make(name + " exit", &level);
            targets.push_back({20.f * static_cast<float>(i + 1), 0, -5});
            target.transform().setPosition(targets.back());
            target.transform().setEulerAngles({0, 180, 0});
            auto& t = pad.addComponent<Transponder>();
            t.TargetLocation = target.transform();
            t.OldEnv = o;
            t.NewEnv = n;
            volumes.emplace_back(pad.addComponent<engine::Collider>());
            volumes.back()->isTrigger = true;
            pad.setActive(i == 0);
            pads.emplace_back(pad);
        }
        g.takeLevel(0);
        g.w.step();
    }

    float cover() const { return g.hud->fader->cover(); }
    glm::vec3 playerAt() const { return g.player->transform().position(); }
    // The player walks into pad `i`; the contact arrives in the frame this returns after.
    void enter(std::size_t i) {
        g.w.beginContact(*volumes[i], *g.playerBody);
        g.w.stepFixed();
    }
    void leave(std::size_t i) {
        g.w.endContact(*volumes[i], *g.playerBody);
        g.w.stepFixed();
    }
};

TEST(Transponder, JumpTimelineUnderTheHudFade) {
    TeleportRoute r(2);
    ASSERT_FALSE(r.g.gameManagerObject->getComponent<outrider::LevelManager>());
    ASSERT_FLOAT_EQ(r.cover(), 0.f);
    const glm::vec3 start = r.playerAt();

    r.enter(0);
    r.g.w.advance(0.45);
    EXPECT_NEAR(r.cover(), 0.45f, 0.051f);
    EXPECT_EQ(r.playerAt(), start);
    EXPECT_TRUE(r.oldEnv->activeSelf());

    r.g.w.step();  // 0.5 s: the jump
    EXPECT_LT(glm::distance(r.playerAt(), r.targets[0]), 1e-4f);
    EXPECT_NEAR(r.g.player->transform().eulerAngles().y, 180.f, 1e-3f);
    EXPECT_FALSE(r.oldEnv->activeSelf());
    EXPECT_TRUE(r.newEnv->activeSelf());
    EXPECT_FALSE(r.pads[1]->activeSelf());

    r.g.w.advance(0.45);  // 0.95 s
    EXPECT_FALSE(r.pads[1]->activeSelf());
    EXPECT_TRUE(r.pads[0]);
    EXPECT_GT(r.cover(), 0.9f);

    r.g.w.step();  // 1 s: hand-over, the fader turns
    EXPECT_TRUE(r.pads[1]->activeSelf());
    EXPECT_FALSE(r.pads[0]);
    EXPECT_NEAR(r.cover(), 1.f, 0.051f);

    r.g.w.advance(0.5);  // 1.5 s
    EXPECT_NEAR(r.cover(), 0.5f, 0.051f);
    r.g.w.advance(0.5);  // 2 s
    EXPECT_NEAR(r.cover(), 0.f, 0.051f);
    r.g.w.advance(1);
    EXPECT_FLOAT_EQ(r.cover(), 0.f);
    EXPECT_EQ(r.g.w.errorCount(), 0u);
}

TEST(Transponder, EnvironmentsSwapOnlyWhenExactlyOneIsShown) {
    struct Case {
        bool oldShown, newShown;
        bool oldAfter, newAfter;
    };
    for (const Case c : {Case{true, false, false, true}, Case{false, true, true, false},
                         Case{true, true, true, true}, Case{false, false, false, false}}) {
        SCOPED_TRACE(std::to_string(c.oldShown) + std::to_string(c.newShown));
        TeleportRoute r(1, c.oldShown, c.newShown);
        r.enter(0);
        r.g.w.advance(0.6);
        EXPECT_LT(glm::distance(r.playerAt(), r.targets[0]), 1e-4f);  // moved all the same
        EXPECT_EQ(r.oldEnv->activeSelf(), c.oldAfter);
        EXPECT_EQ(r.newEnv->activeSelf(), c.newAfter);
    }
}

TEST(Transponder, OnlyThePlayerIsSent) {
    TeleportRoute r(2);
    const glm::vec3 horseAt = r.g.horse->transform().position();
    r.g.w.beginContact(*r.volumes[0], *r.g.horseBody);
    r.g.w.stepFixed();
    r.g.w.advance(2);
    EXPECT_EQ(r.g.horse->transform().position(), horseAt);
    EXPECT_TRUE(r.pads[0]);
    EXPECT_FALSE(r.pads[1]->activeSelf());
    EXPECT_FLOAT_EQ(r.cover(), 0.f);
}

TEST(Transponder, LastOfTheChainStaysAndWorksAgain) {
    TeleportRoute r(2);
    r.enter(0);
    r.g.w.advance(2);
    ASSERT_TRUE(r.pads[1]->activeSelf());
    ASSERT_EQ(r.route->transform().childCount(), 1u);

    for (int use = 0; use < 2; ++use) {
        SCOPED_TRACE(use);
        r.g.player->transform().setPosition({0, 0, 0});
        r.enter(1);
        r.g.w.advance(2.5);
        EXPECT_LT(glm::distance(r.playerAt(), r.targets[1]), 1e-4f);
        ASSERT_TRUE(r.pads[1]);
        EXPECT_TRUE(r.pads[1]->activeSelf());
        EXPECT_FLOAT_EQ(r.cover(), 0.f);
        r.leave(1);
    }
    // The environments went back and forth once per use: three jumps in all.
    EXPECT_FALSE(r.oldEnv->activeSelf());
    EXPECT_TRUE(r.newEnv->activeSelf());
}

// Stepping out and back in while the jump is under way does not start a second one: one
// fade, one jump, one hand-over.
TEST(Transponder, WalkingInAgainDuringTheJumpChangesNothing) {
    TeleportRoute r(3);
    r.enter(0);
    r.leave(0);
    r.enter(0);
    r.g.w.advance(1.5);
    EXPECT_NEAR(r.cover(), 0.5f, 0.11f);
    EXPECT_TRUE(r.pads[1]->activeSelf());
    EXPECT_FALSE(r.pads[2]->activeSelf());
    EXPECT_FALSE(r.oldEnv->activeSelf());  // swapped once, not swapped back
    r.g.w.advance(1);
    EXPECT_FLOAT_EQ(r.cover(), 0.f);
}

TEST(Transponder, NoTargetOrNoHudStillHandsOver) {
    TeleportRoute r(2);
    r.pads[0]->getComponent<Transponder>()->TargetLocation = nullptr;
    r.g.gameManagerObject->setTag("Untagged");  // no HUD to fade with
    const glm::vec3 start = r.playerAt();
    r.enter(0);
    r.g.w.advance(1.2);
    EXPECT_EQ(r.playerAt(), start);
    EXPECT_FLOAT_EQ(r.cover(), 0.f);
    EXPECT_TRUE(r.pads[1]->activeSelf());
    EXPECT_FALSE(r.pads[0]);
    EXPECT_EQ(r.g.w.errorCount(), 0u);
}

}  // namespace
