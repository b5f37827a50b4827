#include "mission/lvl.h"
#include "mission/quest_giver.h"

#include <string>

#include "game_common/content_rules.h"
#include "mission/game_manager.h"
#include "mission/hud_popup_manager.h"
#include "mission/level_manager.h"
#include "mission/objective_manager.h"
#include "platform/core/engine.h"
#include "platform/store/store.h"

namespace outrider {

namespace {

// Content rule: every entry assigned, distinct names that are no other persistent key, and
// each level object with its LevelManager, ObjectiveManager and tag.
void checkLevels(const lvl& self, engine::RuleReport& report) {
    for (std::size_t i = 0; i < self.lvls.size(); ++i) {
        const std::string where = rules::elementPath("lvls", i);
        if (!rules::assigned(self.lvls[i], where, report)) continue;
        const engine::GameObject* level = self.lvls[i].get();
        // A level's name is its completion key: two levels with one name share one
        // completion, and a name that is another key overwrites that key.
        bool repeated = false;
        for (std::size_t j = 0; j < i && !repeated; ++j) {
            const engine::GameObject* earlier = self.lvls[j].get();
            if (!earlier) continue;
            if (earlier == level) {
                report.problem(where, "the same level object as " + rules::elementPath("lvls", j));
                repeated = true;
            } else if (earlier->name() == level->name()) {
                report.problem(where, "level name '" + level->name() + "' is used by " +
                                          rules::elementPath("lvls", j) +
                                          " too; a level's name is its completion key");
                repeated = true;
            }
        }
        if (repeated) continue;
        if (rules::isPersistentKey(level->name()))
            report.problem(where, "level name '" + level->name() +
                                      "' is a persistent key of the game; a level's name is "
                                      "its completion key");
        if (!level->getComponent<LevelManager>())
            report.problem(where, "level object '" + level->name() + "' has no LevelManager");
        if (!level->getComponent<ObjectiveManager>())
            report.problem(where, "level object '" + level->name() + "' has no ObjectiveManager");
        if (!level->compareTag("LevelManager"))
            report.problem(where, "level object '" + level->name() + "' is tagged '" +
                                      level->tag() +
                                      "'; the running level is found by the tag 'LevelManager'");
    }
}

}  // namespace

void lvl::describe(engine::TypeInfo<lvl>& t) {
    t.name("lvl");
    t.field("gameManager", &lvl::gameManager);
    t.field("lvls", &lvl::lvls);
    t.method("playLevel", &lvl::playLevel);
    t.rule(checkLevels);
}

void lvl::awake() {
    engine::Engine& e = engine();
    gameManager = GameManager::find(e);

    engine::Store* store = e.findService<engine::Store>();
    engine::GameObject* givers = gameManager ? gameManager->LevelNPC_Manager.get() : nullptr;
    for (std::size_t i = 0; i < lvls.size(); ++i) {
        engine::GameObject* level = lvls[i].get();
        if (!level) {
            e.log().warning("No Level Found at index " + std::to_string(i));
            continue;
        }
        level->setActive(false);

        if (!store || !givers || store->getInt(level->name(), 0) != 1) continue;
        // A completed level's quest giver goes, so the level cannot be taken again.
        if (i >= givers->transform().childCount()) {
            e.log().warning("No quest giver for completed level '" + level->name() + "'");
            continue;
        }
        givers->transform().child(i)->gameObject().setActive(false);
    }
}

void lvl::playLevel() {
    engine::Engine& e = engine();
    const int i = engine().record<QuestGiverChoice>().index;
    // Nothing changes unless the index names a level object with its manager: a half-made
    // switch would leave the quest givers hidden with no level to finish.
    if (i < 0 || static_cast<std::size_t>(i) >= lvls.size() || !lvls[static_cast<std::size_t>(i)]) {
        e.log().warning("No Level Found at index " + std::to_string(i));
        return;
    }
    engine::GameObject& level = *lvls[static_cast<std::size_t>(i)];
    LevelManager* manager = level.getComponent<LevelManager>();
    if (!manager) {
        e.log().warning("No LevelManager on level '" + level.name() + "'");
        return;
    }

    if (gameManager) gameManager->levelManager = manager;
    level.setActive(true);
    if (!gameManager) return;
    if (gameManager->hudPopupManager) gameManager->hudPopupManager->HideQuest();
    if (gameManager->LevelNPC_Manager) gameManager->LevelNPC_Manager->setActive(false);
}

}  // namespace outrider
