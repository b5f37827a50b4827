#pragma once
// HUD_PopupManager: the screen furniture of the gameplay scene. It holds the in-play HUD
// (clock, time bar, score, objective list, action and pause buttons, the transient message
// line), the on-foot touch controls, the vehicle controls, the popup canvas with its panels
// (pause, level complete, level failed, rate us, quest offer, briefing and start button) and
// the screen fader. Its operations switch these pieces on and off in fixed groups, so other
// components never have to toggle HUD pieces one by one.
//
// It sits on the object tagged "GameManager", beside the GameManager; other components reach
// it by taking the HUD_PopupManager component of that object.
//
// "Show"/"hide" below switches a widget's scene object active or inactive; "enable"/"disable"
// switches a canvas component while its object stays active.
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/core/type_registry.h"
#include "platform/packages/fader/screen_fader.h"
#include "platform/ui/canvas.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"

namespace outrider {

class HUD_PopupManager : public engine::Behaviour {
public:
    // Scene fields, in the scene's declaration order.
    engine::Ref<engine::Canvas> HUD;            // in-play HUD; its transform is the clock's parent
    engine::Ref<engine::Canvas> VehicleCanvas;  // driving controls (switched by vehicle entry/exit)
    engine::Ref<engine::Canvas> PlayerControls;  // on-foot touch controls
    engine::Ref<engine::GameObject> Minimap;
    engine::Ref<engine::Text> ScoreText;
    engine::Ref<engine::Image> TimeBar;  // filled, 0..1
    engine::Ref<engine::Text> TimeText;
    engine::Ref<engine::Text> SpecialMessage;  // the transient message line (ShowMessage)
    engine::Ref<engine::Button> PauseButton;
    engine::Ref<engine::Button> SitInCar;
    engine::Ref<engine::Button> GetOutOfCar;
    engine::Ref<engine::Button> ActionButton;
    engine::Ref<engine::Toggle> WalkModeToggle;
    engine::Ref<engine::Canvas> PopCanvas;  // carries every popup
    engine::Ref<engine::GameObject> PausePopup;
    engine::Ref<engine::GameObject> LevelUpPopup;
    engine::Ref<engine::GameObject> LevelFailPopup;
    engine::Ref<engine::GameObject> RateUsPopup;
    engine::Ref<engine::GameObject> QuestSelection;  // first child carries the briefing text
    engine::Ref<engine::Button> StartOKButton;
    engine::Ref<engine::Text> LevelDescptionT;
    engine::Ref<engine::GameObject> faderPrefab;  // spawned when the scene has no fader
    // Runtime state: the fader in use, chosen when the component starts. Not a scene field.
    engine::Ref<engine::ScreenFader> fader;
    engine::Ref<engine::Dropdown> ObjectiveList;  // selected option = current objective
    engine::Ref<engine::Button> CutSceneSkip;
    // The failure popup's own line saying why the level was lost (under LevelFailPopup).
    engine::Ref<engine::Text> FailReasonText;
    // The arrow over the player that points at the active checkpoint: shown only while a
    // level runs. Optional.
    engine::Ref<engine::GameObject> GuideArrow;
    // Optional lines of the quest panel: the level's title, who offers it and the reward; and
    // the level-complete popup's reward line. Each is filled when its panel opens.
    engine::Ref<engine::Text> QuestTitleText;
    engine::Ref<engine::Text> QuestGiverText;
    engine::Ref<engine::Text> QuestRewardText;
    engine::Ref<engine::Text> LevelRewardText;

    // Finds the scene's screen fader (or spawns one from `faderPrefab`) and uncovers the
    // scene over 1 s.
    void start() override;

    // Disables / enables the HUD canvas, then the PlayerControls canvas.
    void onHideHUD();
    void onShowHUD();

    // The level-only HUD: the clock (with its time bar), the objective list and the guide
    // arrow. Shown when a level starts; hidden at scene start and when a level ends, which
    // also takes down the level's message line, so free roam shows no stale clock or empty
    // list. A clock widget straight under the HUD canvas is switched itself, never the canvas.
    void showLevelHUD(bool shown);
    // Puts away the opening's briefing text and start button: a level that ends during its
    // opening leaves neither beside its end popup, where a start press would close the popup
    // canvas with no level to start.
    void hideOpening();

