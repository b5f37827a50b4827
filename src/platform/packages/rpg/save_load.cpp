#include "platform/packages/rpg/save_load.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/packages/rpg/character_status.h"
#include "platform/store/store.h"

namespace engine {

namespace {

bool beingRemoved(const GameObject& object) {
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (t->gameObject().removalPending()) return true;
    return false;
}

// Moves the player's root so that the tagged object itself ends up at `position`.
void placePlayer(GameObject& player, glm::vec3 position) {
    Transform& root = player.transform().root();
    root.setPosition(root.position() + (position - player.transform().position()));
}

bool keptAcrossLoads(const Engine& engine, const GameObject& root) {
    const auto& kept = engine.keptRoots();
    return std::find(kept.begin(), kept.end(), &root) != kept.end();
}

// Places the player that a scene load brings, once that scene has started (its player
// spawner has run): lives on an object of its own, kept across the load, and goes after.
// A load's flag that no spawner took (a map without one) is cleared then, so that it cannot
// keep a later map's spawner from placing the player.
class SavedPlacement : public Behaviour {
public:
    glm::vec3 position{0.f};
    std::string scene;
    Store* store = nullptr;
    bool clearsLoadFlag = false;  // for a load: the engine's LoadGameFlag

    Routine placeAfterLoad() {
        Engine& e = engine();
        // The load happens at the end of the frame that asked for it; the new scene's
        // behaviours start in the next frame, before its routines run.
        co_await until([&e] { return !e.scenes().loadPending(); });
        e.destroy(gameObject());
        if (clearsLoadFlag) e.record<LoadGameFlag>().onLoadGame = false;
        if (e.scenes().activeSceneName() != scene) {
            e.log().warning("the saved player was not placed: the scene '" + scene +
                            "' did not load");
            co_return;
        }
        GameObject* player = findPlayer(e);
        if (!player) {
            e.log().warning("the saved player was not placed: the scene '" + scene +
                            "' has no player");
            co_return;
        }
        placePlayer(*player, position);
        storePlayerPosition(*store, player->transform().position());
    }

    static void describe(TypeInfo<SavedPlacement>& t) { t.name("SavedPlacement"); }
};

void placeAfterLoad(Engine& e, Store& store, glm::vec3 position, std::string scene,
                    bool clearsLoadFlag) {
    GameObject& holder = e.createObject("SavedPlacement");
    e.keepAcrossLoads(holder);
    auto& placement = holder.addComponent<SavedPlacement>();
    placement.position = position;
    placement.scene = std::move(scene);
    placement.store = &store;
    placement.clearsLoadFlag = clearsLoadFlag;
    placement.startRoutine(placement.placeAfterLoad());
}

void revive(CharacterStatus& status) {
    status.health = status.totalMaxHealth();
    status.mana = status.totalMaxMana();
    status.dead = false;
    status.setEnabled(true);
}

}  // namespace

GameObject* findPlayer(const Engine& engine) {
    for (GameObject* o : engine.findAllWithTag("Player"))
        if (!beingRemoved(*o)) return o;
    return nullptr;
}

void storePlayerPosition(Store& store, glm::vec3 position) {
    store.setFloat(kPlayerXKey, position.x);
    store.setFloat(kPlayerYKey, position.y);
    store.setFloat(kPlayerZKey, position.z);
}

namespace {

// NaN cannot be stored, so it tells a missing key (or one of another type) apart.
std::optional<glm::vec3> readPosition(const Store& store, std::string_view x, std::string_view y,
                                      std::string_view z) {
    constexpr float kMissing = std::numeric_limits<float>::quiet_NaN();
    const glm::vec3 p{store.getFloat(x, kMissing), store.getFloat(y, kMissing),
                      store.getFloat(z, kMissing)};
    if (std::isnan(p.x) || std::isnan(p.y) || std::isnan(p.z)) return std::nullopt;
    return p;
}

}  // namespace

std::optional<glm::vec3> storedPlayerPosition(const Store& store) {
    return readPosition(store, kPlayerXKey, kPlayerYKey, kPlayerZKey);
}

std::optional<SavedGame> savedGame(const Store& store) {
    const std::optional<glm::vec3> p =
        readPosition(store, kSavedPlayerXKey, kSavedPlayerYKey, kSavedPlayerZKey);
    std::string scene = store.getString(kSavedSceneKey);
    if (!p || scene.empty()) return std::nullopt;
    return SavedGame{std::move(scene), *p};
}

bool saveGame(Engine& engine, Store& store) {
    GameObject* player = findPlayer(engine);
    if (!player) {
        engine.log().warning("saveGame: there is no player (tag \"Player\") to save");
        return false;
    }
    const glm::vec3 p = player->transform().position();
    storePlayerPosition(store, p);
    store.setFloat(kSavedPlayerXKey, p.x);
    store.setFloat(kSavedPlayerYKey, p.y);
    store.setFloat(kSavedPlayerZKey, p.z);
    store.setString(kSavedSceneKey, engine.scenes().activeSceneName());
    return true;
}

bool continueGame(Engine& engine, Store& store) {
    const std::optional<glm::vec3> position = storedPlayerPosition(store);
    if (!position) {
        engine.log().warning("continueGame: no stored player position (PlayerX, PlayerY, PlayerZ)");
        return false;
    }
    if (GameObject* player = findPlayer(engine)) {
        placePlayer(*player, *position);
        if (auto* status = player->getComponentInParent<CharacterStatus>()) revive(*status);
        return true;
    }
    const std::string scene = engine.scenes().activeSceneName();
    if (scene.empty() || !engine.scenes().hasScene(scene)) {
        engine.log().warning("continueGame: the player is gone and no scene can be loaded again");
        return false;
    }
    engine.scenes().reloadScene();
    placeAfterLoad(engine, store, *position, scene, false);
    return true;
}

bool loadGame(Engine& engine, Store& store) {
    const std::optional<SavedGame> saved = savedGame(store);
    if (!saved) {
        engine.log().warning(
            "loadGame: there is no saved game (SavedScene, SavedPlayerX, SavedPlayerY, "
            "SavedPlayerZ)");
        return false;
    }
    if (!engine.scenes().hasScene(saved->scene)) {
        engine.log().warning("loadGame: the saved scene '" + saved->scene + "' is not known");
        return false;
    }
    if (GameObject* player = findPlayer(engine)) {
        placePlayer(*player, saved->playerPosition);
        if (keptAcrossLoads(engine, player->transform().root().gameObject()))
            engine.record<LoadGameFlag>().onLoadGame = true;
    }
    engine.scenes().loadScene(saved->scene);
    placeAfterLoad(engine, store, saved->playerPosition, saved->scene, true);
    return true;
}

}  // namespace engine
