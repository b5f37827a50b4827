#pragma once
// The running level's director. Each level object carries one `LevelManager` beside its
// `ObjectiveManager`; once the level object is switched on, this component is the only place
// that knows which objective is current. It
//
// - fills the HUD's objective drop-down with the level's objective descriptions,
// - plays the opening sequence (briefing text for 5 s, then the start button),
// - holds the current objective's name and runs its countdown on the HUD clock and time bar
//   (scaled time, so pausing slows it down with the time scale),
// - takes completion reports by objective name (`TaskCompleted`, exact match only) and moves
//   to the next objective,
// - hands over to the `GameManager` for the success sequence after the last objective and
//   for the failure sequence when the countdown runs out or `Failed()` is called,
// - plays the cue sounds (`TaskSound`, `Win`, `Lose`) through the `AudioManager`.
//
// The object carrying the running level's manager is tagged "LevelManager"; other
// components find it that way.
#include <string>
#include <vector>

#include "mission/fail_reasons.h"  // the reasons callers of FailedBecause pass
#include "platform/core/behaviour.h"
#include "platform/core/routine.h"
#include "platform/core/type_info.h"
#include "platform/ui/gui.h"

namespace outrider {

class GameManager;
class HUD_PopupManager;
class AudioManager;
class ObjectiveManager;

class LevelManager : public engine::Behaviour {
public:
    // Runtime state: the level number chosen in the front end (stored key "key").
    int LevelNumber = 0;
    // The level's briefing, shown on the quest panel when the player meets its quest giver.
    std::string LevelDescription;
    // The level's title on the quest panel ("Flour for the baker"); the level object's name
    // when empty.
    std::string LevelTitle;
    engine::Ref<GameManager> gameManager;
    // Runtime state: the catalogue on the same object, found at start.
    engine::Ref<ObjectiveManager> objectiveManager;
    engine::Ref<HUD_PopupManager> hudPopupManager;
    engine::Ref<outrider::AudioManager> AudioManager;
    // True while the countdown runs; pause, resume, the start button and checkpoint
    // sequences switch it.
    bool UseTimer = false;
    // Whether the level runs against the clock at all.
    bool isTimeTrial = true;
    // Runtime state: minutes and seconds of the last clock reading.
    int minute = 0;
    int Seconds = 0;
    // Number of objectives in the catalogue.
    int ObjectiveCount = 0;
    // Position of the next objective to load (one past the current one once loaded).
    int CurrentObjectiveCount = -1;
    // Objectives completed so far; until the last one, also the current objective's index.
    int ObjectiveCompleted = 0;
    // Seconds left on the current objective.
    float ObjectiveTimer = 0.f;
    // Name the next completion report must match.
    std::string ObjectiveName;
    // The objective descriptions in catalogue order: what the HUD drop-down shows.
    std::vector<std::string> des;

    static void describe(engine::TypeInfo<LevelManager>& t);

    // The running level's manager: the one on the active object tagged "LevelManager", or
    // null when no level runs.
    static LevelManager* running(engine::Engine& engine);

    // Start-up, once in the component's lifetime: registers with the game manager, builds
    // the drop-down list, loads objective 0 and begins the opening sequence.
    void start() override;
    // The countdown, while `UseTimer` is on.
    void update() override;
    // The clock's own banners (level_manager_clock.cpp): "Time's up!" from the moment the
    // countdown runs out until the failure popup, and the new time for a moment when an
    // objective sets the clock again.
    void onGUI(engine::Gui& gui) override;

    // The clock reads as a warning (its colour, one tick a second) from this many seconds left.
    static constexpr float kClockWarningSeconds = 10.f;
    // What the banners say and how long the clock's notice stays (scaled seconds).
    static constexpr const char* kTimeUpText = "Time's up!";
    static constexpr double kClockNoticeSeconds = 3.0;
    // The clock's notice for an objective that sets a new time, "New time 1 : 30".
    std::string clockNotice() const;
    bool timeUpShown() const { return timeUp_; }

    // Loads the objective at `CurrentObjectiveCount` (name and full time) and moves past it.
    void GetObjective();
    // A completion report: only a name exactly equal to `ObjectiveName` counts.
    void TaskCompleted(const std::string& TaskName);
    // A failure reported from outside (race lost, hazard, death): stops the countdown, hands
    // over to the failure sequence and plays `Lose`. The failure popup gives no reason.
    void Failed();
    // The same, with the reason the failure popup gives the player (failReasons::...).
    void FailedBecause(const std::string& reason);
    // Puts every objective description into `des` and hands the list to the HUD drop-down.
    void SetObjectiveList();
    // Shows the current objective's full time on the clock ("1 : 30") and fills the bar.
    void ResetTimer();
    int getLevelNumber();
    // Kept for scenes that wire it; does nothing.
    void ResumeCheckPoint();

    // The start button was pressed: the opening is over and the level runs. Until then a
    // resume from the pause popup leaves the countdown off, as it was before the pause.
    void startPressed();
    bool hasStarted() const { return briefing_ == Briefing::Over; }
    // While the game is paused the opening's briefing text and start button are put away,
    // so neither shows over the pause popup nor takes a click meant for it; released, the
    // opening shows what it has reached by then (the text, or the start button).
    void holdBriefing(bool held);

private:
    // Where the opening sequence has got to.
    enum class Briefing { NotYet, Text, StartButton, Over };

    void TaskFailed(int FailedTaskNumber, const std::string& reason = {});
    // Opening: after 1 s clear the fader and show the briefing, after 5 s more the start
    // button.
    engine::Routine StartLevel();
    // Shows the briefing widgets for where the opening has got to (none while held).
    void showBriefing();
    void computeClock();
    // The warning state of the clock (level_manager_clock.cpp): its colour, the tick each
    // whole second from kClockWarningSeconds down, and the notice when an objective sets the
    // clock again.
    void updateClockWarning();
    void clockSet(bool newObjective);

    Briefing briefing_ = Briefing::NotYet;
    bool briefingHeld_ = false;

    // The full time of the current objective, for the time bar.
    float objectiveFullTime_ = 0.f;
    // Set once the level has been won or has failed: from then on reports, failures and the
    // countdown change nothing (the level object goes away 2 s later).
    bool levelOver_ = false;

    // The clock's warning state: the scene's own colours of the clock text and bar (taken at
    // start), whether they show the warning now, and the last whole second ticked.
    glm::vec4 clockTextColour_{1.f};
    glm::vec4 clockBarColour_{1.f};
    bool clockWarning_ = false;
    int lastTickSecond_ = -1;
    // Scaled time until which the clock notice shows; the countdown ran out.
    double clockNoticeUntil_ = -1.0;
    bool timeUp_ = false;
};

}  // namespace outrider
