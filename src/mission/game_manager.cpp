#include "mission/game_manager.h"
#include "mission/quest_giver.h"

#include <string>

#include "mission/audio_manager.h"
#include "game_common/content_rules.h"
#include "mission/fail_reasons.h"
#include "game_common/game_settings.h"
#include "mission/hud_popup_manager.h"
#include "mission/level_manager.h"
#include "mission/lvl.h"
#include "platform/app/app.h"
#include "platform/core/engine.h"
#include "platform/core/type_info.h"
#include "platform/input/input.h"
#include "platform/packages/ads/adverts.h"
#include "platform/store/store.h"
#include "platform/ui/ui_events.h"

namespace outrider {

namespace {

constexpr double kPausedTimeScale = 0.001;
// Escape on a keyboard, Start on a game controller.
constexpr const char* kPauseKey = "escape";
constexpr double kFailurePopupTimeScale = 0.00001;
constexpr double kNormalTimeScale = 1.0;
constexpr double kEndSequenceWait = 2.0;
constexpr int kSuccessReward = 500;
constexpr const char* kMenuScene = "Menu";  // where the home buttons go

// The rewarded placements tried in order, then the interstitial that stands in for them.
constexpr int kRewardedChain[] = {2, 3, 4};
constexpr int kChainFallbackInterstitial = 3;
constexpr int kRateInterstitial = 4;
// The rate popup comes at a natural break: Continue after a win, once this many levels are won.
constexpr int kLevelsWonBeforeRating = 2;

void show(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->setActive(active);
}

void enable(const engine::Ref<engine::Canvas>& canvas, bool enabled) {
    if (canvas) canvas->setEnabled(enabled);
}

// The advert network's shared instance, or null when the engine has none.
engine::Adverts* adverts(const engine::Engine& e) {
    return e.findService<engine::Adverts>();
}

// Content rule: what the game flow cannot do without. The object is found by its tag; the
// HUD, the level switcher and the quest givers carry the quest flow; the player and mount
// carry the saved positions; and quest giver i (child i of LevelNPC_Manager) offers lvls[i].
// The AudioManager may be left out (the flow is then silent).
void checkGameManager(const GameManager& self, engine::RuleReport& report) {
    rules::sceneLoadedByName(kMenuScene, "GameManager", report);
    if (!self.gameObject().compareTag("GameManager"))
        report.problem("", "the object '" + self.gameObject().name() + "' is tagged '" +
                               self.gameObject().tag() +
                               "'; the level switcher and the quest givers find the "
                               "GameManager by the tag 'GameManager'");
    rules::assigned(self.hudPopupManager, "hudPopupManager", report);
    if (rules::assigned(self.Player, "Player", report) &&
        !self.Player->gameObject().compareTag("Player"))
        report.problem("Player", "object '" + self.Player->gameObject().name() + "' is tagged '" +
                                     self.Player->gameObject().tag() +
                                     "'; quest givers open the quest panel only for 'Player'");
    rules::assigned(self.PLayerRide, "PLayerRide", report);
    const bool hasLevels = rules::assigned(self.QuestSystem, "QuestSystem", report);
    const bool hasGivers = rules::assigned(self.LevelNPC_Manager, "LevelNPC_Manager", report);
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

}  // namespace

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
        .rule(checkGameManager);
}

void GameManager::awake() {
    Rateds = "Rated";
}

void GameManager::start() {
    if (auto* ads = adverts(engine()))
        for (int placement : kRewardedChain) ads->loadRewarded(placement);

    engine().time().setTimeScale(kNormalTimeScale);

    auto* store = engine().findService<engine::Store>();
    if (store) {
        if (store->hasKey(Rateds))
            Rated = store->getInt(Rateds) == 1;
        else
            store->setInt(Rateds, 0);
    }

    if (store && store->hasKey("Px")) {
        engine().log().info("has Px");
        if (Player) Player->setPosition(GetplayerPositionPref());
        if (PLayerRide) PLayerRide->setPosition(GetRidePositionPref());
    } else {
        engine().log().info("has no Px");
        SetplayerPositionPref(Player);
        SetRidePositionPref(PLayerRide);
    }

    if (store && !store->hasKey("Score")) store->setInt("Score", 0);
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
    const engine::GameObject* popup = hudPopupManager->PausePopup.get();
    if (popup && popup->activeInHierarchy()) {
        OnResume();
        return;
    }
    engine::Button* pause = hudPopupManager->PauseButton.get();
    if (pause && engine::clickRefusal(*pause) == engine::ClickResult::Clicked) OnPause();
}

void GameManager::OnPause() {
    showAdvertChain();
    if (hudPopupManager) {
        enable(hudPopupManager->PopCanvas, true);
        hudPopupManager->onHideHUD();
        show(hudPopupManager->PausePopup, true);
    }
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
    if (hudPopupManager) {
        show(hudPopupManager->PausePopup, false);
        show(hudPopupManager->LevelFailPopup, false);
        // A pause during a level's opening comes back to its briefing or start button, which
        // need the popup canvas as much as before the pause.
        enable(hudPopupManager->PopCanvas, hudPopupManager->popCanvasInUse());
        hudPopupManager->onShowHUD();
    }
    // The countdown runs once the level is started, not during its opening.
    if (levelManager && levelManager->isTimeTrial && levelManager->hasStarted())
        levelManager->UseTimer = true;
}

void GameManager::onSuccess() {
    showAdvertChain();
    startRoutine(Success());
}

engine::Routine GameManager::Success() {
    // The level this sequence ends, read once: a collider touching another quest giver
    // during the wait must not move the end of the sequence onto another level.
    const int index = engine().record<QuestGiverChoice>().index;
    completedLevelIndex_ = index;

    levelManager.reset();
    if (auto* store = engine().findService<engine::Store>()) {
        store->setInt("Score", store->getInt("Score") + kSuccessReward);
        showScore();
    }
    if (hudPopupManager) {
        hudPopupManager->onHideHUD();
        hudPopupManager->showLevelHUD(false);
        hudPopupManager->hideOpening();
    }
    if (auto* giver = questGiver(index, "Success")) giver->setActive(false);
    show(LevelNPC_Manager, true);
    if (auto* level = markLevelCompleted(index, "Success"))
        engine().log().info("level won: " + level->name());  // what play-throughs look for

    co_await engine::wait(kEndSequenceWait);

    if (hudPopupManager) {
        show(hudPopupManager->LevelUpPopup, true);
        enable(hudPopupManager->PopCanvas, true);
    }
    if (auto* level = levelObject(index, "Success")) level->setActive(false);
}

void GameManager::onFail() {
    onFailBecause({});
}

void GameManager::onFailBecause(const std::string& reason) {
    showAdvertChain();
    startRoutine(failed(reason));
}

engine::Routine GameManager::failed(std::string reason) {
    const int index = engine().record<QuestGiverChoice>().index;

    if (hudPopupManager) {
        hudPopupManager->onHideHUD();
        hudPopupManager->showLevelHUD(false);
        hudPopupManager->hideOpening();
        hudPopupManager->setFailReason(reason);
    }
    levelManager.reset();

    co_await engine::wait(kEndSequenceWait);

    if (hudPopupManager) {
        show(hudPopupManager->LevelFailPopup, true);
        enable(hudPopupManager->PopCanvas, true);
    }
    engine().time().setTimeScale(kFailurePopupTimeScale);
    if (auto* level = levelObject(index, "failed")) level->setActive(false);
}

void GameManager::StartOK() {
    if (hudPopupManager) {
        if (hudPopupManager->StartOKButton)
            hudPopupManager->StartOKButton->gameObject().setActive(false);
        enable(hudPopupManager->PopCanvas, false);
        hudPopupManager->onShowHUD();
    }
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
    if (!hudPopupManager) return;
    // A clock widget placed straight under the HUD canvas is never hidden: hiding its parent
    // would hide the whole HUD.
    const engine::Transform* hudTransform =
        hudPopupManager->HUD ? &hudPopupManager->HUD->transform() : nullptr;
    auto hideParent = [&](const engine::Component& widget) {
        engine::Transform* parent = widget.transform().parent();
        if (parent && parent != hudTransform) parent->gameObject().setActive(false);
    };
    if (hudPopupManager->TimeText) hideParent(*hudPopupManager->TimeText);
    if (hudPopupManager->TimeBar) hideParent(*hudPopupManager->TimeBar);
}

void GameManager::onReload() {
    engine().time().setTimeScale(kNormalTimeScale);
    playClick();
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
    markLevelCompleted(completedLevelIndex_ >= 0 ? completedLevelIndex_ : engine().record<QuestGiverChoice>().index,
                       "onNextLevel");
    if (!hudPopupManager) return;
    show(hudPopupManager->LevelUpPopup, false);
    if (shouldAskForRating()) {
        // The rate popup takes the canvas over; its buttons give control back.
        askedForRating_ = true;
        show(hudPopupManager->RateUsPopup, true);
        return;
    }
    enable(hudPopupManager->PopCanvas, false);
    hudPopupManager->onShowHUD();
}

bool GameManager::shouldAskForRating() const {
    return !Rated && !askedForRating_ && hudPopupManager && hudPopupManager->RateUsPopup &&
           levelsCompleted() >= kLevelsWonBeforeRating;
}

int GameManager::levelsCompleted() const {
    const auto* store = engine().findService<engine::Store>();
    if (!store || !QuestSystem) return 0;
    int won = 0;
    for (const auto& level : QuestSystem->lvls)
        if (level && store->getInt(level->name()) == 1) ++won;
    return won;
}

void GameManager::giveControlBackAfterPopup() {
    if (!hudPopupManager || hudPopupManager->popCanvasInUse()) return;
    enable(hudPopupManager->PopCanvas, false);
    hudPopupManager->onShowHUD();
}

void GameManager::onHomeSuccess() {
    playClick();
    SavePosition();
    markLevelCompleted(completedLevelIndex_ >= 0 ? completedLevelIndex_ : engine().record<QuestGiverChoice>().index,
                       "onHomeSuccess");
    engine().scenes().loadScene(kMenuScene);
}

void GameManager::onRateUs() {
    if (auto* ads = adverts(engine())) ads->showInterstitial(kRateInterstitial);
    Rated = true;
    if (auto* store = engine().findService<engine::Store>()) store->setInt(Rateds, 1);
    playClick();
    if (hudPopupManager) show(hudPopupManager->RateUsPopup, false);
    giveControlBackAfterPopup();

    if (const auto* settings = engine().findService<GameSettings>()) {
        if (auto refusal = storeSettingsRefusal(settings->storeScheme, settings->storeHost))
            engine().log().warning("GameManager.onRateUs: store page settings refused (" +
                                   *refusal + "); the default store page is opened");
    }
    if (auto* app = engine().findService<engine::App>()) app->openURL(storePageUrl(engine()));
}

void GameManager::OnRateUsLater() {
    Rated = false;
    if (auto* store = engine().findService<engine::Store>()) store->setInt(Rateds, 0);
    if (hudPopupManager) show(hudPopupManager->RateUsPopup, false);
    giveControlBackAfterPopup();
    playClick();
}

void GameManager::onVideoSkip() {
    playClick();
}

void GameManager::onHideObjective() {
    if (!hudPopupManager) return;
    enable(hudPopupManager->PopCanvas, false);
    if (hudPopupManager->ObjectiveList) hudPopupManager->ObjectiveList->hide();
}

void GameManager::SavePosition() {
    SetplayerPositionPref(Player);
    SetRidePositionPref(PLayerRide);
}

void GameManager::SetplayerPositionPref(const engine::Ref<engine::Transform>& PT) {
    auto* store = engine().findService<engine::Store>();
    if (!store || !PT) return;
    store->setFloat("Px", PT->position().x);
    store->setFloat("Py", PT->position().y);
    store->setFloat("Pz", PT->position().z);
}

void GameManager::SetRidePositionPref(const engine::Ref<engine::Transform>& PT) {
    auto* store = engine().findService<engine::Store>();
    if (!store || !PT) return;
    store->setFloat("Rx", PT->position().x);
    store->setFloat("Ry", PT->position().y);
    store->setFloat("Rz", PT->position().z);
}

glm::vec3 GameManager::GetplayerPositionPref() const {
    const auto* store = engine().findService<engine::Store>();
    if (!store) return glm::vec3(0.f);
    return {store->getFloat("Px"), store->getFloat("Py"), store->getFloat("Pz")};
}

glm::vec3 GameManager::GetRidePositionPref() const {
    const auto* store = engine().findService<engine::Store>();
    if (!store) return glm::vec3(0.f);
    return {store->getFloat("Rx"), store->getFloat("Ry"), store->getFloat("Rz")};
}

void GameManager::showAdvertChain() {
    auto* ads = adverts(engine());
    if (!ads) return;
    for (int placement : kRewardedChain) {
        if (ads->isRewardedAvailable(placement)) {
            ads->showRewarded(placement);
            return;
        }
    }
    ads->showInterstitial(kChainFallbackInterstitial);
}

engine::GameObject* GameManager::markLevelCompleted(int index, const char* operation) {
    auto* store = engine().findService<engine::Store>();
    engine::GameObject* level = levelObject(index, operation);
    if (store && level) store->setInt(level->name(), 1);
    return level;
}

engine::GameObject* GameManager::levelObject(int index, const char* operation) {
    engine::GameObject* level = nullptr;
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

void GameManager::playClick() {
    if (AudioManager) AudioManager->PlaySound(AudioManager->Click);
}

void GameManager::showScore() {
    auto* store = engine().findService<engine::Store>();
    if (store && hudPopupManager && hudPopupManager->ScoreText)
        hudPopupManager->ScoreText->text = std::to_string(store->getInt("Score"));
}

}  // namespace outrider
