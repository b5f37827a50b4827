#include "combat/spawn_player_c.h"

#include <string>

#include "game_common/content_rules.h"
#include "platform/app/app.h"
#include "platform/core/engine.h"
#include "platform/packages/rpg/character_status.h"
#include "platform/packages/rpg/follow_camera.h"
#include "platform/packages/rpg/save_load.h"
#include "platform/store/store.h"

namespace outrider {

namespace {

// Content rule: the first map of a game has no player to carry over, so the template must be
// there.
void checkSpawnPlayer(const SpawnPlayerC& self, engine::RuleReport& report) {
    rules::assigned(self.player, "player", report);
}

// The player's world position under "PlayerX", "PlayerY" and "PlayerZ", where the toolkit's
// continue and load routines look for it (nothing without a store).
void storePosition(engine::Engine& engine, const engine::GameObject& player) {
    if (auto* store = engine.findService<engine::Store>())
        engine::storePlayerPosition(*store, player.transform().position());
}

}  // namespace

void SpawnPlayerC::describe(engine::TypeInfo<SpawnPlayerC>& t) {
    t.name("SpawnPlayerC").field("player", &SpawnPlayerC::player).rule(checkSpawnPlayer);
}

void SpawnPlayerC::start() {
    if (engine::GameObject* current = engine().findWithTag("Player"))
        placeCarriedOver(*current);
    else
        spawnNew();
}

void SpawnPlayerC::placeCarriedOver(engine::GameObject& current) {
    engine::Engine& e = engine();
    const auto* status = current.getComponent<engine::CharacterStatus>();
    const std::string pointName = status ? status->spawnPointName : std::string();
    engine::GameObject* point = pointName.empty() ? nullptr : e.find(pointName);
    bool& onLoadGame = e.record<engine::LoadGameFlag>().onLoadGame;
    if (point && !onLoadGame) {
        // The root moves so that the player's children keep their offsets.
        engine::Transform& root = current.transform().root();
        root.setPosition(point->transform().position());
        root.setRotation(point->transform().rotation());
    }
    storePosition(e, current);
    onLoadGame = false;

    // The camera the toolkit made for this player came along with it; any other main camera
    // is the new map's own.
    engine::GameObject* registered = engine::FollowCamera::registeredMainCamera(e);
    if (!registered) return;
    for (engine::GameObject* camera : e.findAllWithTag("MainCamera"))
        if (camera != registered) e.destroy(*camera);
}

void SpawnPlayerC::spawnNew() {
    engine::Engine& e = engine();
    if (!player) {
        e.log().error("SpawnPlayerC on '" + name() +
                      "' has no player template and the map has no player; none is spawned");
        return;
    }
    engine::GameObject& spawned =
        e.instantiate(*player, transform().position(), transform().rotation());

    engine::GameObject* camera = e.findWithTag("MainCamera");
    mainCam = camera ? engine::Ref<engine::Transform>(camera->transform()) : nullptr;
    if (camera)
        if (auto* follow = camera->getComponent<engine::FollowCamera>())
            follow->setTarget(spawned.transform());

    storePosition(e, spawned);

    if (auto* app = e.findService<engine::App>()) {
        app->setCursorLocked(true);
        app->setCursorVisible(false);
    }
}

}  // namespace outrider
