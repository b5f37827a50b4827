// The end of a level: the success and failure sequences, and the buttons of their popups
// (next level, home, reload), with the completion keys they write.
#include <string>

#include "game_common/scene_names.h"
#include "game_common/store_keys.h"
#include "mission/game_manager.h"
#include "mission/hud_popup_manager.h"
#include "mission/level_reward.h"
#include "mission/lvl.h"
#include "mission/quest_giver.h"
#include "platform/core/engine.h"
#include "platform/store/store.h"

namespace outrider {

namespace {

// Ends a level in two halves around a wait: the running level's HUD is taken down at once, then
// the popup shows and the level object is switched off. The popup buttons save positions, write
// the completion key or load a scene. Both sequences copy the quest giver's index before waiting,
// so the second half acts on the same level; the success one also keeps it in completedLevelIndex_
// for the buttons.
constexpr double kFailurePopupTimeScale = 0.00001;
constexpr double kEndSequenceWait = 2.0;

}  // namespace

void GameManager::onSuccess() {
    showAdvertChain();
    startRoutine(Success());
}

engine::Routine GameManager::Success() {
    // The level this sequence ends, read once: a collider touching another quest giver
    // during the wait must not move the end of the sequence onto another level.
    const int index = engine().record<QuestGiverChoice>().index;
    completedLevelIndex_ = index;

    // With no level manager set, OnPause and OnResume skip the countdown, so a resume during the
    // wait cannot restart it.
    levelManager.reset();
    if (auto* store = engine().findService<engine::Store>()) {
        store->setInt(kScoreKey, store->getInt(kScoreKey) + kLevelReward);
        showScore();
    }
    if (hudPopupManager) hudPopupManager->takeDownLevel();
    if (auto* giver = questGiver(index, "Success")) giver->setActive(false);
    if (LevelNPC_Manager) LevelNPC_Manager->setActive(true);
    // The key goes into the store before the wait, so the win is recorded even if the scene is
    // left before the popup shows.
    if (auto* level = markLevelCompleted(index, "Success"))
        engine().log().info("level won: " + level->name());  // what play-throughs look for

    co_await engine::wait(kEndSequenceWait);

    if (hudPopupManager) hudPopupManager->showLevelComplete();
    if (auto* level = levelObject(index, "Success")) level->setActive(false);
}

void GameManager::onFail() {
    onFailBecause({});
}

void GameManager::onFailBecause(const std::string& reason) {
    showAdvertChain();
    startRoutine(failed(reason));
}

// The reason is taken by value because a coroutine keeps its own copy in its frame. A reference
// could outlive the caller's temporary string, such as the one update passes from
// failReasons::developerKey().
engine::Routine GameManager::failed(std::string reason) {
    const int index = engine().record<QuestGiverChoice>().index;

    if (hudPopupManager) {
        hudPopupManager->takeDownLevel();
        // Set before the popup opens, so it cannot show the reason of an earlier failure.
        hudPopupManager->setFailReason(reason);
    }
    levelManager.reset();

    co_await engine::wait(kEndSequenceWait);

    if (hudPopupManager) hudPopupManager->showLevelFailed();
    // Slowed only after the wait is over. At this scale 100 real seconds advance game time by
    // 0.001; onReload and onHome set the normal scale again.
    engine().time().setTimeScale(kFailurePopupTimeScale);
    if (auto* level = levelObject(index, "failed")) level->setActive(false);
}

void GameManager::onReload() {
    engine().time().setTimeScale(kNormalTimeScale);
    playClick();
    // After the reload, start() reads these positions back and puts player and mount where they
    // stood.
    SavePosition();
    engine().scenes().reloadScene();
}

void GameManager::onHome() {
    showAdvertChain();
    engine().time().setTimeScale(kNormalTimeScale);
    playClick();
    SavePosition();
    engine().scenes().loadScene(kMenuScene);
}

void GameManager::onNextLevel() {
    showAdvertChain();
    playClick();
    // Usually repeats the 1 that Success already stored, which changes nothing.
    markLevelCompleted(completedLevel(), "onNextLevel");
    if (!hudPopupManager) return;
    // Only the popup goes here; the canvas stays on because the rate popup may need it next.
    hudPopupManager->hideLevelComplete();
    if (shouldAskForRating()) {
        // The rate popup takes the canvas over; its buttons give control back.
        askedForRating_ = true;
        hudPopupManager->showRateUs(true);
        return;
    }
    hudPopupManager->closePopupCanvas();
}

void GameManager::onHomeSuccess() {
    playClick();
    SavePosition();
    markLevelCompleted(completedLevel(), "onHomeSuccess");
    engine().scenes().loadScene(kMenuScene);
}

int GameManager::completedLevel() {
    // Index 0 is a real level, so only a negative value means that no success sequence has run.
    return completedLevelIndex_ >= 0 ? completedLevelIndex_
                                     : engine().record<QuestGiverChoice>().index;
}

engine::GameObject* GameManager::markLevelCompleted(int index, const char* operation) {
    auto* store = engine().findService<engine::Store>();
    engine::GameObject* level = levelObject(index, operation);
    // The key is the level object's own name, which levelsCompleted reads back, so level names
    // must differ to be counted apart.
    if (store && level) store->setInt(level->name(), 1);
    return level;
}

engine::GameObject* GameManager::levelObject(int index, const char* operation) {
    engine::GameObject* level = nullptr;
    // With three levels, 0 to 2 pass, while -1 and 3 give null and the warning, as does an empty
    // slot.
    if (QuestSystem && index >= 0 && static_cast<std::size_t>(index) < QuestSystem->lvls.size())
        level = QuestSystem->lvls[static_cast<std::size_t>(index)].get();
    if (!level)
        engine().log().warning(std::string("GameManager.") + operation +
                               ": no level object for quest giver " + std::to_string(index));
    return level;
}

engine::GameObject* GameManager::questGiver(int index, const char* operation) {
    engine::Transform* giver = nullptr;
    if (LevelNPC_Manager && index >= 0 &&
        static_cast<std::size_t>(index) < LevelNPC_Manager->transform().childCount())
        giver = LevelNPC_Manager->transform().child(static_cast<std::size_t>(index));
    if (!giver) {
        engine().log().warning(std::string("GameManager.") + operation + ": no quest giver " +
                               std::to_string(index));
        return nullptr;
    }
    return &giver->gameObject();
}

}  // namespace outrider
