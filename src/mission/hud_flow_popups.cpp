// The game flow's popups: pause, the end of a level, the start button, rating.
#include <string>

#include "mission/hud_popup_manager.h"
#include "mission/level_reward.h"
#include "mission/widget_switches.h"
#include "platform/ui/ui_events.h"

namespace outrider {

using widgets::setCanvas;
using widgets::setShown;

// Switches the game flow's popups, which share one canvas, PopCanvas, laid over the play screen.
// Showing one needs both its own object and the canvas on, and the HUD and player controls are
// switched off or on around it. GameManager calls these methods and looks after time, sound and
// the store itself.
void HUD_PopupManager::showPausePopup() {
    setCanvas(PopCanvas, true);
    onHideHUD();
    setShown(PausePopup, true);
}

bool HUD_PopupManager::pausePopupShown() const {
    const engine::GameObject* popup = PausePopup.get();
    // Tests the whole hierarchy, so a popup switched on under an inactive parent does not count as
    // shown.
    return popup && popup->activeInHierarchy();
}

bool HUD_PopupManager::pauseButtonTakesPress() const {
    engine::Button* pause = PauseButton.get();
    return pause && engine::clickRefusal(*pause) == engine::ClickResult::Clicked;
}

void HUD_PopupManager::closePausePopups() {
    setShown(PausePopup, false);
    setShown(LevelFailPopup, false);
    // Runs after both popups are hidden, since popCanvasInUse would otherwise count them. A start
    // button still showing keeps the canvas on.
    setCanvas(PopCanvas, popCanvasInUse());
    onShowHUD();
}

void HUD_PopupManager::takeDownLevel() {
    onHideHUD();
    showLevelHUD(false);
    hideOpening();
}

void HUD_PopupManager::showLevelComplete() {
    if (engine::Text* reward = LevelRewardText.get()) reward->text = rewardGainText();
    setShown(LevelUpPopup, true);
    setCanvas(PopCanvas, true);
}

void HUD_PopupManager::hideLevelComplete() {
    setShown(LevelUpPopup, false);
}

void HUD_PopupManager::showLevelFailed() {
    setShown(LevelFailPopup, true);
    setCanvas(PopCanvas, true);
}

void HUD_PopupManager::closeStartButton() {
    setShown(StartOKButton, false);
    closePopupCanvas();
}

void HUD_PopupManager::hideClock() {
    const engine::Transform* hudTransform = HUD ? &HUD->transform() : nullptr;
    auto hideParent = [&](const engine::Component& widget) {
        engine::Transform* parent = widget.transform().parent();
        // Hides the panel around the widget. The check against the HUD's transform matters for a
        // widget placed straight on the HUD: hiding its parent would take the whole HUD away.
        if (parent && parent != hudTransform) parent->gameObject().setActive(false);
    };
    if (TimeText) hideParent(*TimeText);
    if (TimeBar) hideParent(*TimeBar);
}

void HUD_PopupManager::showRateUs(bool shown) {
    setShown(RateUsPopup, shown);
}

void HUD_PopupManager::closePopupCanvas() {
    setCanvas(PopCanvas, false);
    onShowHUD();
}

void HUD_PopupManager::closeObjectivePanel() {
    // Unlike closePopupCanvas, this leaves the HUD and player controls as they are.
    setCanvas(PopCanvas, false);
    if (ObjectiveList) ObjectiveList->hide();
}

void HUD_PopupManager::showScore(int score) {
    if (ScoreText) ScoreText->text = std::to_string(score);
}

}  // namespace outrider
