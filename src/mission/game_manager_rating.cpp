// Rating the app and the adverts of the game flow.
#include "game_common/game_settings.h"
#include "mission/game_manager.h"
#include "mission/hud_popup_manager.h"
#include "mission/lvl.h"
#include "platform/app/app.h"
#include "platform/core/engine.h"
#include "platform/packages/ads/adverts.h"
#include "platform/store/store.h"

namespace outrider {

namespace {

// Handles the two answers of the rate popup, decides when to ask, and picks the advert for steps
// of the game flow. The answer is kept twice: in Rated for this scene and in the store, from which
// start() reads it back. onNextLevel asks shouldAskForRating, and either answer hides the popup
// before control returns to the player.
constexpr int kChainFallbackInterstitial = 3;
constexpr int kRateInterstitial = 4;
// The rate popup comes at a natural break: Continue after a win, once this many levels are won.
constexpr int kLevelsWonBeforeRating = 2;

}  // namespace

void GameManager::onRateUs() {
    if (auto* ads = adverts()) ads->showInterstitial(kRateInterstitial);
    // Pressing the button counts as having rated; no result is awaited from the store page.
    Rated = true;
    if (auto* store = engine().findService<engine::Store>()) store->setInt(Rateds, 1);
    playClick();
    // Must come before giveControlBackAfterPopup: popCanvasInUse counts a visible rate popup, and
    // the canvas would stay on.
    if (hudPopupManager) hudPopupManager->showRateUs(false);
    giveControlBackAfterPopup();

    if (const auto* settings = engine().findService<GameSettings>()) {
        if (auto refusal = storeSettingsRefusal(settings->storeScheme, settings->storeHost))
            engine().log().warning("GameManager.onRateUs: store page settings refused (" +
                                   *refusal + "); the default store page is opened");
    }
    if (auto* app = engine().findService<engine::App>()) app->openURL(storePageUrl(engine()));
}

void GameManager::OnRateUsLater() {
    // The question may come again, but askedForRating_ holds it back until the scene is next
    // loaded.
    Rated = false;
    if (auto* store = engine().findService<engine::Store>()) store->setInt(Rateds, 0);
    if (hudPopupManager) hudPopupManager->showRateUs(false);
    giveControlBackAfterPopup();
    playClick();
}

bool GameManager::shouldAskForRating() const {
    // After one win the count is 1 and the popup is held back; after a second, different level it
    // is 2 and the popup may show. The count comes last, so the stored keys are read only when the
    // other conditions hold.
    return !Rated && !askedForRating_ && hudPopupManager && hudPopupManager->hasRateUsPopup() &&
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
    hudPopupManager->closePopupCanvas();
}

engine::Adverts* GameManager::adverts() const {
    return engine().findService<engine::Adverts>();
}

void GameManager::showAdvertChain() {
    auto* ads = adverts();
    if (!ads) return;
    // Order decides, not just readiness: with 3 and 4 both ready and 2 not, 3 is shown.
    for (int placement : kRewardedChain) {
        if (ads->isRewardedAvailable(placement)) {
            ads->showRewarded(placement);
            return;
        }
    }
    ads->showInterstitial(kChainFallbackInterstitial);
}

}  // namespace outrider
