// The save, continue and load routines, through the test world's real (in-memory) store and
// real scene loads, with a stand-in for the game's player spawner in each map.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/packages/rpg/character_status.h"
#include "platform/packages/rpg/save_load.h"
#include "test_world.h"

namespace {

using engine::GameObject;
using engine::Store;

// Does what the game's player spawner does with a player when a map starts: a player that
// came along is moved to the spawner unless a load placed it (and the flag is cleared); with
// none a new one is made at the spawner, its tagged object 1 m above a root "Rig". Either
// way the player's position is stored.
class Spawner : public engine::Behaviour {
public:
    void start() override {
        engine::Engine& e = engine();
        GameObject* player = engine::findPlayer(e);
        if (player) {
            bool& onLoadGame = e.record<engine::LoadGameFlag>().onLoadGame;
            if (!onLoadGame) player->transform().root().setPosition(transform().position());
            onLoadGame = false;
        } else {
            GameObject& rig = e.createObject("Rig");
            rig.transform().setPosition(transform().position());
            player = &e.createObject("Player", &rig.transform());
            player->transform().setLocalPosition({0, 1, 0});
            player->setTag("Player");
            player->addComponent<engine::CharacterStatus>();
        }
        engine::storePlayerPosition(*e.findService<Store>(), player->transform().position());
    }
    static void describe(engine::TypeInfo<Spawner>& t) { t.name("Spawner"); }
};

// Two maps with a spawner, "Town" at the origin and "Dungeon" at (50, 0, 50), and "Wilds"
// without one; the game starts in "Town".
struct MapWorld {
    testworld::TestWorld w;
    Store& store = w.store();

    MapWorld() {
        spawnerScene("Town", {0, 0, 0});
        spawnerScene("Dungeon", {50, 0, 50});
        w.engine().scenes().registerScene("Wilds", [](engine::Engine&) {});  // no spawner
        go("Town");
    }
    void spawnerScene(const std::string& name, glm::vec3 at) {
        w.engine().scenes().registerScene(name, [at](engine::Engine& e) {
            GameObject& s = e.createObject("Spawner");
            s.transform().setPosition(at);
            s.addComponent<Spawner>();
        });
    }
    void go(const std::string& scene) {
        w.engine().scenes().loadScene(scene);
        w.step(3);
    }
    GameObject& player() {
        GameObject* p = engine::findPlayer(w.engine());
        if (!p) throw std::runtime_error("no player");
        return *p;
    }
    glm::vec3 stored() { return engine::storedPlayerPosition(store).value_or(glm::vec3(-999)); }
    engine::CharacterStatus& status() { return *player().getComponent<engine::CharacterStatus>(); }
    // The toolkit's load flag of this engine.
    bool onLoadGame() { return w.engine().record<engine::LoadGameFlag>().onLoadGame; }
};

struct Maps : testing::Test, MapWorld {};

float distance(glm::vec3 a, glm::vec3 b) {
    return glm::distance(a, b);
}

TEST_F(Maps, ThePositionKeysRoundTripAndMustAllBeFloats) {
    store.deleteAll();
    EXPECT_FALSE(engine::storedPlayerPosition(store));
    engine::storePlayerPosition(store, {1.5f, -2, 3});
    EXPECT_EQ(store.getFloat("PlayerX"), 1.5f);
    EXPECT_EQ(store.getFloat("PlayerY"), -2.f);
    EXPECT_EQ(store.getFloat("PlayerZ"), 3.f);
    EXPECT_EQ(engine::storedPlayerPosition(store), glm::vec3(1.5f, -2, 3));
    store.setInt("PlayerY", 2);
    EXPECT_FALSE(engine::storedPlayerPosition(store));
    store.deleteKey("PlayerY");
    EXPECT_FALSE(engine::storedPlayerPosition(store));
}

// Save keeps the tagged object's world position (not its root's) and the map; continue puts
// the tagged object back there, moving the root, and revives the player.
TEST_F(Maps, SaveThenContinueWithThePlayerStillThere) {
    GameObject& rig = player().transform().root().gameObject();
    rig.transform().setPosition({7, 0, 9});
    EXPECT_TRUE(engine::saveGame(w.engine(), store));
    EXPECT_EQ(stored(), glm::vec3(7, 1, 9));
    const std::optional<engine::SavedGame> saved = engine::savedGame(store);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->scene, "Town");
    EXPECT_EQ(saved->playerPosition, glm::vec3(7, 1, 9));

