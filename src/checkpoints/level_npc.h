#pragma once
// A quest giver: a character in the open world with a trigger volume. Quest givers are the
// children of GameManager::LevelNPC_Manager, one per level, in the order of lvl::lvls, so a
// giver's sibling index is the index of the level it offers.
//
// At start it registers its level's completion key (the level object's name) in the store
// with 0 when the key is missing. Whatever enters its trigger makes it the current giver
// (the engine's `QuestGiverChoice`); the player on foot then gets the quest panel, a mount gets
// told to dismount, and anything else changes nothing more.
//
// While the quest panel it opened stays open, the main camera turns to show the giver beside
// the player (ThirdPersonCamera::focusOn); it lets go when the panel closes (accepted or
// declined) or the giver goes away.
#include "mission/quest_giver.h"
#include "platform/core/behaviour.h"
#include "platform/core/contacts.h"

namespace outrider {

class GameManager;
class lvl;

class LevelNPC : public engine::Behaviour, public QuestGiver {
public:
    // The scene's game flow manager, found on the "GameManager"-tagged object at start.
    engine::Ref<GameManager> GM;
    // Held for the scene; the giver reaches the level list through GM.
    engine::Ref<::outrider::lvl> lvl;

    void start() override;
    void update() override;
    void onDisable() override;
    void onTriggerEnter(engine::Collider& other) override;

    static void describe(engine::TypeInfo<LevelNPC>& t);

private:
    void releaseCamera();
    bool holdsCamera_ = false;  // runtime state: the main camera is turned toward this giver
};

}  // namespace outrider
