// How deaths reach the running level, through the toolkit's own damage and death routine in
// the gameplay scene: the player's death closes its windows and fails the level, a
// companion's fails it without touching the player's windows, an enemy's completes the
// objective named after its tag (and only that one), and anything else reports nothing.
// Outside a running level a death reports nothing and the routine still runs to its end.
// The player's death leaves the world in view: the on-foot camera, a root object that the
// player's car-entry component shows and hides, stays live through the end sequence.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/death_hook.h"
#include "game/game_types.h"
#include "mission/gameplay_world.h"
#include "platform/packages/rpg/character_status.h"
#include "platform/packages/rpg/companion_ai.h"
#include "platform/packages/rpg/enemy_ai.h"
#include "platform/packages/rpg/ui_master.h"
#include "platform/render/camera.h"
#include "player/travone_enter_exit_player.h"

namespace {

using engine::CharacterStatus;
using engine::GameObject;
using engine::Ref;
using Record = outrider::ObjectiveManager::Objectives;

enum class Kind { Player, Companion, Enemy, Other };
enum class Outcome { Failed, Completed, Nothing };

// The gameplay scene with one level whose first objective is `firstObjective`, running, and
// the player carrying a status and a UI master with one open window.
struct DeathWorld {
    explicit DeathWorld(const std::string& firstObjective, bool running = true)
        : g({testworld::LevelContent{"Hunt",
                                     "Clear the woods",
                                     {Record{firstObjective, "Defeat the wolves", 90.f, false},
                                      Record{"Home", "Walk home", 90.f, false}},
                                     true}}) {
        outrider::registerGameTypes();
        if (running) g.takeLevel(0);
        GameObject& inventory = w.make("Inventory");
        window = inventory;
        g.player->addComponent<CharacterStatus>();
        g.player->addComponent<engine::UiMaster>().windows.push_back(inventory);
    }

    // A character of `kind` tagged `tag` (the player is the scene's own).
    GameObject& character(Kind kind, const std::string& tag) {
        if (kind == Kind::Player) return *g.player;
        GameObject& c = w.make("Wolf");
        c.setTag(tag);
        c.addComponent<CharacterStatus>();
        if (kind == Kind::Companion) c.addComponent<engine::CompanionAI>();
        if (kind == Kind::Enemy) c.addComponent<engine::EnemyAI>();
        return c;
    }
    void kill(GameObject& c) {
        c.getComponent<CharacterStatus>()->onDamage(100000, 0);
        w.step();
    }
    outrider::LevelManager& level() { return *g.levelManagers.at(0); }

    testworld::GameplayWorld g;
    testworld::TestWorld& w = g.w;
    Ref<GameObject> window;
};

TEST(DeathHook, EachKindOfCharacterReportsItsDeathToTheRunningLevel) {
    struct Case {
        const char* what;
        Kind kind;
        const char* tag;
        const char* firstObjective;
        Outcome outcome;
        bool windowsClosed;
    };
    const Case cases[] = {
        {"the player", Kind::Player, "Player", "Enemy", Outcome::Failed, true},
        {"a companion", Kind::Companion, "Ally", "Enemy", Outcome::Failed, false},
        {"an enemy of the objective's name", Kind::Enemy, "Enemy", "Enemy", Outcome::Completed,
         false},
        {"an enemy of another name", Kind::Enemy, "Enemy", "Boss", Outcome::Nothing, false},
        {"an enemy tagged like no objective", Kind::Enemy, "Wolf", "Enemy", Outcome::Nothing,
         false},
        {"a character without either AI", Kind::Other, "Enemy", "Enemy", Outcome::Nothing, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DeathWorld d(c.firstObjective);
        Ref<GameObject> dying = d.character(c.kind, c.tag);
        d.kill(*dying);
        EXPECT_FALSE(dying);  // the routine removes it whatever it reports
        EXPECT_EQ(d.w.logged("failed"), c.outcome == Outcome::Failed);
        EXPECT_EQ(d.level().ObjectiveCompleted, c.outcome == Outcome::Completed ? 1 : 0);
        EXPECT_EQ(d.level().ObjectiveName,
                  c.outcome == Outcome::Completed ? "Home" : c.firstObjective);
        EXPECT_EQ(d.window->activeSelf(), !c.windowsClosed);
        EXPECT_EQ(d.w.errorCount(), 0u);
    }
}

TEST(DeathHook, EachEnemyCompletesAtMostTheOneCurrentObjective) {
    DeathWorld d("Enemy");
    GameObject& first = d.character(Kind::Enemy, "Enemy");
    GameObject& second = d.character(Kind::Enemy, "Enemy");
    d.kill(first);
    d.kill(second);  // "Home" is current now: the second enemy changes nothing
    EXPECT_EQ(d.level().ObjectiveCompleted, 1);
    EXPECT_EQ(d.level().ObjectiveName, "Home");
}

TEST(DeathHook, OutsideARunningLevelDeathsReportNothing) {
    for (Kind kind : {Kind::Player, Kind::Companion, Kind::Enemy}) {
        DeathWorld d("Enemy", false);
        Ref<GameObject> dying = d.character(kind, kind == Kind::Enemy ? "Enemy" : "Ally");
        d.kill(*dying);
        EXPECT_FALSE(dying);
        EXPECT_FALSE(d.w.logged("failed"));
        EXPECT_TRUE(d.w.logged("This Object didn't assign the Death Body"));
        EXPECT_EQ(d.w.errorCount(), 0u);
    }
}

// The player's car-entry component hides the on-foot camera when it stops being live (the
// player is hidden in a car, and the car camera takes over). The player's removal at death is
// not that: nothing takes over, so hiding the camera would leave only the sky on screen.
TEST(DeathHook, ThePlayersDeathLeavesTheWorldSeenFromTheOnFootCamera) {
    struct Case {
        const char* what;
        bool dies;  // otherwise the player is hidden, as getting into a car hides it
        bool cameraShown;
    };
    const Case cases[] = {
        {"the player dies", true, true},
        {"the player is hidden in a car", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DeathWorld d("Enemy");
        GameObject& cameraObject = d.w.make("Main Camera");
        cameraObject.setTag("MainCamera");
        Ref<engine::Camera> camera = cameraObject.addComponent<engine::Camera>();
        d.g.player->addComponent<outrider::Travone_EnterExitPlayer>().TPSCamera = cameraObject;
        d.w.step();
        ASSERT_EQ(engine::Camera::current(d.w.engine()), camera.get());

        if (c.dies) {
            d.kill(*d.g.player);
            ASSERT_TRUE(d.w.logged("failed"));
        } else {
            d.g.player->setActive(false);
            d.w.step();
        }
        EXPECT_EQ(cameraObject.activeSelf(), c.cameraShown);
        EXPECT_EQ(engine::Camera::current(d.w.engine()), c.cameraShown ? camera.get() : nullptr);
        if (!c.dies) continue;
        // Up to the fail popup and under it, the world is seen from where the camera was.
        d.w.advance(2.5);
        ASSERT_TRUE(d.g.levelFailPopup->activeInHierarchy());
        EXPECT_EQ(engine::Camera::current(d.w.engine()), camera.get());
        EXPECT_EQ(d.w.errorCount(), 0u);
    }
}

}  // namespace