    rig.transform().setPosition({-20, 0, 4});
    status().health = 0;
    status().mana = 3;
    status().dead = true;
    status().setEnabled(false);
    EXPECT_TRUE(engine::continueGame(w.engine(), store));
    EXPECT_LT(distance(player().transform().position(), {7, 1, 9}), 1e-5f);
    EXPECT_LT(distance(rig.transform().position(), {7, 0, 9}), 1e-5f);
    EXPECT_EQ(status().health, 100);
    EXPECT_EQ(status().mana, 100);
    EXPECT_FALSE(status().dead);
    EXPECT_TRUE(status().enabled());
    w.step();
    EXPECT_EQ(w.engine().scenes().activeSceneName(), "Town");
}

// A player removed at its death comes back with the map, and is placed at the stored
// position although the map's spawner put it elsewhere and stored that.
TEST_F(Maps, ContinueAfterTheDeathBringsTheMapBackAndPlacesThePlayer) {
    player().transform().root().setPosition({4, 0, 4});
    ASSERT_TRUE(engine::saveGame(w.engine(), store));
    player().getComponent<engine::CharacterStatus>()->onDamage(1000, 0);
    EXPECT_TRUE(engine::continueGame(w.engine(), store));  // while its removal is pending
    w.step(3);
    EXPECT_EQ(w.engine().scenes().activeSceneName(), "Town");
    EXPECT_LT(distance(player().transform().position(), {4, 1, 4}), 1e-5f);
    EXPECT_LT(distance(stored(), {4, 1, 4}), 1e-5f);
    EXPECT_FALSE(status().dead);
    EXPECT_EQ(w.engine().findAllWithTag("Player").size(), 1u);
    EXPECT_EQ(w.engine().find("SavedPlacement"), nullptr);  // the helper went
    EXPECT_EQ(w.errorCount(), 0u);
}

// A player kept across loads comes along into the saved map where the load placed it: the
// flag tells the spawner so, and the spawner clears it. The map start in between rewrote the
// Player keys; the saved game kept its own.
TEST_F(Maps, LoadCarriesAKeptPlayerIntoTheSavedMap) {
    GameObject& rig = player().transform().root().gameObject();
    w.engine().keepAcrossLoads(rig);
    go("Dungeon");
    EXPECT_LT(distance(player().transform().position(), {50, 1, 50}), 1e-5f);
    rig.transform().setPosition({45, 0, 60});
    ASSERT_TRUE(engine::saveGame(w.engine(), store));
    EXPECT_EQ(store.getString("SavedScene"), "Dungeon");

    go("Town");
    EXPECT_LT(distance(player().transform().position(), {0, 1, 0}), 1e-5f);
    EXPECT_EQ(stored(), glm::vec3(0, 1, 0));
    EXPECT_TRUE(engine::loadGame(w.engine(), store));
    EXPECT_TRUE(onLoadGame());
    EXPECT_LT(distance(player().transform().position(), {45, 1, 60}), 1e-5f);  // at once
    w.step(3);
    EXPECT_EQ(w.engine().scenes().activeSceneName(), "Dungeon");
    EXPECT_FALSE(onLoadGame());
    EXPECT_EQ(&player().transform().root().gameObject(), &rig);
    EXPECT_LT(distance(player().transform().position(), {45, 1, 60}), 1e-5f);
    EXPECT_LT(distance(stored(), {45, 1, 60}), 1e-5f);
    EXPECT_EQ(w.errorCount(), 0u);
}

