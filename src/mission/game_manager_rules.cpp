// The game manager's content rule: what the game flow cannot do without. The object is found
// by its tag; the HUD, the level switcher and the quest givers carry the quest flow; the player
// and mount carry the saved positions; and quest giver i (child i of LevelNPC_Manager) offers
// lvls[i]. The AudioManager may be left out (the flow is then silent).
#include <string>

#include "game_common/content_rules.h"
#include "game_common/scene_names.h"
#include "mission/game_manager.h"
#include "mission/hud_popup_manager.h"
#include "mission/lvl.h"
#include "mission/quest_giver.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"

namespace outrider::rules {

void checkGameManager(const GameManager& self, engine::RuleReport& report) {
    sceneLoadedByName(kMenuScene, "GameManager", report);
    if (!self.gameObject().compareTag("GameManager"))
        report.problem("", "the object '" + self.gameObject().name() + "' is tagged '" +
                               self.gameObject().tag() +
                               "'; the level switcher and the quest givers find the "
                               "GameManager by the tag 'GameManager'");
    assigned(self.hudPopupManager, "hudPopupManager", report);
    if (assigned(self.Player, "Player", report) && !self.Player->gameObject().compareTag("Player"))
        report.problem("Player", "object '" + self.Player->gameObject().name() + "' is tagged '" +
                                     self.Player->gameObject().tag() +
                                     "'; quest givers open the quest panel only for 'Player'");
    assigned(self.PLayerRide, "PLayerRide", report);
    const bool hasLevels = assigned(self.QuestSystem, "QuestSystem", report);
    const bool hasGivers = assigned(self.LevelNPC_Manager, "LevelNPC_Manager", report);
    if (!hasLevels || !hasGivers) return;

    const std::size_t levels = self.QuestSystem->lvls.size();
    const engine::Transform& container = self.LevelNPC_Manager->transform();
    if (container.childCount() < levels)
        report.problem("LevelNPC_Manager",
                       "'" + self.LevelNPC_Manager->name() + "' has " +
                           std::to_string(container.childCount()) +
                           (container.childCount() == 1 ? " quest giver" : " quest givers") +
                           " for " + std::to_string(levels) +
                           " levels; quest giver i offers lvls/i");
    for (std::size_t i = 0; i < levels && i < container.childCount(); ++i) {
        const engine::GameObject& giver = container.child(i)->gameObject();
        if (!giver.getComponent<QuestGiver>())
            report.problem("LevelNPC_Manager", "child " + std::to_string(i) + " '" + giver.name() +
                                                   "' has no LevelNPC; quest giver " +
                                                   std::to_string(i) + " offers lvls/" +
                                                   std::to_string(i));
    }
}

}  // namespace outrider::rules
