#pragma once
// The toolkit's save, continue and load routines. They keep the player's place in the
// persistent store:
// - "PlayerX", "PlayerY", "PlayerZ" (floats): where the player last started a map (the game's
//   player spawner writes them) or was saved or placed by these routines. A continue after a
//   game over starts there.
// - the saved game, written only by the save: "SavedScene" (text), the map it was made in,
//   and "SavedPlayerX", "SavedPlayerY", "SavedPlayerZ" (floats), the player's position then.
//   It has keys of its own because every map start rewrites the Player keys: a load after
//   the player has gone through another map must not put it in the saved map at the other
//   map's start.
// The player is the active object tagged "Player"; placing it moves the root of its hierarchy
// so that the tagged object lands on the position and what it carries keeps its offsets.
//
// Loading brings the player back into the saved map. The game's player spawner moves a player
// that came along from another map to its spawn point, unless the flag it owns says a load
// gave the player its position. That flag is the toolkit's, one per engine (LoadGameFlag):
// the load routine sets it and the game's spawner reads and clears it.
//
// A routine that cannot act (no stored position, no player, an unknown scene) writes a warning
// line, changes nothing and returns false.
#include <optional>
#include <string>
#include <string_view>

#include <glm/vec3.hpp>

namespace engine {

class Engine;
class GameObject;
class Store;

inline constexpr std::string_view kPlayerXKey = "PlayerX";
inline constexpr std::string_view kPlayerYKey = "PlayerY";
inline constexpr std::string_view kPlayerZKey = "PlayerZ";
inline constexpr std::string_view kSavedSceneKey = "SavedScene";
inline constexpr std::string_view kSavedPlayerXKey = "SavedPlayerX";
inline constexpr std::string_view kSavedPlayerYKey = "SavedPlayerY";
inline constexpr std::string_view kSavedPlayerZKey = "SavedPlayerZ";

// Set by the load routine while the player it placed is on its way into the saved map, so
// that the map's player spawner leaves that player where the load put it; the spawner clears
// it. One per engine (`engine.record<LoadGameFlag>()`), for that engine's whole run.
struct LoadGameFlag {
    bool onLoadGame = false;
};

struct SavedGame {
    std::string scene;
    glm::vec3 playerPosition{0.f};
};

// The player: the active object tagged "Player" that is not being removed; null when none.
GameObject* findPlayer(const Engine& engine);

// Writes `position` under "PlayerX", "PlayerY" and "PlayerZ", in that order.
void storePlayerPosition(Store& store, glm::vec3 position);
// The stored position; empty unless all three keys hold floats.
std::optional<glm::vec3> storedPlayerPosition(const Store& store);

// The saved game; empty unless a save wrote every key of it.
std::optional<SavedGame> savedGame(const Store& store);

// Save: the player's world position (under the Player keys and the saved game's) and the
// active scene's name.
bool saveGame(Engine& engine, Store& store);

// Continue after a game over, at the stored position. A player that is still there is moved
// there and revived (health and mana at their totals, not dead, its status switched on). A
// player that is gone (removed at its death, or being removed) comes back with the map: the
// active scene is loaded again and, once it has started, the player it brings is placed at
// the stored position (and the keys written again); `store` must outlive that reload.
bool continueGame(Engine& engine, Store& store);

// Load: asks for the saved game's map to load at the end of this frame. A player that exists
// is placed at the saved position now; when it is kept across loads (and so comes along into the
// map) the engine's LoadGameFlag is set, so the map's spawner leaves it there. Once the map
// has started, the player there (carried or new) is placed at the saved position, the keys
// are written again, and the flag is cleared if no spawner took it (a map without one), so
// it cannot hold back a later map's spawner. `store` must outlive the load (it is a service).
// With no saved map, or one the engine does not know, nothing happens.
bool loadGame(Engine& engine, Store& store);

}  // namespace engine
