// The small player-side behaviours on the real engine: the pointer lock as the App keeps it,
// the minimap key, the object that follows the player across scene loads, and the map
// teleporter played in the gameplay scene.
#include <gtest/gtest.h>

#include <string>

#include "checkpoints/global_condition.h"
#include "mission/gameplay_world.h"
#include "platform/app/app.h"
#include "platform/core/engine.h"
#include "platform/packages/rpg/character_status.h"
#include "player/cameras.h"
#include "player/cursor_lock.h"
#include "player/scene_travel.h"
#include "test_world.h"

namespace {

using engine::GameObject;
using namespace outrider;

TEST(CursorLock, LockHideHidesOnceAndLocksAgainEveryFrame) {
    testworld::TestWorld w;
    w.make("Look").addComponent<CursorLockHide>();
    w.step();
    EXPECT_FALSE(w.app().cursorVisible());
    EXPECT_TRUE(w.app().cursorLocked());
    w.app().setCursorLocked(false);  // a menu lets go of it
    w.app().setCursorVisible(true);
    w.step();
    EXPECT_TRUE(w.app().cursorLocked());
    EXPECT_TRUE(w.app().cursorVisible());  // hidden only when it started
}

TEST(CursorLock, LockMouseLocksAndHidesOnceOnly) {
    testworld::TestWorld w;
    w.make("Look").addComponent<LockMouseC>();
    w.step();
    EXPECT_TRUE(w.app().cursorLocked());
    EXPECT_FALSE(w.app().cursorVisible());
    w.app().setCursorLocked(false);
    w.step(2);
    EXPECT_FALSE(w.app().cursorLocked());
}

class MinimapTest : public testing::Test {
protected:
    MinimapTest() {
        GameObject& o = w.make("Minimap");
        minimap = o.addComponent<MinimapOnOffC>();
        cam = w.make("MinimapCamera");
        minimap->minimapCam = cam;
        w.step();
    }
    void pressM() {
        w.tapKey("m");
        w.step();
    }
    testworld::TestWorld w;
    engine::Ref<MinimapOnOffC> minimap;
    engine::Ref<GameObject> cam;
};

TEST_F(MinimapTest, EachPressOfMSwitchesTheCameraAndTwoLeaveItAsItWas) {
    pressM();
    EXPECT_FALSE(cam->activeSelf());
    pressM();
    EXPECT_TRUE(cam->activeSelf());
    w.step(3);  // a held key or no key changes nothing
    EXPECT_TRUE(cam->activeSelf());
}

TEST_F(MinimapTest, TheButtonSwitchesTheCameraItsOwnFlagNotItsHierarchyState) {
    GameObject& hidden = w.make("HiddenRig");
    hidden.setActive(false);
    cam->transform().setParent(&hidden.transform());
    ASSERT_TRUE(cam->activeSelf());
    minimap->OnOffCamera();
    EXPECT_FALSE(cam->activeSelf());
}

TEST_F(MinimapTest, WithoutACameraTheKeyDoesNothing) {
    minimap->minimapCam.reset();
    pressM();
    minimap->OnOffCamera();
    EXPECT_TRUE(cam->activeSelf());
    EXPECT_EQ(w.errorCount(), 0u);
}

// "Town" holds the player and, under a holder, a prop that follows the player; "Field" is
// another scene to go to.
class UnparentTest : public testing::Test {
protected:
    UnparentTest() {
        w.engine().scenes().registerScene("Town", [this](engine::Engine& e) {
            if (withPlayer) {
                GameObject& p = e.createObject("Player");
                p.setTag("Player");
                player = p;
            }
            GameObject& holder = e.createObject("Holder");
            holder.transform().setPosition({5, 0, 0});
            holder.transform().setLocalScale({2, 2, 2});
            GameObject& o = e.createObject("Pet", &holder.transform());
            o.transform().setLocalPosition({1, 0, 0});
            o.addComponent<Unparent>();
            prop = o;
        });
        w.engine().scenes().registerScene("Field",
                                          [](engine::Engine& e) { e.createObject("Field"); });
    }
    void load(const char* scene) {
        w.engine().scenes().loadScene(scene);
        w.step(2);
    }
    bool withPlayer = true;
    testworld::TestWorld w;
    engine::Ref<GameObject> player, prop;
};

TEST_F(UnparentTest, LeavesItsParentKeepingItsPoseAndOutlivesTheScene) {
    load("Town");
    ASSERT_TRUE(prop);
    EXPECT_EQ(prop->transform().parent(), nullptr);
    EXPECT_EQ(prop->transform().position(), glm::vec3(7, 0, 0));
    EXPECT_EQ(prop->transform().lossyScale(), glm::vec3(2, 2, 2));
    w.engine().keepAcrossLoads(*player);  // the player goes on to the next map
    load("Field");
    EXPECT_TRUE(prop);
    w.engine().destroy(*player);
    w.step(2);
    EXPECT_FALSE(prop);
}

TEST_F(UnparentTest, GoesWithThePlayerThatStayedBehind) {
    load("Town");
    load("Field");  // the player went with its scene; the prop notices on its next frame
    EXPECT_FALSE(player);
    EXPECT_FALSE(prop);
}

TEST_F(UnparentTest, WithoutAPlayerItIsRemovedOnItsFirstFrame) {
    withPlayer = false;
    w.engine().scenes().loadScene("Town");
    w.step();  // the load at the end of this frame
    ASSERT_TRUE(prop);
    w.step();  // its first frame: it starts, finds no player and goes at the frame's end
    EXPECT_FALSE(prop);
    EXPECT_EQ(w.errorCount(), 0u);
}

// Says when a mount gets "DestroySelf" (its object goes with the old scene right after).
class MountProbe : public engine::Behaviour {
public:
    int destroySelfCalls = 0;
    void DestroySelf() {
        ++destroySelfCalls;
        engine().log().info("DestroySelf reached '" + name() + "'");
    }
    static void describe(engine::TypeInfo<MountProbe>& t) {
        t.name("MountProbe").method("DestroySelf", &MountProbe::DestroySelf);
    }
};

struct TeleportCase {
    const char* name;
    bool playerEnters;  // false: the horse walks in
    bool allowMountEnter;
    bool freezePlayer;
    bool teleports;
};

// A teleporter beside the start of the gameplay scene, a toolkit mount that answers
// "DestroySelf" and one that does not; the player carries its character status and goes on to
// the next map, as the toolkit's player does.
class TeleporterTest : public testing::TestWithParam<TeleportCase> {
protected:
    TeleporterTest() {
        g.w.engine().scenes().registerScene("Level1", [](engine::Engine& e) {
            e.createObject("PlayerSpawn1").setTag("SpawnPoint");
        });
        GameObject& t = g.w.make("Teleporter");
        teleporter = t.addComponent<TeleporterC>();
        trigger = t.addComponent<engine::Collider>();
        trigger->isTrigger = true;
        GameObject& m = g.w.make("ToolkitMount");
        m.setTag("Mount");
        probe = m.addComponent<MountProbe>();
        g.w.make("SilentMount").setTag("Mount");
        status = g.player->addComponent<engine::CharacterStatus>();
        g.w.engine().keepAcrossLoads(*g.player);
        g.w.step();
    }
    void enter(engine::Collider& who) {
        g.w.beginContact(*trigger, who);
        g.w.stepFixed();
    }

