/*
 * Turns a character's death into a call on the running level, choosing the outcome from the dying
 * object's tag first and its components after.
 */
#include "combat/death_hook.h"

#include "mission/level_manager.h"
#include "platform/core/engine.h"
#include "platform/packages/rpg/character_status.h"
#include "platform/packages/rpg/companion_ai.h"
#include "platform/packages/rpg/enemy_ai.h"
#include "platform/packages/rpg/ui_master.h"

namespace outrider {

void reportDeath(engine::CharacterStatus& dying) {
    engine::GameObject& object = dying.gameObject();
    engine::Engine& e = object.engine();
    if (object.compareTag("Player")) {
        // The windows close even when no level is running.
        if (auto* ui = object.getComponent<engine::UiMaster>()) ui->closeAllWindows();
        if (LevelManager* level = LevelManager::running(e))
            level->FailedBecause(failReasons::playerDown());
    } else if (object.getComponent<engine::CompanionAI>()) {
        // Tested before EnemyAI, so an object carrying both fails the level and completes no task.
        if (LevelManager* level = LevelManager::running(e))
            level->FailedBecause(failReasons::companionDown(object));
    } else if (object.getComponent<engine::EnemyAI>()) {
        if (LevelManager* level = LevelManager::running(e)) level->TaskCompleted(object.tag());
    }
}

}  // namespace outrider
