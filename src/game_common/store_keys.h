#pragma once
// The game's persistent keys: every key the game stores under a fixed name, named once here
// for the code that reads and writes it and for the checker, which refuses level objects and
// character cards named like one of them (their own names are keys in the same store).
// Renaming a key here renames it everywhere; the stored name is what saved games hold, so a
// rename also loses what players saved under the old one.
//
// Ints unless marked; an absent key reads as 0. The toolkit's save-game keys are its own
// (platform/packages/rpg/save_load.h); they are listed here because they share the store.
#include <array>
#include <cstddef>
#include <string_view>

#include "platform/packages/rpg/save_load.h"

namespace outrider {

// The coin and score balance. Written by the gameplay scene (0 when missing, +500 per level
// won) and by the character cards (0 when missing, minus a character's price).
inline constexpr const char* kScoreKey = "Score";
// 1 once the player chose to rate the app, else 0. Written and read by the GameManager.
inline constexpr const char* kRatedKey = "Rated";
// The highest level the selection screen lets the player choose: 1 on the first run, raised
// only by levelmanager.UpdateLevel.
inline constexpr const char* kOpenLevelKey = "openlevel";
// The level number chosen last on the selection screen (1 on the first run); the running
// LevelManager reads it.
inline constexpr const char* kChosenLevelKey = "key";

// A position kept as three float keys, one per axis.
struct PositionKeys {
    const char* x;
    const char* y;
    const char* z;
};
// Where the player stood in the gameplay scene; the GameManager writes it (on first run, when
// going home, on SavePosition) and puts the player back there when the scene starts.
inline constexpr PositionKeys kPlayerPositionKeys{"Px", "Py", "Pz"};
// Where the mount stood in the gameplay scene, kept beside the player's by the GameManager.
inline constexpr PositionKeys kMountPositionKeys{"Rx", "Ry", "Rz"};

// Every fixed key in the store, the toolkit's included: a level object or character card
// named like one of these would overwrite it.
inline constexpr auto kPersistentKeys = std::to_array<std::string_view>({
    kScoreKey,
    kRatedKey,
    kOpenLevelKey,
    kChosenLevelKey,
    kPlayerPositionKeys.x,
    kPlayerPositionKeys.y,
    kPlayerPositionKeys.z,
    kMountPositionKeys.x,
    kMountPositionKeys.y,
    kMountPositionKeys.z,
    // Where the player last started a map (the game's player spawner, the toolkit's routines).
    engine::kPlayerXKey,
    engine::kPlayerYKey,
    engine::kPlayerZKey,
    // The toolkit's saved game.
    engine::kSavedSceneKey,
    engine::kSavedPlayerXKey,
    engine::kSavedPlayerYKey,
    engine::kSavedPlayerZKey,
});

namespace store_keys_detail {
constexpr bool allNamedAndDistinct(const decltype(kPersistentKeys)& keys) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i].empty()) return false;
        for (std::size_t j = i + 1; j < keys.size(); ++j)
            if (keys[i] == keys[j]) return false;
    }
    return true;
}
}  // namespace store_keys_detail

// Two keys under one name would overwrite each other's values.
static_assert(store_keys_detail::allNamedAndDistinct(kPersistentKeys),
              "a persistent key is empty or shares its name with another");

}  // namespace outrider
