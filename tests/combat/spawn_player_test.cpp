// The player spawner as a map start meets it: a map scene (with its player template, spawn
// points and its own main camera) loaded over a player carried across the load, or into a
// world with no player at all. What a player sees: where the player stands and faces, which
// cameras are left and which one follows, the stored position keys, the pointer lock.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "combat/spawn_player_c.h"
#include "game/game_types.h"
#include "platform/core/detached_scene.h"
#include "platform/packages/rpg/character_status.h"
#include "platform/packages/rpg/follow_camera.h"
#include "platform/packages/rpg/save_load.h"
#include "test_world.h"

namespace {

using engine::GameObject;
using engine::Ref;
using outrider::SpawnPlayerC;

const glm::vec3 kSpawnerAt{2, 0, 3};
const glm::vec3 kGateAt{10, 2, 5};
const glm::vec3 kCarriedAt{-4, 0, -4};

glm::quat yaw(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0));
}

// What the map brings besides the spawner.
struct MapOptions {
    bool camera = true;        // an object tagged "MainCamera"
    bool followCamera = true;  // ... carrying the follow camera
};

// One world with a map to load; each case makes its own.
struct MapWorld {
    // The map as its scene file gives it: the spawner with the player template, the spawn
    // point "Gate" (and an inactive "HiddenGate"), and its own main camera.
    void loadMap(MapOptions options = {}) {
        w.engine().scenes().registerSource(
            "Map", [options](engine::DetachedScene& s, engine::LoadProgress&) {
                GameObject& hero = s.createTemplate("Hero");
                hero.setTag("Player");
                hero.addComponent<engine::CharacterStatus>();
                GameObject& spawner = s.createObject("PlayerStart");
                spawner.transform().setLocalPosition(kSpawnerAt);
                spawner.transform().setLocalRotation(yaw(45));
                spawner.addComponent<SpawnPlayerC>().player = hero;
                GameObject& gate = s.createObject("Gate");
                gate.transform().setLocalPosition(kGateAt);
                gate.transform().setLocalRotation(yaw(90));
                GameObject& hidden = s.createObject("HiddenGate");
                hidden.transform().setLocalPosition({50, 0, 50});
                engine::DetachedScene::setActiveSelf(hidden, false);
                if (options.camera) {
                    GameObject& cam = s.createObject("MapCamera");
                    cam.setTag("MainCamera");
                    cam.transform().setLocalPosition({0, 5, -10});
                    if (options.followCamera) cam.addComponent<engine::FollowCamera>();
                }
            });
        w.engine().scenes().loadScene("Map");
        w.step(2);  // the load at the end of the first frame, the starts in the second
    }

    // A player from an earlier map: the root "Rig" with the tagged body 1 m to its right, kept
    // across loads, and the camera the toolkit made for it.
    void carryPlayer(const std::string& spawnPoint, bool registerCamera) {
        GameObject& rig = w.make("Rig");
        rig.transform().setPosition(kCarriedAt);
        GameObject& b = w.make("Body", &rig);
        b.setTag("Player");
        b.transform().setLocalPosition({1, 0, 0});
        b.addComponent<engine::CharacterStatus>().spawnPointName = spawnPoint;
        w.engine().keepAcrossLoads(rig);
        GameObject& cam = w.make("PlayerCamera");
        cam.setTag("MainCamera");
        w.engine().keepAcrossLoads(cam);
        if (registerCamera) engine::FollowCamera::registerMainCamera(w.engine(), &cam);
        root = rig;
        body = b;
        playerCamera = cam;
    }

    glm::vec3 storedKeys() {
        return {w.store().getFloat("PlayerX", -99), w.store().getFloat("PlayerY", -99),
                w.store().getFloat("PlayerZ", -99)};
    }
    GameObject* mapCamera() { return w.engine().find("MapCamera"); }
    // The toolkit's load flag, which the spawner reads and clears.
    bool& onLoadGame() { return w.engine().record<engine::LoadGameFlag>().onLoadGame; }

    testworld::TestWorld w;
    Ref<GameObject> root, body, playerCamera;
};

class SpawnPlayer : public testing::Test {
protected:
    void SetUp() override { outrider::registerGameTypes(); }
};

