/*
 * Carries the player from one scene to the next, and lets chosen objects come along. A trigger
 * contact is filtered by tag and freeze state, then the spawn point name is left on the character,
 * and only after that is the scene load requested. The second behaviour detaches its object once
 * at start and then polls its player reference every frame to decide when to go.
 */
#include "player/scene_travel.h"

#include "checkpoints/global_condition.h"
#include "game_common/content_rules.h"
#include "platform/core/engine.h"
#include "platform/packages/rpg/character_status.h"

namespace outrider {

namespace {

constexpr const char* kPlayerTag = "Player";
constexpr const char* kMountTag = "Mount";

// Content rule: a teleporter is met through a trigger and sends the player to a scene of the
// content.
void checkTeleporter(const TeleporterC& self, engine::RuleReport& report) {
    const std::string who = "TeleporterC on '" + self.gameObject().name() + "'";
    if (!rules::hasTrigger(self.gameObject()))
        report.problem("", who +
                               " has no trigger collider, so the player can never enter it; "
                               "add a collider with isTrigger set");
    rules::sceneLoadedByName(self.teleportToMap, who, report);
}

}  // namespace

void TeleporterC::describe(engine::TypeInfo<TeleporterC>& t) {
    t.name("TeleporterC")
        .field("teleportToMap", &TeleporterC::teleportToMap)
        .field("spawnPointName", &TeleporterC::spawnPointName)
        .field("allowMountEnter", &TeleporterC::allowMountEnter)
        .method("ChangeMap", &TeleporterC::ChangeMap)
        .rule(checkTeleporter);
}

void TeleporterC::onTriggerEnter(engine::Collider& other) {
    engine::GameObject& entering = other.gameObject();
    if (!entering.compareTag(kPlayerTag)) return;
    // The freeze flag counts only when allowMountEnter is false; with the default of true a frozen
    // player is still taken.
    if (!allowMountEnter && engine().record<GlobalConditions>().freezePlayer) return;
    // The status sits on the character, whose collider may be on a child object.
    if (auto* status = entering.getComponentInParent<engine::CharacterStatus>())
        status->spawnPointName = spawnPointName;
    else
        engine().log().warning("TeleporterC on '" + name() + "': '" + entering.name() +
                               "' has no CharacterStatus to take the spawn point '" +
                               spawnPointName + "'; it is sent to '" + teleportToMap +
                               "' without one");
    // The spawn point name has to be written before this call, because the load replaces the
    // current scene.
    ChangeMap();
}

// Also registered as a callable method, and a direct call skips the filters and writes no spawn
// point.
void TeleporterC::ChangeMap() {
    engine::Engine& e = engine();
    // Mounts get their message while the old scene is still current, and one without a handler is
    // accepted silently.
    for (engine::GameObject* mount : e.findAllWithTag(kMountTag))
        e.sendMessage(*mount, "DestroySelf", {}, engine::SendOptions::DontRequireReceiver);
    e.scenes().loadScene(teleportToMap);
}

void Unparent::describe(engine::TypeInfo<Unparent>& t) {
    t.name("Unparent").field("player", &Unparent::player);
}

void Unparent::start() {
    engine::Engine& e = engine();
    transform().setParent(nullptr, true);
    // A player that is already set wins over the tag search, which runs only this once.
    if (!player) {
        if (engine::GameObject* found = e.findWithTag("Player")) player = *found;
    }
    e.keepAcrossLoads(gameObject());
}

void Unparent::update() {
    // The pending check keeps a second destroy request from being made for an object already on
    // its way out.
    if (!player && !gameObject().removalPending()) engine().destroy(gameObject());
}

}  // namespace outrider
