#pragma once
// What the game flow knows of quest givers, which are checkpoint-side components: which giver
// was met last, and the mark that makes a component one. The game flow never needs more, so
// the mission subsystem does not depend on the checkpoint subsystem.
namespace outrider {

// The quest giver a collider entered last, for the whole run of one engine (scene loads keep
// it): its sibling index under GameManager::LevelNPC_Manager is the chosen level, which the
// HUD's quest panel, the game flow and the level switcher read. A new game starts from 0.
struct QuestGiverChoice {
    int index = 0;
};

// Carried by every quest-giver component; the game flow's content rule checks that each giver
// slot holds one.
class QuestGiver {
public:
    virtual ~QuestGiver() = default;
};

}  // namespace outrider