void expectNear(glm::vec3 actual, glm::vec3 expected) {
    EXPECT_NEAR(glm::distance(actual, expected), 0.f, 1e-4f)
        << "(" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

TEST_F(SpawnPlayer, ACarriedOverPlayerGoesToItsSpawnPointUnlessALoadPlacedIt) {
    struct Case {
        const char* what;
        const char* spawnPoint;
        bool onLoadGame;
        bool moves;
    };
    const Case cases[] = {
        {"the named point", "Gate", false, true},
        {"a load gave the place", "Gate", true, false},
        {"no object of that name", "Nowhere", false, false},
        {"no name", "", false, false},
        {"an inactive point", "HiddenGate", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MapWorld m;
        m.carryPlayer(c.spawnPoint, true);
        m.onLoadGame() = c.onLoadGame;
        m.loadMap();
        ASSERT_TRUE(m.body);
        if (c.moves) {
            // The root stands on the point and faces its way; the body keeps its offset, turned
            // with the root, and the keys hold the body's place, not the point's.
            expectNear(m.root->transform().position(), kGateAt);
            EXPECT_NEAR(glm::abs(glm::dot(m.root->transform().rotation(), yaw(90))), 1.f, 1e-5f);
            expectNear(m.body->transform().position(), kGateAt + yaw(90) * glm::vec3(1, 0, 0));
        } else {
            expectNear(m.root->transform().position(), kCarriedAt);
            expectNear(m.body->transform().position(), kCarriedAt + glm::vec3(1, 0, 0));
        }
        expectNear(m.storedKeys(), m.body->transform().position());
        EXPECT_FALSE(m.onLoadGame());
        // Nobody new: the map's template stays a template, and the pointer is left alone.
        EXPECT_EQ(m.w.engine().findAllWithTag("Player").size(), 1u);
        EXPECT_FALSE(m.w.app().cursorLocked());
        EXPECT_TRUE(m.w.app().cursorVisible());
        EXPECT_EQ(m.w.errorCount(), 0u);
    }
}

TEST_F(SpawnPlayer, TheMapsOwnMainCameraGoesOnlyWhenThePlayerBroughtOne) {
    for (bool registered : {true, false}) {
        SCOPED_TRACE(registered ? "registered camera" : "no registered camera");
        MapWorld m;
        m.carryPlayer("Gate", registered);
        m.loadMap();
        m.w.step();  // the removal at the end of the frame
        EXPECT_TRUE(m.playerCamera);
        EXPECT_EQ(m.mapCamera() != nullptr, !registered);
        EXPECT_EQ(m.w.engine().findAllWithTag("MainCamera").size(), registered ? 1u : 2u);
    }
}

TEST_F(SpawnPlayer, ANewPlayerIsMadeAtTheSpawnerFollowedAndThePointerLocked) {
    struct Case {
        const char* what;
        MapOptions map;
        bool followed;
    };
    const Case cases[] = {
        {"a main camera with a follow camera", {true, true}, true},
        {"a main camera without one", {true, false}, false},
        {"no main camera", {false, false}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MapWorld m;
        m.onLoadGame() = true;  // a spawner that makes the player leaves it be
        m.loadMap(c.map);
        const auto players = m.w.engine().findAllWithTag("Player");
        ASSERT_EQ(players.size(), 1u);
        GameObject& hero = *players[0];
        EXPECT_EQ(hero.name(), "Hero(Clone)");
        expectNear(hero.transform().position(), kSpawnerAt);
        EXPECT_NEAR(glm::abs(glm::dot(hero.transform().rotation(), yaw(45))), 1.f, 1e-5f);
        expectNear(m.storedKeys(), kSpawnerAt);
        EXPECT_TRUE(m.w.app().cursorLocked());
        EXPECT_FALSE(m.w.app().cursorVisible());
        EXPECT_TRUE(m.onLoadGame());

        auto* spawner = m.w.engine().findObjectOfType<SpawnPlayerC>();
        ASSERT_NE(spawner, nullptr);
        GameObject* cam = m.mapCamera();
        EXPECT_EQ(spawner->mainCam.get(), cam ? &cam->transform() : nullptr);
        auto* follow = cam ? cam->getComponent<engine::FollowCamera>() : nullptr;
        EXPECT_EQ(follow != nullptr && follow->target.get() == &hero.transform(), c.followed);
        EXPECT_EQ(m.w.errorCount(), 0u);
    }
}

TEST_F(SpawnPlayer, WithoutATemplateAndWithoutAPlayerNothingIsMade) {
    MapWorld m;
    m.w.engine().scenes().registerSource(
        "Bare", [](engine::DetachedScene& s, engine::LoadProgress&) {
            s.createObject("PlayerStart").addComponent<SpawnPlayerC>();
        });
    m.w.engine().scenes().loadScene("Bare");
    m.w.step(2);
    EXPECT_EQ(m.w.engine().findWithTag("Player"), nullptr);
    EXPECT_TRUE(m.w.logged(
        "SpawnPlayerC on 'PlayerStart' has no player template and the map has no player; none "
        "is spawned"));
    EXPECT_FALSE(m.w.store().hasKey("PlayerX"));
}

}  // namespace
