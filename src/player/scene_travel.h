#pragma once
// Going from scene to scene with the player: the map teleporter, and the objects that follow
// the player across scene loads.
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/type_info.h"

namespace outrider {

// TeleporterC: a trigger volume that sends the player to another map. Only a collider tagged
// "Player" is taken, and not while GlobalConditions::freezePlayer is set unless
// `allowMountEnter` (the player may be frozen riding a toolkit mount). It writes
// `spawnPointName` into the player's CharacterStatus (the spawner of the next scene places the
// player there) and calls `ChangeMap`: every object tagged "Mount" is sent "DestroySelf" (no
// receiver needed), and the scene `teleportToMap` is loaded at once, replacing this one.
//
// A player without a CharacterStatus is still sent, with a warning that it keeps no spawn point.
class TeleporterC : public engine::Behaviour {
public:
    std::string teleportToMap = "Level1";
    std::string spawnPointName = "PlayerSpawn1";
    bool allowMountEnter = true;

    void onTriggerEnter(engine::Collider& other) override;
    void ChangeMap();

    static void describe(engine::TypeInfo<TeleporterC>& t);
};

// Unparent: an object that follows the player from scene to scene. When it starts it leaves
// its parent (keeping its world position, rotation and scale), finds the player (the object
// tagged "Player") unless `player` is set, and is kept across scene loads. Every frame, once
// the player is gone (removed, or never found), it removes its own object.
class Unparent : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> player;

    void start() override;
    void update() override;

    static void describe(engine::TypeInfo<Unparent>& t);
};

}  // namespace outrider