    testworld::GameplayWorld g;
    engine::Ref<TeleporterC> teleporter;
    engine::Ref<engine::Collider> trigger;
    engine::Ref<MountProbe> probe;
    engine::Ref<engine::CharacterStatus> status;
};

TEST_P(TeleporterTest, SendsOnlyThePlayerAndOnlyWhenItMayEnter) {
    const TeleportCase& c = GetParam();
    teleporter->allowMountEnter = c.allowMountEnter;
    g.w.engine().record<outrider::GlobalConditions>().freezePlayer = c.freezePlayer;
    enter(c.playerEnters ? *g.playerBody : *g.horseBody);
    g.w.step();
    const auto& scenes = g.w.engine().scenes();
    if (c.teleports) {
        EXPECT_EQ(scenes.activeSceneName(), "Level1");
        EXPECT_EQ(status->spawnPointName, "PlayerSpawn1");
        EXPECT_TRUE(g.w.engine().find("PlayerSpawn1"));
        EXPECT_TRUE(g.w.logged("DestroySelf reached 'ToolkitMount'"));
    } else {
        EXPECT_EQ(scenes.activeSceneName(), "MainScene");
        EXPECT_EQ(status->spawnPointName, "");
        EXPECT_EQ(probe->destroySelfCalls, 0);
    }
    EXPECT_EQ(g.w.errorCount(), 0u);  // the silent mount needs no receiver
}

INSTANTIATE_TEST_SUITE_P(
    Entries, TeleporterTest,
    testing::Values(TeleportCase{"PlayerWithDefaults", true, true, false, true},
                    TeleportCase{"NotThePlayer", false, true, false, false},
                    TeleportCase{"FrozenAndMountEntryRefused", true, false, true, false},
                    TeleportCase{"FrozenButMountEntryAllowed", true, true, true, true},
                    TeleportCase{"NotFrozenMountEntryRefused", true, false, false, true}),
    [](const testing::TestParamInfo<TeleportCase>& p) { return p.param.name; });

TEST_F(TeleporterTest, EveryMountIsToldToGoBeforeTheLoad) {
    teleporter->ChangeMap();
    EXPECT_EQ(probe->destroySelfCalls, 1);
    g.w.step();
    EXPECT_EQ(g.w.engine().scenes().activeSceneName(), "Level1");
}

TEST_F(TeleporterTest, APlayerWithoutStatusIsSentWithAWarning) {
    g.w.engine().destroy(*status);
    g.w.step();
    teleporter->spawnPointName = "Gate";
    enter(*g.playerBody);
    EXPECT_TRUE(
        g.w.logged("TeleporterC on 'Teleporter': 'Player' has no CharacterStatus to take "
                   "the spawn point 'Gate'; it is sent to 'Level1' without one"));
    EXPECT_EQ(g.w.engine().scenes().activeSceneName(), "Level1");
}

}  // namespace
