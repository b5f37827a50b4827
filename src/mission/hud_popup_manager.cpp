#include "mission/hud_popup_manager.h"
#include "mission/quest_giver.h"

#include <string_view>

#include "game_common/content_rules.h"
#include "mission/game_manager.h"
#include "mission/level_manager.h"
#include "mission/level_reward.h"
#include "mission/lvl.h"
#include "mission/widget_switches.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/input/input.h"

namespace outrider {

namespace {

using widgets::isShown;
using widgets::setCanvas;
using widgets::setShown;

// Whether `object` is `ancestor` or lies under it.
bool isUnder(const engine::GameObject& object, const engine::GameObject& ancestor) {
    for (const engine::Transform* t = &object.transform(); t; t = t->parent())
        if (&t->gameObject() == &ancestor) return true;
    return false;
}

// Content rule: every widget the HUD's operations, the game flow and the running level
// switch (the minimap, the car and action buttons, the walk toggle, the cutscene skip, the
// guide arrow and the fader template are optional), the failure reason's line on the failure
// popup, the GameManager beside it that showQuest reads the levels through, the briefing text
// on the quest panel's first child, and the start button wired to GameManager.StartOK,
// without which no level ever starts.
void checkHud(const HUD_PopupManager& self, engine::RuleReport& report) {
    using rules::assigned;
    assigned(self.HUD, "HUD", report);
    assigned(self.VehicleCanvas, "VehicleCanvas", report);
    assigned(self.PlayerControls, "PlayerControls", report);
    assigned(self.ScoreText, "ScoreText", report);
    assigned(self.TimeBar, "TimeBar", report);
    assigned(self.TimeText, "TimeText", report);
    assigned(self.SpecialMessage, "SpecialMessage", report);
    assigned(self.PauseButton, "PauseButton", report);
    assigned(self.PopCanvas, "PopCanvas", report);
    assigned(self.PausePopup, "PausePopup", report);
    assigned(self.LevelUpPopup, "LevelUpPopup", report);
    assigned(self.LevelFailPopup, "LevelFailPopup", report);
    assigned(self.RateUsPopup, "RateUsPopup", report);
    assigned(self.LevelDescptionT, "LevelDescptionT", report);
    assigned(self.ObjectiveList, "ObjectiveList", report);
    if (assigned(self.FailReasonText, "FailReasonText", report) && self.LevelFailPopup &&
        !isUnder(self.FailReasonText->gameObject(), *self.LevelFailPopup))
        report.problem("FailReasonText",
                       "'" + self.FailReasonText->name() + "' is not under '" +
                           self.LevelFailPopup->name() +
                           "'; the reason a level was lost shows on the failure popup");

    if (!self.gameObject().getComponent<GameManager>())
        report.problem("", "the object '" + self.gameObject().name() +
                               "' has no GameManager; the quest panel reads the levels "
                               "through the GameManager beside it");

    if (assigned(self.QuestSelection, "QuestSelection", report)) {
        const engine::Transform* first = self.QuestSelection->transform().child(0);
        if (!first || !first->gameObject().getComponentInChildren<engine::Text>(true))
            report.problem("QuestSelection",
                           "'" + self.QuestSelection->name() +
                               "' has no Text on its first child to show the level's briefing");
    }

    if (assigned(self.StartOKButton, "StartOKButton", report)) {
        bool startsLevel = false;
        for (const engine::PersistentCall& call : self.StartOKButton->onClickCalls)
            startsLevel |= call.component == "GameManager" && call.method == "StartOK";
        if (!startsLevel)
            report.problem("StartOKButton",
                           "'" + self.StartOKButton->name() +
                               "' does not call GameManager.StartOK; no level could start");
    }
}

}  // namespace

void HUD_PopupManager::start() {
    fader = engine::ScreenFader::findOrSpawn(engine(), faderPrefab.get());
    fader->fadeOut(1.f);
    // The scene starts in free roam unless a level object is live from the start.
    if (!LevelManager::running(engine())) showLevelHUD(false);
}

void HUD_PopupManager::showLevelHUD(bool shown) {
    const engine::Transform* hudTransform = HUD ? &HUD->transform() : nullptr;
    // The clock is the panel its widgets sit on, as the start button hides it for an untimed
    // level; a widget straight under the HUD canvas is switched on its own.
    auto clockPart = [&](engine::Component& widget) {
        engine::Transform* parent = widget.transform().parent();
        engine::GameObject& part =
            parent && parent != hudTransform ? parent->gameObject() : widget.gameObject();
        part.setActive(shown);
    };
    if (TimeText) clockPart(*TimeText);
    if (TimeBar) clockPart(*TimeBar);
    if (engine::Dropdown* list = ObjectiveList.get()) {
        if (!shown) list->hide();
        list->gameObject().setActive(shown);
    }
    setShown(GuideArrow, shown);
    if (!shown) HideMessage();
}

void HUD_PopupManager::hideOpening() {
    setShown(LevelDescptionT, false);
    setShown(StartOKButton, false);
}

bool HUD_PopupManager::popCanvasInUse() const {
    return isShown(PausePopup) || isShown(LevelUpPopup) || isShown(LevelFailPopup) ||
           isShown(RateUsPopup) || isShown(QuestSelection) || isShown(StartOKButton) ||
           isShown(LevelDescptionT);
}

void HUD_PopupManager::setFailReason(const std::string& reason) {
    engine::Text* line = FailReasonText.get();
    if (!line) return;
    line->text = reason;
    line->gameObject().setActive(!reason.empty());
}

void HUD_PopupManager::onHideHUD() {
    setCanvas(HUD, false);
    setCanvas(PlayerControls, false);
}

void HUD_PopupManager::onShowHUD() {
    setCanvas(HUD, true);
    setCanvas(PlayerControls, true);
}

void HUD_PopupManager::setObjectiveList(const std::vector<std::string>& l, int Val) {
    engine::Dropdown* list = ObjectiveList.get();
    if (!list) return;
    list->clearOptions();
    list->addOptions(l);
    list->setValue(Val);
}

void HUD_PopupManager::ShowMessage(const std::string& Message, float time) {
    ShowMessage(Message);
    setShown(SpecialMessage, true);
    // The same sum the scheduler makes for the call's due time, so the check in
    // hideExpiredMessage matches the call that belongs to this message exactly.
    messageHideAt = engine().time().frameTime() + static_cast<double>(time);
    invoke("hideExpiredMessage", time);
}

void HUD_PopupManager::ShowMessage(const std::string& Message) {
    if (engine::Text* line = SpecialMessage.get()) line->text = Message;
}

void HUD_PopupManager::HideMessage() {
    messageHideAt = -1;
    setShown(SpecialMessage, false);
}

void HUD_PopupManager::hideExpiredMessage() {
    // An earlier message's hide comes due while a later message still has time left: the
    // later message stays up until its own hide.
    if (messageHideAt < 0) return;
    if (engine().time().frameTime() + engine::kTimeEpsilon < messageHideAt) return;
    HideMessage();
}

void HUD_PopupManager::onhideControl() {
    setShown(PauseButton, false);
    setCanvas(VehicleCanvas, false);
    onhideFootControls();
}

void HUD_PopupManager::onhideFootControls() {
    setCanvas(PlayerControls, false);
    if (auto* input = engine().findService<engine::Input>()) input->setTouchAsMouse(true);
}

void HUD_PopupManager::onshowcontrol() {
    setShown(PauseButton, true);
    setCanvas(PlayerControls, true);
    if (auto* input = engine().findService<engine::Input>()) input->setTouchAsMouse(true);
    setShown(PlayerControls, true);
}

void HUD_PopupManager::showQuest() {
    const int index = engine().record<QuestGiverChoice>().index;
    const LevelManager* level = nullptr;
    const GameManager* gm = gameObject().getComponent<GameManager>();
    if (gm && gm->QuestSystem) {
        const auto& lvls = gm->QuestSystem->lvls;
        if (index >= 0 && static_cast<std::size_t>(index) < lvls.size())
            if (const engine::GameObject* levelObject = lvls[static_cast<std::size_t>(index)].get())
                level = levelObject->getComponent<LevelManager>();
    }
    if (!level) {
        // Opening the panel without a level would take the controls away with nothing to
        // accept or close: leave the screen as it is.
        engine().log().info("showQuest: no level for quest giver " + std::to_string(index));
        return;
    }

    onhideControl();
    setCanvas(PopCanvas, true);
    if (const engine::GameObject* panel = QuestSelection.get()) {
        if (const engine::Transform* first = panel->transform().child(0))
            if (engine::Text* briefing =
                    first->gameObject().getComponentInChildren<engine::Text>(true))
                briefing->text = level->LevelDescription;
    }
    if (engine::Text* title = QuestTitleText.get())
        title->text = level->LevelTitle.empty() ? level->name() : level->LevelTitle;
    if (engine::Text* giver = QuestGiverText.get()) {
        const engine::GameObject* givers = gm->LevelNPC_Manager.get();
        const engine::Transform* who =
            givers ? givers->transform().child(static_cast<std::size_t>(index)) : nullptr;
        giver->text = who ? "Offered by: " + giverDisplayName(who->gameObject().name()) : "";
    }
    if (engine::Text* reward = QuestRewardText.get()) reward->text = rewardPromiseText();
    setShown(QuestSelection, true);
}

void HUD_PopupManager::HideQuest() {
    setCanvas(PopCanvas, false);
    setShown(QuestSelection, false);
    onshowcontrol();
}

void HUD_PopupManager::ChangeWalkState() {
    const engine::Toggle* toggle = WalkModeToggle.get();
    if (!toggle) return;
    if (engine::Image* graphic = toggle->targetGraphic.get()) graphic->setEnabled(!toggle->isOn());
}

void HUD_PopupManager::OnBlock(bool /*val*/) {}

std::string HUD_PopupManager::giverDisplayName(const std::string& objectName) {
    constexpr std::string_view kPrefix = "QuestGiver ";
    if (objectName.size() > kPrefix.size() && objectName.starts_with(kPrefix))
        return objectName.substr(kPrefix.size());
    return objectName;
}

HUD_PopupManager* HUD_PopupManager::find(engine::Engine& engine) {
    engine::GameObject* tagged = engine.findWithTag("GameManager");
    return tagged ? tagged->getComponent<HUD_PopupManager>() : nullptr;
}

void HUD_PopupManager::describe(engine::TypeInfo<HUD_PopupManager>& t) {
    // `fader` is chosen at start and is not scene content. setObjectiveList and the timed
    // ShowMessage take two arguments and are called from code only.
    using Self = HUD_PopupManager;
    t.name("HUD_PopupManager")
        .field("HUD", &Self::HUD)
        .field("VehicleCanvas", &Self::VehicleCanvas)
        .field("PlayerControls", &Self::PlayerControls)
        .field("Minimap", &Self::Minimap)
        .field("ScoreText", &Self::ScoreText)
        .field("TimeBar", &Self::TimeBar)
        .field("TimeText", &Self::TimeText)
        .field("SpecialMessage", &Self::SpecialMessage)
        .field("PauseButton", &Self::PauseButton)
        .field("SitInCar", &Self::SitInCar)
        .field("GetOutOfCar", &Self::GetOutOfCar)
        .field("ActionButton", &Self::ActionButton)
        .field("WalkModeToggle", &Self::WalkModeToggle)
        .field("PopCanvas", &Self::PopCanvas)
        .field("PausePopup", &Self::PausePopup)
        .field("LevelUpPopup", &Self::LevelUpPopup)
        .field("LevelFailPopup", &Self::LevelFailPopup)
        .field("RateUsPopup", &Self::RateUsPopup)
        .field("QuestSelection", &Self::QuestSelection)
        .field("StartOKButton", &Self::StartOKButton)
        .field("LevelDescptionT", &Self::LevelDescptionT)
        .field("faderPrefab", &Self::faderPrefab)
        .field("ObjectiveList", &Self::ObjectiveList)
        .field("CutSceneSkip", &Self::CutSceneSkip)
        .field("FailReasonText", &Self::FailReasonText)
        .field("GuideArrow", &Self::GuideArrow)
        .field("QuestTitleText", &Self::QuestTitleText)
        .field("QuestGiverText", &Self::QuestGiverText)
        .field("QuestRewardText", &Self::QuestRewardText)
        .field("LevelRewardText", &Self::LevelRewardText)
        .method("onHideHUD", &Self::onHideHUD)
        .method("onShowHUD", &Self::onShowHUD)
        .method("ShowMessage", static_cast<void (Self::*)(const std::string&)>(&Self::ShowMessage))
        .method("HideMessage", &Self::HideMessage)
        .method("hideExpiredMessage", &Self::hideExpiredMessage)
        .method("onhideControl", &Self::onhideControl)
        .method("onshowcontrol", &Self::onshowcontrol)
        .method("showQuest", &Self::showQuest)
        .method("HideQuest", &Self::HideQuest)
        .method("ChangeWalkState", &Self::ChangeWalkState)
        .method("OnBlock", &Self::OnBlock)
        .method("onhideFootControls", &Self::onhideFootControls)
        .rule(checkHud);
}

}  // namespace outrider
