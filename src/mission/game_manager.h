#pragma once
// GameManager: the game flow of the gameplay scene, on the object tagged "GameManager" beside
// the HUD_PopupManager.
//
// It owns what happens around the levels: restoring the player and mount to their saved
// positions when the scene starts (or saving them on the first run), the score display and
// the rate flag, pausing and resuming (time scale 0.001 and 1), the success and failure
// sequences that end a level, the popup buttons that leave a finished level (next level,
// home, reload), rating the app, and two debug keys (releasing "0" fails, "1" wins).
//
// Adverts: pausing, winning, failing, going home and moving on to the next level each request
// exactly one advert through `showAdvertChain`: rewarded video 2, 3 or 4, whichever is ready
// first, else interstitial 3. Rating always shows interstitial 4. Nothing waits for an advert.
//
// Persistent keys: "Px"/"Py"/"Pz" and "Rx"/"Ry"/"Rz" (player and mount positions, floats),
// "Score" (+500 per level won), "Rated" (1 after choosing to rate), and the name of each level
// object (1 once that level is won).
//
// `levelManager` is set by the running level (its own start-up and `lvl::playLevel`) and
// cleared at the start of both end sequences, so a pause during their 2 s wait no longer
// touches the countdown. A pause during a level's opening holds its briefing and start
// button, and the resume gives them back on an enabled popup canvas; the countdown restarts
// on resume only once the start button has been pressed.
//
// Both end sequences take the level-only HUD down (clock, objective list, guide arrow, message
// line); the failure popup shows the reason it was given (`onFailBecause`). Continue after a
// win asks for a rating once per scene run, once two levels are won, until the player rates.
//
// The level an end sequence finishes is the one of the quest giver touched last
// (the engine's `QuestGiverChoice`), read once when the sequence begins: its quest giver and
// level object are the ones hidden, and its name is the completion key the popup's buttons
// write again, even if something walks into another quest giver in the meantime. An index
// with no level object or no quest giver is a scene error: it is logged as a warning, that
// step is skipped and the rest of the sequence runs. The start button with no level running
// still closes itself and brings the HUD back; there is no countdown or clock to touch.
#include <string>

#include <glm/vec3.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/core/routine.h"
#include "platform/core/type_registry.h"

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
    std::string Rateds = "Rated";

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
    // Position keys: world position of PT under "Px"/"Py"/"Pz" (player) or "Rx"/"Ry"/"Rz"
    // (mount); the getters read them back, 0 for a missing key.
    void SetplayerPositionPref(const engine::Ref<engine::Transform>& PT);
    void SetRidePositionPref(const engine::Ref<engine::Transform>& PT);
    glm::vec3 GetplayerPositionPref() const;
    glm::vec3 GetRidePositionPref() const;

    // The end sequences started by onSuccess and onFail.
    engine::Routine Success();
    engine::Routine failed(std::string reason);

    // Requests exactly one advert: rewarded 2, 3 or 4, the first ready, else interstitial 3.
    void showAdvertChain();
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

}  // namespace outrider
