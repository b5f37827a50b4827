#pragma once
// GameManager: the game flow of the gameplay scene, on the object tagged "GameManager" beside
// the HUD_PopupManager: restoring or saving the player's and mount's positions at scene start,
// the score and the rate flag, pause and resume, the success and failure sequences that end a
// level and the popup buttons that leave one, rating the app, the adverts of all these, and
// two developer keys. The flow's rules (which level an end sequence finishes, which advert a
// step requests, the keys it stores) are in the folder's README, "The game flow".
#include <string>

#include <glm/vec3.hpp>

#include "game_common/store_keys.h"
#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/core/routine.h"
#include "platform/core/type_registry.h"

namespace engine {
class Adverts;
}

namespace outrider {

class HUD_PopupManager;
class AudioManager;
class lvl;
class LevelManager;

class GameManager : public engine::Behaviour {
public:
    // Scene fields, in declaration order.
    engine::Ref<HUD_PopupManager> hudPopupManager;
    engine::Ref<outrider::AudioManager> AudioManager;
    engine::Ref<lvl> QuestSystem;                      // the level switcher and its `lvls`
    engine::Ref<engine::GameObject> LevelNPC_Manager;  // child i is the quest giver of lvls[i]
    engine::Ref<engine::Transform> Player;
    engine::Ref<engine::Transform> PLayerRide;  // the player's mount
    // The running level's manager, or none between levels.
    engine::Ref<LevelManager> levelManager;

    // Runtime state (not scene content): the mirror of the stored rate flag, and its key.
    bool Rated = false;
    std::string Rateds = kRatedKey;

    void awake() override;
    void start() override;
    // The debug keys: releasing the main-row "0" calls onFail, else releasing "1" onSuccess.
    void update() override;

    // Button handlers and the operations other components call.
    void OnPause();
    void OnResume();
    // The pause key: pauses where the HUD's pause button shows, resumes from the pause popup.
    void togglePause();
    void onSuccess();
    // The failure sequence; the failure popup gives no reason.
    void onFail();
    // The same, the failure popup saying why the level was lost (empty: no reason line).
    void onFailBecause(const std::string& reason);
    void StartOK();
    void onReload();
    void onHome();
    void onNextLevel();
    void onHomeSuccess();
    void onRateUs();
    void OnRateUsLater();
    void onVideoSkip();
    void onHideObjective();
    void SavePosition();

    static void describe(engine::TypeInfo<GameManager>& t);
    // The scene's game manager: the one on the object tagged "GameManager", or null.
    static GameManager* find(engine::Engine& engine);

private:
    static constexpr double kNormalTimeScale = 1.0;
    // The rewarded placements the advert chain tries in order (loaded at start).
    static constexpr int kRewardedChain[] = {2, 3, 4};

    // Position keys: world position of PT under "Px"/"Py"/"Pz" (player) or "Rx"/"Ry"/"Rz"
    // (mount); the getters read them back, 0 for a missing key.
    void SetplayerPositionPref(const engine::Ref<engine::Transform>& PT);
    void SetRidePositionPref(const engine::Ref<engine::Transform>& PT);
    glm::vec3 GetplayerPositionPref() const;
    glm::vec3 GetRidePositionPref() const;
    void storePosition(const PositionKeys& keys, const engine::Ref<engine::Transform>& PT);
    glm::vec3 storedPosition(const PositionKeys& keys) const;

    // The end sequences started by onSuccess and onFail.
    engine::Routine Success();
    engine::Routine failed(std::string reason);

    // Requests exactly one advert: rewarded 2, 3 or 4, the first ready, else interstitial 3.
    void showAdvertChain();
    engine::Adverts* adverts() const;
    // The level the popup's buttons complete: the one the last success sequence completed, else
    // the quest giver met last.
    int completedLevel();
    // Stores the completion key of the level for quest giver `index`; returns its object.
    engine::GameObject* markLevelCompleted(int index, const char* operation);
    // Level object `index` of QuestSystem.lvls and quest giver `index` of LevelNPC_Manager;
    // null (and a debug line naming `operation`) when there is no such entry.
    engine::GameObject* levelObject(int index, const char* operation);
    engine::GameObject* questGiver(int index, const char* operation);
    void playClick();
    void showScore();
    // Whether Continue on the level-complete popup asks for a rating: not yet rated, not
    // asked since the scene loaded, and at least kLevelsWonBeforeRating levels won.
    bool shouldAskForRating() const;
    int levelsCompleted() const;
    // After the rate popup closes: the popup canvas off and the HUD back, unless something
    // else on the canvas still shows.
    void giveControlBackAfterPopup();

    // Index of the level the last success sequence completed (-1: none yet). The popup's
    // buttons mark that level, even if a collider has touched another quest giver since.
    int completedLevelIndex_ = -1;
    // The rate popup has been shown since the scene loaded ("Later" waits for the next load).
    bool askedForRating_ = false;
};

// The game manager's content rule (game_manager_rules.cpp), registered with the type.
namespace rules {
void checkGameManager(const GameManager& self, engine::RuleReport& report);
}

}  // namespace outrider
