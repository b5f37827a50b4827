#pragma once
// The level content switcher. Every level of the gameplay scene is one scene object (its
// checkpoints, props, LevelManager and ObjectiveManager) listed in `lvls`, in level order;
// quest giver i (the i-th child of GameManager::LevelNPC_Manager) offers `lvls[i]`.
//
// As the scene loads, every level object is hidden, and so is the quest giver of every
// level whose completion key (the level object's name in the store) holds 1. When the
// player accepts the offer of the open quest panel, `playLevel` makes exactly that level
// live: it registers the level's LevelManager with the GameManager, shows the level object,
// closes the quest panel and hides all quest givers until the level ends.
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"

namespace outrider {

class GameManager;

class lvl : public engine::Behaviour {
public:
    // The scene's game flow manager, found on the "GameManager"-tagged object in awake().
    engine::Ref<GameManager> gameManager;
    // The level objects, in level order (scene content).
    std::vector<engine::Ref<engine::GameObject>> lvls;

    // Creation-time set-up: finds the GameManager, hides every level object and the quest
    // giver of every completed level.
    void awake() override;

    // Accept button of the quest panel: activates the level the engine's QuestGiverChoice names.
    // An index with no level object (or a level object without a LevelManager) is a scene
    // error: it is logged and nothing changes, so the panel stays open and nothing is lost.
    void playLevel();

    static void describe(engine::TypeInfo<lvl>& t);
};

}  // namespace outrider
