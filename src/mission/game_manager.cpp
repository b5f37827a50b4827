// The game manager's start-up (saved positions, score, rate flag), its keys, pause and resume,
// and the start button. The end of a level is in game_manager_level_end.cpp, rating and
// adverts in game_manager_rating.cpp, the content rule in game_manager_rules.cpp.
#include "mission/game_manager.h"

#include <string>

#include "game_common/store_keys.h"
#include "mission/audio_manager.h"
#include "mission/fail_reasons.h"
#include "mission/hud_popup_manager.h"
#include "mission/level_manager.h"
#include "mission/lvl.h"
#include "platform/core/engine.h"
#include "platform/core/type_info.h"
#include "platform/input/input.h"
#include "platform/packages/ads/adverts.h"
#include "platform/store/store.h"

namespace outrider {

namespace {

constexpr double kPausedTimeScale = 0.001;
// Escape on a keyboard, Start on a game controller.
constexpr const char* kPauseKey = "escape";

}  // namespace

// Gives null both when no object has the tag and when the tagged object has no GameManager, so
// callers must test the result.
GameManager* GameManager::find(engine::Engine& engine) {
    engine::GameObject* tagged = engine.findWithTag("GameManager");
    return tagged ? tagged->getComponent<GameManager>() : nullptr;
}

void GameManager::describe(engine::TypeInfo<GameManager>& t) {
    t.name("GameManager")
        .field("hudPopupManager", &GameManager::hudPopupManager)
        .field("AudioManager", &GameManager::AudioManager)
        .field("QuestSystem", &GameManager::QuestSystem)
        .field("LevelNPC_Manager", &GameManager::LevelNPC_Manager)
        .field("Player", &GameManager::Player)
        .field("PLayerRide", &GameManager::PLayerRide)
        .field("levelManager", &GameManager::levelManager)
        .method("OnPause", &GameManager::OnPause)
        .method("OnResume", &GameManager::OnResume)
        .method("onSuccess", &GameManager::onSuccess)
        .method("onFail", &GameManager::onFail)
        .method("onFailBecause", &GameManager::onFailBecause)
        .method("StartOK", &GameManager::StartOK)
        .method("onReload", &GameManager::onReload)
        .method("onHome", &GameManager::onHome)
        .method("onNextLevel", &GameManager::onNextLevel)
        .method("onHomeSuccess", &GameManager::onHomeSuccess)
        .method("onRateUs", &GameManager::onRateUs)
        .method("OnRateUsLater", &GameManager::OnRateUsLater)
        .method("onVideoSkip", &GameManager::onVideoSkip)
        .method("onHideObjective", &GameManager::onHideObjective)
        .method("SavePosition", &GameManager::SavePosition)
        .rule(rules::checkGameManager);
}

void GameManager::awake() {
    Rateds = kRatedKey;
}

void GameManager::start() {
    if (auto* ads = adverts())
        for (int placement : kRewardedChain) ads->loadRewarded(placement);

    engine().time().setTimeScale(kNormalTimeScale);

    auto* store = engine().findService<engine::Store>();
    if (store) {
        if (store->hasKey(Rateds))
            Rated = store->getInt(Rateds) == 1;
        else
            store->setInt(Rateds, 0);
    }

    if (store && store->hasKey(kPlayerPositionKeys.x)) {
        engine().log().info("has Px");
        if (Player) Player->setPosition(GetplayerPositionPref());
        if (PLayerRide) PLayerRide->setPosition(GetRidePositionPref());
    } else {
        engine().log().info("has no Px");
        SetplayerPositionPref(Player);
        SetRidePositionPref(PLayerRide);
    }

    if (store && !store->hasKey(kScoreKey)) store->setInt(kScoreKey, 0);
    // The balance shows whatever else the store holds: coins earned or spent on the selection
    // screen before the first saved position are the player's too.
    showScore();
}

void GameManager::update() {
    auto* input = engine().findService<engine::Input>();
    if (!input) return;
    if (input->getKeyUp("0")) {
        onFailBecause(failReasons::developerKey());
        return;
    }
    if (input->getKeyUp("1")) onSuccess();
    if (input->getKeyDown(kPauseKey)) togglePause();
}

void GameManager::togglePause() {
    if (!hudPopupManager) return;
    // As the pause popup's resume button, and the HUD's pause button, do: only where they show.
    if (hudPopupManager->pausePopupShown()) {
        OnResume();
        return;
    }
    if (hudPopupManager->pauseButtonTakesPress()) OnPause();
}

void GameManager::OnPause() {
    showAdvertChain();
    if (hudPopupManager) hudPopupManager->showPausePopup();
    if (AudioManager) AudioManager->PlaySound(AudioManager->popUpSound);
    engine().time().setTimeScale(kPausedTimeScale);
    if (levelManager) {
        levelManager->UseTimer = false;
        levelManager->holdBriefing(true);
    }
}

void GameManager::OnResume() {
    engine().time().setTimeScale(kNormalTimeScale);
    playClick();
    if (levelManager) levelManager->holdBriefing(false);
    // A pause during a level's opening comes back to its briefing or start button, which need
    // the popup canvas as much as before the pause.
    if (hudPopupManager) hudPopupManager->closePausePopups();
    // The countdown runs once the level is started, not during its opening.
    if (levelManager && levelManager->isTimeTrial && levelManager->hasStarted())
        levelManager->UseTimer = true;
}

void GameManager::StartOK() {
    if (hudPopupManager) hudPopupManager->closeStartButton();
    playClick();

    // The countdown and the clock belong to the running level; without one there is
    // nothing to start or hide.
    if (!levelManager) {
        engine().log().warning("GameManager.StartOK: no level is running");
        return;
    }
    levelManager->startPressed();
    if (levelManager->isTimeTrial) {
        levelManager->UseTimer = true;
        return;
    }
    if (hudPopupManager) hudPopupManager->hideClock();
}

void GameManager::onVideoSkip() {
    playClick();
}

void GameManager::onHideObjective() {
    if (hudPopupManager) hudPopupManager->closeObjectivePanel();
}

void GameManager::SavePosition() {
    SetplayerPositionPref(Player);
    SetRidePositionPref(PLayerRide);
}

void GameManager::SetplayerPositionPref(const engine::Ref<engine::Transform>& PT) {
    storePosition(kPlayerPositionKeys, PT);
}

void GameManager::SetRidePositionPref(const engine::Ref<engine::Transform>& PT) {
    storePosition(kMountPositionKeys, PT);
}

glm::vec3 GameManager::GetplayerPositionPref() const {
    return storedPosition(kPlayerPositionKeys);
}

glm::vec3 GameManager::GetRidePositionPref() const {
    return storedPosition(kMountPositionKeys);
}

void GameManager::storePosition(const PositionKeys& keys,
                                const engine::Ref<engine::Transform>& PT) {
    auto* store = engine().findService<engine::Store>();
    if (!store || !PT) return;
    store->setFloat(keys.x, PT->position().x);
    store->setFloat(keys.y, PT->position().y);
    store->setFloat(keys.z, PT->position().z);
}

glm::vec3 GameManager::storedPosition(const PositionKeys& keys) const {
    const auto* store = engine().findService<engine::Store>();
    if (!store) return glm::vec3(0.f);
    return {store->getFloat(keys.x), store->getFloat(keys.y), store->getFloat(keys.z)};
}

void GameManager::playClick() {
    if (AudioManager) AudioManager->PlaySound(AudioManager->Click);
}

void GameManager::showScore() {
    auto* store = engine().findService<engine::Store>();
    if (store && hudPopupManager) hudPopupManager->showScore(store->getInt(kScoreKey));
}

}  // namespace outrider
