// Sling stones against the town's buildings, on the game's own content: the gameplay scene as
// the program loads it, the player's own sling and stone. For every solid building under
// "World" (a static collider taller than a stone flies), the player stands a few metres in
// front of one of its walls, facing it, and slings one stone: the stone stops at the wall,
// and the wall is where its hit effect shows. A building its content leaves untagged lets the
// stone fly on through it, and shows no hit.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "combat/projectiles.h"
#include "game/attach_game.h"
#include "game/game_types.h"
#include "platform/content/content_index.h"
#include "platform/content/scene_loader.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/packages/rpg/player_attack.h"
#include "platform/physics/colliders.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/particle_system.h"
#include "platform/runtime/runtime.h"

namespace {

using engine::GameObject;

constexpr double kFrame = 1.0 / 60.0;
constexpr float kStoneHeight = 1.2f;  // where the sling lets a stone go, above the feet
constexpr float kStandOff = 4.f;      // metres between the player and the wall

struct TheTown {
    TheTown() {
        outrider::registerGameTypes();
        engine::RuntimeOptions options;
        options.store = engine::RuntimeOptions::StoreKind::Memory;
        rt = engine::makeRuntime(options);
        index = std::make_shared<engine::content::ContentIndex>(
            engine::content::ContentIndex::scan(OUTRIDER_REPOSITORY_CONTENT));
        outrider::attachGame(*rt.engine, index);
        rt.engine->scenes().setFinishLoadsEachFrame(true);
        rt.engine->scenes().loadScene("MainScene");
        frames(3);
    }
    engine::Engine& engine() { return *rt.engine; }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine().runFrame(kFrame);
    }

    engine::Runtime rt;
    std::shared_ptr<engine::content::ContentIndex> index;
};

// The solid static boxes under "World" that a flying stone can meet: no body of their own,
// not triggers, rising above the stone's flight (the ground and the bench do not).
std::vector<engine::BoxCollider*> buildings(engine::Engine& e) {
    std::vector<engine::BoxCollider*> found;
    GameObject* world = e.find("World");
    if (!world) return found;
    for (engine::BoxCollider* box : world->getComponentsInChildren<engine::BoxCollider>()) {
        if (box->isTrigger || box->gameObject().getComponentInParent<engine::Rigidbody>()) continue;
        const engine::Transform& t = box->transform();
        const float top = t.transformPoint(box->center + glm::vec3(0, box->size.y / 2, 0)).y;
        const float bottom = t.transformPoint(box->center - glm::vec3(0, box->size.y / 2, 0)).y;
        if (bottom <= 0.5f && top > kStoneHeight + 1.f) found.push_back(box);
    }
    return found;
}

// The stone hit effects in the scene now.
std::vector<GameObject*> stoneHits(engine::Engine& e) {
    std::vector<GameObject*> hits;
    for (engine::ParticleSystem* effect : e.findObjectsOfType<engine::ParticleSystem>())
        if (effect->gameObject().name() == "Stone Hit(Clone)")
            hits.push_back(&effect->gameObject());
    return hits;
}

TEST(StonesAtWalls, EveryBuildingOfTheTownStopsAStoneWithItsHitEffect) {
    TheTown town;
    const std::vector<engine::BoxCollider*> walls = buildings(town.engine());
    ASSERT_GE(walls.size(), 8u) << "the town has its buildings";
    GameObject* player = town.engine().findWithTag("Player");
    ASSERT_NE(player, nullptr);
    auto* sling = player->getComponent<engine::PlayerAttack>();
    ASSERT_NE(sling, nullptr);

    for (engine::BoxCollider* wall : walls) {
        const engine::Transform& building = wall->transform();
        SCOPED_TRACE(building.gameObject().name());
        // In front of the building's south face (its own -z side), on the ground, facing it.
        const glm::vec3 face = wall->center - glm::vec3(0, 0, wall->size.z / 2);
        glm::vec3 faceAtFeet = building.transformPoint(face);
        faceAtFeet.y = 0.f;
        glm::vec3 inward = building.transformPoint(wall->center) - building.transformPoint(face);
        inward.y = 0.f;
        inward = glm::normalize(inward);
        player->transform().setPosition(faceAtFeet - inward * kStandOff);
        player->transform().setRotation(glm::quatLookAt(-inward, glm::vec3(0, 1, 0)));
        town.frames(1);

        GameObject* stone = sling->fire();
        ASSERT_NE(stone, nullptr);
        const engine::Ref<GameObject> flying = *stone;
        town.frames(15);  // a quarter of a second: 6 m at the stone's 25 m/s

        EXPECT_FALSE(flying) << "the stone flew on through the wall";
        const std::vector<GameObject*> hits = stoneHits(town.engine());
        ASSERT_EQ(hits.size(), 1u) << "one hit effect, at the wall";
        // At the face: where the stone's hit volume (0.45 m) first touched it, give or take
        // the flight of the frames between two physics steps.
        const glm::vec3 local =
            building.inverseTransformPoint(hits[0]->transform().position()) - wall->center;
        const float before = -local.z - wall->size.z / 2;
        EXPECT_GE(before, -0.5f);
        EXPECT_LE(before, 1.2f);
        EXPECT_LT(std::abs(local.x), wall->size.x / 2);
        town.engine().destroy(*hits[0]);
        town.frames(1);
    }
}

}  // namespace