// A map without a spawner leaves the flag to the load itself, which clears it once the map
// has started: the next map's spawner places the player as usual.
TEST_F(Maps, ALoadIntoAMapWithoutASpawnerDoesNotLeaveTheFlagUp) {
    GameObject& rig = player().transform().root().gameObject();
    w.engine().keepAcrossLoads(rig);
    go("Wilds");
    rig.transform().setPosition({-8, 0, 2});
    ASSERT_TRUE(engine::saveGame(w.engine(), store));
    go("Town");
    ASSERT_TRUE(engine::loadGame(w.engine(), store));
    EXPECT_TRUE(onLoadGame());
    w.step(3);
    EXPECT_EQ(w.engine().scenes().activeSceneName(), "Wilds");
    EXPECT_FALSE(onLoadGame());
    EXPECT_LT(distance(player().transform().position(), {-8, 1, 2}), 1e-5f);
    go("Dungeon");
    EXPECT_LT(distance(player().transform().position(), {50, 1, 50}), 1e-5f);
}

// A player that belongs to the map it is in does not come along, so the flag stays down (no
// spawner would clear it); the new map's player is placed at the saved position instead.
TEST_F(Maps, LoadPlacesTheNewMapsPlayerWhenNoneComesAlong) {
    player().transform().root().setPosition({3, 0, -3});
    ASSERT_TRUE(engine::saveGame(w.engine(), store));
    go("Dungeon");
    EXPECT_TRUE(engine::loadGame(w.engine(), store));
    EXPECT_FALSE(onLoadGame());
    w.step(3);
    EXPECT_EQ(w.engine().scenes().activeSceneName(), "Town");
    EXPECT_LT(distance(player().transform().position(), {3, 1, -3}), 1e-5f);
    EXPECT_LT(distance(stored(), {3, 1, -3}), 1e-5f);
    EXPECT_EQ(w.errorCount(), 0u);
}

struct RefusalCase {
    const char* name;
    std::function<void(MapWorld&)> setup;
    std::function<bool(MapWorld&)> routine;
    const char* warning;
};

// Routines that cannot act say why and change nothing: no keys, no scene change, no flag.
TEST(SaveLoad, RoutinesThatCannotActChangeNothing) {
    using engine::continueGame, engine::loadGame, engine::saveGame;
    const std::vector<RefusalCase> cases = {
        {"save without a player", [](MapWorld& m) { m.player().setTag("Untagged"); },
         [](MapWorld& m) { return saveGame(m.w.engine(), m.store); },
         "saveGame: there is no player (tag \"Player\") to save"},
        {"continue without a stored position", [](MapWorld&) {},
         [](MapWorld& m) { return continueGame(m.w.engine(), m.store); },
         "continueGame: no stored player position (PlayerX, PlayerY, PlayerZ)"},
        {"load without a saved game",
         [](MapWorld& m) {
             engine::storePlayerPosition(m.store, {1, 2, 3});
         },
         [](MapWorld& m) { return loadGame(m.w.engine(), m.store); },
         "loadGame: there is no saved game (SavedScene, SavedPlayerX, SavedPlayerY, SavedPlayerZ)"},
        {"load of an unknown map",
         [](MapWorld& m) {
             m.store.setFloat("SavedPlayerX", 1);
             m.store.setFloat("SavedPlayerY", 2);
             m.store.setFloat("SavedPlayerZ", 3);
             m.store.setString("SavedScene", "Atlantis");
         },
         [](MapWorld& m) { return loadGame(m.w.engine(), m.store); },
         "loadGame: the saved scene 'Atlantis' is not known"},
    };
    for (const RefusalCase& c : cases) {
        MapWorld m;
        m.store.deleteAll();
        c.setup(m);
        const auto before = m.store.entries();
        EXPECT_FALSE(c.routine(m)) << c.name;
        EXPECT_TRUE(m.w.logged(c.warning)) << c.name;
        EXPECT_EQ(m.store.entries(), before) << c.name;
        EXPECT_FALSE(m.onLoadGame()) << c.name;
        m.w.step(2);
        EXPECT_EQ(m.w.engine().scenes().activeSceneName(), "Town") << c.name;
    }
}

}  // namespace