    // Whether anything on the popup canvas still wants it: a popup, the quest panel, or the
    // opening's briefing text or start button. What closes one popup keeps the canvas on
    // while another still shows.
    bool popCanvasInUse() const;

    // The failure popup's reason line: `reason`, or the line hidden when there is none.
    void setFailReason(const std::string& reason);

    // The game flow's popups (hud_flow_popups.cpp), each one fixed group of switches, so the
    // game manager never toggles a widget itself.
    // Pause: the pause popup on the popup canvas, the HUD put away.
    void showPausePopup();
    bool pausePopupShown() const;
    // Whether the HUD's pause button shows and would take a press now.
    bool pauseButtonTakesPress() const;
    // Resume: the pause and failure popups closed; the popup canvas stays only while
    // something else on it still shows (a paused opening's briefing); the HUD back.
    void closePausePopups();
    // A level ends: the HUD, the level-only HUD and the opening put away.
    void takeDownLevel();
    // The end popups, each on the popup canvas; the level-complete popup says the reward.
    void showLevelComplete();
    void hideLevelComplete();
    void showLevelFailed();
    // The start button closes itself, with the popup canvas; the HUD comes back.
    void closeStartButton();
    // An untimed level's start hides the clock and the time bar (the panels they sit on; a
    // widget straight under the HUD canvas is never hidden: that would hide the whole HUD).
    void hideClock();
    // Rating: whether the scene has a rate popup, and showing or hiding it.
    bool hasRateUsPopup() const { return static_cast<bool>(RateUsPopup); }
    void showRateUs(bool shown);
    // The popup canvas off and the HUD back.
    void closePopupCanvas();
    // The objective panel's close button: the popup canvas off, the list folded.
    void closeObjectivePanel();
    // The score line shows `score`.
    void showScore(int score);

    // Replaces the drop-down's options by `l` and selects `Val` (clamped by the drop-down).
    void setObjectiveList(const std::vector<std::string>& l, int Val);

    // Shows `Message` on the message line and hides it after `time` scaled seconds. A later
    // message is not taken down by an earlier message's hide: each hide only removes the
    // message it was scheduled for.
    void ShowMessage(const std::string& Message, float time);
    // Sets the message line's text only; the line is neither shown nor hidden.
    void ShowMessage(const std::string& Message);
    // Hides the message line.
    void HideMessage();

    // A scripted sequence takes over: pause button hidden, on-foot and vehicle controls
    // disabled, touches also drive the mouse.
    void onhideControl();
    // Control returns to the player: pause button and on-foot controls back (the vehicle
    // canvas stays as it is).
    void onshowcontrol();

    // Opens the quest panel with the briefing of the level the engine's `QuestGiverChoice`
    // names, and its title, giver ("Offered by: Miller", from the giver object's name
    // "QuestGiver Miller") and reward lines where the scene has them. With no such level (index
    // outside the level list, or no level manager there) it writes "showQuest: no level for quest
    // giver <i>" to the debug log and changes nothing.
    void showQuest();
    // Closes the quest panel and gives the controls back.
    void HideQuest();

    // The walk toggle's target graphic is enabled exactly while the toggle is off.
    void ChangeWalkState();
    // Does nothing.
    void OnBlock(bool val);

    // Scheduled by ShowMessage(Message, time): hides the line if the message showing is the
    // one whose time is now up.
    void hideExpiredMessage();

    // Runtime state: the scaled time at which the timed message now showing is due to go
    // (negative when no timed message is pending).
    double messageHideAt = -1;

    static void describe(engine::TypeInfo<HUD_PopupManager>& t);

    // The HUD of the gameplay scene: the one on the object tagged "GameManager", or null.
    static HUD_PopupManager* find(engine::Engine& engine);

    // Who offers a level, as the quest panel says it: the giver object's name without its
    // "QuestGiver " prefix.
    static std::string giverDisplayName(const std::string& objectName);

    // A checkpoint offers its action button: the on-foot controls are disabled and touches also
    // drive the mouse, as for onhideControl, but the pause button stays (the player can always
    // pause) and the vehicle controls stay as they are (the car still drives, and
    // onshowcontrol, which ends the offer, would not bring them back).
    void onhideFootControls();
};

}  // namespace outrider
