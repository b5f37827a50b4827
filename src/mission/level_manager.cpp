#include "mission/level_manager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "game_common/content_rules.h"
#include "game_common/store_keys.h"
#include "mission/audio_manager.h"
#include "mission/fail_reasons.h"
#include "mission/game_manager.h"
#include "mission/hud_popup_manager.h"
#include "mission/objective_manager.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/store/store.h"

namespace outrider {

namespace {

// Content rule: the level reports its win and loss to the GameManager, and shows its
// objective list, briefing and start button through the HUD; without either it cannot end
// or cannot start. The AudioManager may be left out (the level is then silent).
void checkLevelManager(const LevelManager& self, engine::RuleReport& report) {
    rules::assigned(self.gameManager, "gameManager", report);
    rules::assigned(self.hudPopupManager, "hudPopupManager", report);
}

}  // namespace

LevelManager* LevelManager::running(engine::Engine& engine) {
    engine::GameObject* level = engine.findWithTag("LevelManager");
    return level ? level->getComponent<LevelManager>() : nullptr;
}

void LevelManager::describe(engine::TypeInfo<LevelManager>& t) {
    t.name("LevelManager")
        .field("LevelDescription", &LevelManager::LevelDescription)
        .field("LevelTitle", &LevelManager::LevelTitle)
        .field("gameManager", &LevelManager::gameManager)
        .field("hudPopupManager", &LevelManager::hudPopupManager)
        .field("AudioManager", &LevelManager::AudioManager)
        .field("isTimeTrial", &LevelManager::isTimeTrial)
        .method("GetObjective", &LevelManager::GetObjective)
        .method("TaskCompleted", &LevelManager::TaskCompleted)
        .method("Failed", &LevelManager::Failed)
        .method("FailedBecause", &LevelManager::FailedBecause)
        .method("SetObjectiveList", &LevelManager::SetObjectiveList)
        .method("ResetTimer", &LevelManager::ResetTimer)
        .method("getLevelNumber", &LevelManager::getLevelNumber)
        .method("ResumeCheckPoint", &LevelManager::ResumeCheckPoint)
        .rule(checkLevelManager);
}

void LevelManager::start() {
    if (gameManager) gameManager->levelManager = engine::Ref<LevelManager>(this);
    objectiveManager = engine::Ref<ObjectiveManager>(getComponent<ObjectiveManager>());
    if (auto* store = engine().findService<engine::Store>())
        LevelNumber = store->getInt(kChosenLevelKey);
    CurrentObjectiveCount = 0;
    ObjectiveCompleted = 0;
    ObjectiveCount = objectiveManager ? objectiveManager->getObjectivesCount() : 0;
    if (hudPopupManager && hudPopupManager->TimeText)
        clockTextColour_ = hudPopupManager->TimeText->color;
    if (hudPopupManager && hudPopupManager->TimeBar)
        clockBarColour_ = hudPopupManager->TimeBar->color;
    // The clock, the objective list and the guide arrow belong to a running level; free roam
    // goes without them.
    if (hudPopupManager) hudPopupManager->showLevelHUD(true);
    SetObjectiveList();
    GetObjective();
    startRoutine(StartLevel());
    ResetTimer();
}

void LevelManager::update() {
    if (!UseTimer || levelOver_) return;
    ObjectiveTimer -= engine().time().deltaTime();
    computeClock();
    HUD_PopupManager* hud = hudPopupManager.get();
    if (hud && hud->TimeText) {
        hud->TimeText->text =
            fmt::format(" 0{}{}{}", minute, Seconds < 10 ? " : 0" : " : ", Seconds);
    }
    if (hud && hud->TimeBar) {
        const float fill = objectiveFullTime_ > 0.f ? ObjectiveTimer / objectiveFullTime_ : 0.f;
        hud->TimeBar->setFillAmount(std::clamp(fill, 0.f, 1.f));
    }
    updateClockWarning();
    if (ObjectiveTimer <= 0.f) {
        UseTimer = false;
        timeUp_ = true;
        TaskFailed(ObjectiveCompleted, failReasons::timeRanOut());
    }
}

void LevelManager::GetObjective() {
    if (objectiveManager) {
        ObjectiveName = objectiveManager->getObjectiveName(CurrentObjectiveCount);
        ObjectiveTimer = objectiveManager->getObjectiveTime(CurrentObjectiveCount);
    } else {
        ObjectiveName.clear();
        ObjectiveTimer = 0.f;
    }
    objectiveFullTime_ = ObjectiveTimer;
    CurrentObjectiveCount += 1;
}

void LevelManager::TaskCompleted(const std::string& TaskName) {
    // A level that is over takes no more reports: the last objective's name stays current
    // after the win, so enemies still dying or a checkpoint fired again would otherwise play
    // the objective cue and move the list past its end once the level is complete.
    if (levelOver_ || TaskName != ObjectiveName) return;
    ObjectiveCompleted += 1;
    if (ObjectiveCompleted == ObjectiveCount) {
        levelOver_ = true;
        UseTimer = false;
        if (gameManager) gameManager->onSuccess();
        if (AudioManager) AudioManager->PlaySound(AudioManager->Win);
        return;
    }
    GetObjective();
    clockSet(true);
    if (HUD_PopupManager* hud = hudPopupManager.get(); hud && hud->ObjectiveList)
        hud->ObjectiveList->setValue(hud->ObjectiveList->value() + 1);
    if (AudioManager) AudioManager->PlaySound(AudioManager->TaskSound);
}

void LevelManager::Failed() {
    FailedBecause({});
}

void LevelManager::FailedBecause(const std::string& reason) {
    // A level that has already ended (won, or failed once) stays ended: a second death or a
    // hazard in the 2 s before the level object goes must not start another end sequence.
    if (levelOver_) return;
    UseTimer = false;
    TaskFailed(ObjectiveCompleted, reason);
    if (AudioManager) AudioManager->PlaySound(AudioManager->Lose);
}

void LevelManager::TaskFailed(int FailedTaskNumber, const std::string& reason) {
    levelOver_ = true;
    CurrentObjectiveCount = FailedTaskNumber;
    engine().log().info("failed");
    if (gameManager) gameManager->onFailBecause(reason);
}

void LevelManager::SetObjectiveList() {
    for (int index = 0; index < ObjectiveCount; ++index)
        des.push_back(objectiveManager ? objectiveManager->getObjectiveDescription(index) : "");
    if (hudPopupManager) hudPopupManager->setObjectiveList(des, 0);
}

void LevelManager::ResetTimer() {
    computeClock();
    HUD_PopupManager* hud = hudPopupManager.get();
    if (hud && hud->TimeText) hud->TimeText->text = fmt::format("{} : {}", minute, Seconds);
    if (hud && hud->TimeBar) hud->TimeBar->setFillAmount(1.f);
    clockSet(false);
}

int LevelManager::getLevelNumber() {
    return LevelNumber;
}

void LevelManager::ResumeCheckPoint() {}

void LevelManager::startPressed() {
    briefing_ = Briefing::Over;
}

void LevelManager::holdBriefing(bool held) {
    briefingHeld_ = held;
    // Once the level runs the briefing widgets are not this level's to touch.
    if (briefing_ == Briefing::Text || briefing_ == Briefing::StartButton) showBriefing();
}

void LevelManager::showBriefing() {
    HUD_PopupManager* hud = hudPopupManager.get();
    if (!hud) return;
    if (hud->LevelDescptionT)
        hud->LevelDescptionT->gameObject().setActive(!briefingHeld_ && briefing_ == Briefing::Text);
    if (hud->StartOKButton)
        hud->StartOKButton->gameObject().setActive(!briefingHeld_ &&
                                                   briefing_ == Briefing::StartButton);
}

engine::Routine LevelManager::StartLevel() {
    co_await engine::wait(1.0);
    HUD_PopupManager* hud = hudPopupManager.get();
    if (hud && hud->fader) hud->fader->fadeOut(1.f);
    // A level started before its opening got this far (the start handler called from code)
    // is running: it gets no briefing and no second start button. A level lost or won by
    // then (a death, the developer keys) has its end popup up: nothing goes over it.
    if (briefing_ == Briefing::Over || levelOver_) co_return;
    briefing_ = Briefing::Text;
    showBriefing();
    if (hud && hud->PopCanvas) hud->PopCanvas->setEnabled(true);
    co_await engine::wait(5.0);
    if (briefing_ == Briefing::Over || levelOver_) co_return;
    briefing_ = Briefing::StartButton;
    showBriefing();
}

void LevelManager::computeClock() {
    // Whole minutes and seconds, truncated toward zero with the sign of the time, hours
    // dropped. The division is the float one; the remainders are taken before converting to
    // int, so no conversion can overflow whatever the time.
    const float t = std::isfinite(ObjectiveTimer) ? ObjectiveTimer : 0.f;
    minute = static_cast<int>(std::fmod(std::trunc(t / 60.f), 60.f));
    Seconds = static_cast<int>(std::fmod(std::trunc(t), 60.f));
}

}  // namespace outrider
