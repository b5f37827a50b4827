#pragma once
// SpawnPlayerC: the player's start point in a playable map. When it starts it either places
// the player who came along from the previous map at the spawn point that player's
// CharacterStatus names (its root moves, so the player's children keep their offsets), or,
// when the map has no player yet, makes one from `player` at its own pose, points the main
// camera's FollowCamera at it and locks the pointer. Either way it stores the player's
// position under "PlayerX", "PlayerY" and "PlayerZ" (where the toolkit's continue and load
// routines place the player), and for a carried-over player it removes the cameras tagged
// "MainCamera" that the new map brought, keeping the one the toolkit made for the player.
//
// The toolkit's `onLoadGame` (engine::LoadGameFlag, one per engine) is set by its load routine
// just before it loads a saved map: while it is set, a carried-over player keeps the position
// the load gave it. The first spawner that finds a player clears it.
#include "platform/core/behaviour.h"
#include "platform/core/type_info.h"

namespace outrider {

class SpawnPlayerC : public engine::Behaviour {
public:
    // The player template, copied when the map has no player yet.
    engine::Ref<engine::GameObject> player;
    // Runtime state: the main camera's transform, found while making a new player.
    engine::Ref<engine::Transform> mainCam;

    void start() override;

    static void describe(engine::TypeInfo<SpawnPlayerC>& t);

private:
    void placeCarriedOver(engine::GameObject& current);
    void spawnNew();
};

}  // namespace outrider
