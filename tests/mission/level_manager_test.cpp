// The running level: start-up (drop-down list, objective 0, stored level number), the
// opening sequence and its waits, the clock texts and time bar of the countdown, completion
// reports matched by exact name, the win and failure hand-overs to the game flow manager
// with their cue sounds, and a level that is over staying over.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gameplay_world.h"
#include "platform/ui/ui_events.h"

namespace {

using engine::GameObject;
using outrider::LevelManager;
using Record = outrider::ObjectiveManager::Objectives;

constexpr const char* kTaskClip = "audio/task";
constexpr const char* kWinClip = "audio/win";
constexpr const char* kLoseClip = "audio/lose";

const std::vector<Record> kThree = {
    {"Car", "Find the car", 90.f, false},
    {"Garage", "Drive to the garage", 45.5f, false},
    {"Enemy", "Defeat the guards", 120.f, false},
};

// The gameplay scene with one level, "Harbour", whose catalogue is `objectives`, and short
// names for what these tests look at.
struct LevelWorld {
    testworld::GameplayWorld g;
    testworld::TestWorld& w = g.w;
    outrider::GameManager* gm = g.gm.get();
    outrider::HUD_PopupManager* hud = g.hud.get();
    GameObject* level = g.levelObjects.at(0).get();
    LevelManager* lm = g.levelManagers.at(0).get();
    engine::Text* timeText = g.timeText.get();
    engine::Image* timeBar = g.timeBar.get();
    engine::Dropdown* list = g.objectiveList.get();
    engine::Text* briefing = g.levelDescriptionText.get();
    engine::Button* startButton = g.startButton.get();
    engine::Canvas* popCanvas = g.popCanvas.get();
    GameObject* failPopup = g.levelFailPopup.get();
    engine::ScreenFader* fader = nullptr;

    explicit LevelWorld(std::vector<Record> objectives, double frameTime = 1.0 / 60.0,
                        bool timeTrial = true)
        : g({testworld::LevelContent{"Harbour", "Clear the harbour", std::move(objectives),
                                     timeTrial}},
            testworld::TestWorldOptions{frameTime, 1}) {
        w.advance(1.1);  // the scene's own fade-in is over
        fader = hud->fader.get();
    }

    // The level object is switched on, as the level switcher does when the player accepts,
    // and its components start this frame.
    void begin() {
        level->setActive(true);
        w.step();
    }

    std::size_t plays(const char* clip) { return w.sounds().playCount(clip); }
    int score() { return w.store().getInt("Score"); }
    // Each end sequence requests exactly one advert.
    int advertsShown() {
        int n = 0;
        for (const auto& r : w.adverts().records())
            if (r.call == engine::AdvertCall::ShowRewarded ||
                r.call == engine::AdvertCall::ShowInterstitial)
                ++n;
        return n;
    }
};

// --- Start-up ------------------------------------------------------------------------------

TEST(LevelStartUp, FillsTheListLoadsObjectiveZeroAndWaitsForTheStartButton) {
    LevelWorld s(kThree);
    s.w.store().setInt("key", 4);
    s.timeBar->setFillAmount(0.3f);  // as an earlier level left it
    s.begin();

    EXPECT_EQ(s.gm->levelManager.get(), s.lm);
    EXPECT_EQ(s.list->options(), (std::vector<std::string>{"Find the car", "Drive to the garage",
                                                           "Defeat the guards"}));
    EXPECT_EQ(s.list->value(), 0);
    EXPECT_EQ(s.lm->ObjectiveCount, 3);
    EXPECT_EQ(s.lm->ObjectiveName, "Car");
    EXPECT_EQ(s.lm->CurrentObjectiveCount, 1);
    EXPECT_EQ(s.lm->getLevelNumber(), 4);
    EXPECT_EQ(s.timeText->text, "1 : 30");
    EXPECT_EQ(s.timeBar->fillAmount(), 1.f);
    EXPECT_FALSE(s.w.logged("No Objective Found"));

    // Until the start button is pressed the clock stands still.
    s.w.advance(3.0);
    EXPECT_FALSE(s.lm->UseTimer);
    EXPECT_EQ(s.lm->ObjectiveTimer, 90.f);
    EXPECT_EQ(s.timeText->text, "1 : 30");
}

TEST(LevelStartUp, RunsOnlyOnceWhenTheLevelObjectIsSwitchedOffAndOnAgain) {
    LevelWorld s(kThree);
    s.begin();
    s.lm->TaskCompleted("Car");
    s.level->setActive(false);
    s.w.step();
    s.level->setActive(true);
    s.w.step(3);

    EXPECT_EQ(s.lm->des.size(), 3u);
    EXPECT_EQ(s.list->options().size(), 3u);
    EXPECT_EQ(s.list->value(), 1);
    EXPECT_EQ(s.lm->ObjectiveName, "Garage");
    EXPECT_EQ(s.lm->CurrentObjectiveCount, 2);
    EXPECT_EQ(s.lm->ObjectiveCompleted, 1);
}

// --- Opening sequence ----------------------------------------------------------------------

class OpeningSequence : public ::testing::TestWithParam<double> {};

// At time scale `scale` the 1 s and 5 s waits stretch to 1/scale and 5/scale real seconds.
TEST_P(OpeningSequence, BriefingAfterOneSecondThenStartButtonFiveSecondsLater) {
    const double scale = GetParam();
    LevelWorld s(kThree);
    s.begin();
    s.w.engine().time().setTimeScale(scale);
    auto briefingShown = [&] { return s.briefing->gameObject().activeSelf(); };
    auto buttonShown = [&] { return s.startButton->gameObject().activeSelf(); };

    s.w.advance(0.95 / scale);
    EXPECT_FALSE(briefingShown());
    EXPECT_FALSE(s.popCanvas->enabled());
    EXPECT_FALSE(s.fader->busy());

    s.w.advance(0.1 / scale);
    EXPECT_TRUE(briefingShown());
    EXPECT_TRUE(s.popCanvas->enabled());
    EXPECT_TRUE(s.fader->busy());  // asked to clear the screen
    EXPECT_FALSE(buttonShown());

    s.w.advance(4.9 / scale);
    EXPECT_TRUE(briefingShown());
    EXPECT_FALSE(buttonShown());

    s.w.advance(0.1 / scale);
    EXPECT_TRUE(buttonShown());
    EXPECT_FALSE(briefingShown());
    EXPECT_EQ(s.fader->cover(), 0.f);
}

INSTANTIATE_TEST_SUITE_P(Level, OpeningSequence, ::testing::Values(1.0, 0.5),
                         [](const auto& tc) { return tc.param == 1.0 ? "normal" : "half_speed"; });

TEST(LevelOpening, AcceptedFromTheQuestGiverThenStartButtonStartsTheCountdown) {
    LevelWorld s(kThree);
    s.g.takeLevel(0);
    ASSERT_EQ(s.g.runningLevel(), s.lm);
    ASSERT_EQ(s.w.click(*s.startButton), engine::ClickResult::Clicked);
    EXPECT_TRUE(s.lm->UseTimer);
    EXPECT_FALSE(s.startButton->gameObject().activeSelf());
    s.w.advance(0.5);
    EXPECT_EQ(s.timeText->text, " 01 : 29");
}

// --- Clock and time bar --------------------------------------------------------------------

struct ClockCase {
    const char* name;
    float objectiveTime;     // what the catalogue gives
    const char* atStart;     // before the countdown runs
    const char* afterFrame;  // after one half-second frame of countdown
};

class ClockTexts : public ::testing::TestWithParam<ClockCase> {};

TEST_P(ClockTexts, StartReadingAndCountdownReading) {
    const ClockCase& c = GetParam();
    LevelWorld s({{"Run", "Run", c.objectiveTime, false}}, 0.5);
    s.begin();
    EXPECT_EQ(s.timeText->text, c.atStart);
    EXPECT_EQ(s.timeBar->fillAmount(), 1.f);

    s.gm->StartOK();
    s.w.step();
    EXPECT_EQ(s.timeText->text, c.afterFrame);
    EXPECT_FLOAT_EQ(s.timeBar->fillAmount(), (c.objectiveTime - 0.5f) / c.objectiveTime);
    EXPECT_TRUE(s.lm->UseTimer);
}

INSTANTIATE_TEST_SUITE_P(
    Level, ClockTexts,
    ::testing::Values(ClockCase{"ninety_seconds", 90.f, "1 : 30", " 01 : 29"},
                      ClockCase{"sixty_five_and_a_half", 65.5f, "1 : 5", " 01 : 05"},
                      ClockCase{"five_and_a_half", 5.5f, "0 : 5", " 00 : 05"},
                      ClockCase{"ten_seconds_left_has_no_zero", 10.5f, "0 : 10", " 00 : 10"},
                      ClockCase{"a_whole_minute", 60.5f, "1 : 0", " 01 : 00"},
                      ClockCase{"ten_minutes_keep_the_leading_zero", 725.5f, "12 : 5", " 012 : 05"},
                      ClockCase{"hours_are_dropped", 3670.5f, "1 : 10", " 01 : 10"},
                      ClockCase{"under_a_second", 0.75f, "0 : 0", " 00 : 00"}),
    [](const auto& tc) { return std::string(tc.param.name); });

struct RunOutCase {
    const char* name;
    float objectiveTime;
    bool fails;  // after two half-second frames
};

class CountdownEnd : public ::testing::TestWithParam<RunOutCase> {};

TEST_P(CountdownEnd, ReachingZeroFailsSilentlyOnce) {
    const RunOutCase& c = GetParam();
    LevelWorld s({{"Run", "Run", c.objectiveTime, false}, {"Home", "Go home", 30.f, false}}, 0.5);
    s.begin();
    s.gm->StartOK();
    s.w.step(2);

    EXPECT_EQ(s.w.log().count("failed"), c.fails ? 1u : 0u);
    EXPECT_EQ(s.lm->UseTimer, !c.fails);
    if (!c.fails) return;
    EXPECT_EQ(s.timeText->text, " 00 : 00");
    EXPECT_EQ(s.timeBar->fillAmount(), 0.f);
    EXPECT_EQ(s.lm->CurrentObjectiveCount, 0);  // the failed objective's index
    s.w.advance(2.5);
    EXPECT_TRUE(s.failPopup->activeSelf());
    EXPECT_EQ(s.w.log().count("failed"), 1u);
    EXPECT_EQ(s.advertsShown(), 1);
    EXPECT_EQ(s.plays(kLoseClip) + s.plays(kTaskClip) + s.plays(kWinClip), 0u);
}

INSTANTIATE_TEST_SUITE_P(Level, CountdownEnd,
                         ::testing::Values(RunOutCase{"exactly_zero", 1.f, true},
                                           RunOutCase{"a_hundredth_left", 1.01f, false},
                                           RunOutCase{"no_time_at_all", 0.f, true}),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST(LevelCountdown, StandsStillWhilePausedAndGoesOnWhenResumed) {
    LevelWorld s(kThree, 0.5);
    s.begin();
    s.gm->StartOK();
    s.w.step(2);
    ASSERT_EQ(s.timeText->text, " 01 : 29");
    const float bar = s.timeBar->fillAmount();

    s.gm->OnPause();
    s.w.step(20);
    EXPECT_EQ(s.lm->ObjectiveTimer, 89.f);
    EXPECT_EQ(s.timeText->text, " 01 : 29");
    EXPECT_EQ(s.timeBar->fillAmount(), bar);

    s.gm->OnResume();
    s.w.step(2);
    EXPECT_EQ(s.timeText->text, " 01 : 28");
}

TEST(LevelCountdown, FollowsTheTimeScale) {
    LevelWorld s(kThree, 0.5);
    s.begin();
    s.gm->StartOK();
    s.w.engine().time().setTimeScale(0.25);
    s.w.step(4);  // 2 s of real time, half a second of game time
    EXPECT_EQ(s.lm->ObjectiveTimer, 89.5f);
    EXPECT_EQ(s.timeText->text, " 01 : 29");
}

TEST(LevelCountdown, NotATimeTrialTheStartButtonLeavesItOffUntilSomethingSwitchesItOn) {
    LevelWorld s(kThree, 0.5, false);
    s.begin();
    s.gm->StartOK();
    s.w.step(10);
    EXPECT_FALSE(s.lm->UseTimer);
    EXPECT_EQ(s.lm->ObjectiveTimer, 90.f);
    EXPECT_EQ(s.timeText->text, "1 : 30");

    s.lm->UseTimer = true;  // as a checkpoint sequence does when it ends
    s.w.step(2);
    EXPECT_EQ(s.lm->ObjectiveTimer, 89.f);
}

TEST(LevelCountdown, RunsOnAndFailsWithoutTheClockWidgets) {
    LevelWorld s({{"Run", "Run", 1.f, false}}, 0.5);
    s.hud->TimeText = nullptr;
    s.hud->TimeBar = nullptr;
    s.begin();
    s.gm->StartOK();
    s.w.step(2);
    EXPECT_EQ(s.w.log().count("failed"), 1u);
    EXPECT_EQ(s.timeText->text, "");
    EXPECT_EQ(s.w.errorCount(), 0u);
}

// --- Completion reports --------------------------------------------------------------------

class IgnoredReports : public ::testing::TestWithParam<const char*> {};

TEST_P(IgnoredReports, ChangeNothingAndSayNothing) {
    LevelWorld s(kThree);
    s.begin();
    const std::size_t lines = s.w.log().lines().size();
    s.lm->TaskCompleted(GetParam());

    EXPECT_EQ(s.lm->ObjectiveName, "Car");
    EXPECT_EQ(s.lm->ObjectiveCompleted, 0);
    EXPECT_EQ(s.lm->CurrentObjectiveCount, 1);
    EXPECT_EQ(s.list->value(), 0);
    EXPECT_EQ(s.plays(kTaskClip) + s.plays(kWinClip), 0u);
    EXPECT_EQ(s.w.log().lines().size(), lines);
}

// Named by the report's text, a space shown as "_" ("Car_" has a trailing space).
INSTANTIATE_TEST_SUITE_P(Level, IgnoredReports,
                         ::testing::Values("car", "CAR", "Car ", " Car", "", "Garage", "Enemy"),
                         [](const ::testing::TestParamInfo<const char*>& param) {
                             std::string name = param.param;
                             for (char& c : name)
                                 if (c == ' ') c = '_';
                             return name.empty() ? std::string("empty") : name;
                         });

TEST(LevelCompletion, ThreeObjectivesTwoCuesThenOneWin) {
    LevelWorld s(kThree);
    s.begin();
    s.gm->StartOK();

    s.lm->TaskCompleted("Car");
    EXPECT_EQ(s.plays(kTaskClip), 1u);
    EXPECT_EQ(s.list->value(), 1);
    EXPECT_EQ(s.lm->ObjectiveName, "Garage");

    s.list->setValue(0);  // the player looks back at the first objective
    s.lm->TaskCompleted("Garage");
    EXPECT_EQ(s.plays(kTaskClip), 2u);
    EXPECT_EQ(s.list->value(), 1);  // one on from what was selected
    EXPECT_EQ(s.lm->ObjectiveName, "Enemy");

    s.lm->TaskCompleted("Enemy");
    EXPECT_EQ(s.plays(kTaskClip), 2u);
    EXPECT_EQ(s.plays(kWinClip), 1u);
    EXPECT_FALSE(s.lm->UseTimer);
    EXPECT_EQ(s.gm->levelManager.get(), nullptr);  // the success sequence has begun
    s.w.advance(2.5);
    EXPECT_EQ(s.score(), 500);
    EXPECT_EQ(s.w.store().getInt("Harbour"), 1);
    EXPECT_EQ(s.advertsShown(), 1);
    EXPECT_FALSE(s.w.logged("failed"));
}

TEST(LevelCompletion, NextObjectiveCountsDownFromItsOwnFullTime) {
    LevelWorld s(kThree, 0.5);
    s.begin();
    s.gm->StartOK();
    s.w.step(4);  // 88 s left of the first objective
    s.lm->TaskCompleted("Car");
    EXPECT_EQ(s.lm->ObjectiveTimer, 45.5f);
    EXPECT_EQ(s.timeText->text, " 01 : 28");  // the clock is not reset, it just goes on
    s.w.step();
    EXPECT_EQ(s.timeText->text, " 00 : 45");
    EXPECT_FLOAT_EQ(s.timeBar->fillAmount(), 45.f / 45.5f);
}

// --- Failures reported from outside --------------------------------------------------------

TEST(LevelFailure, FailedDuringTheCountdownStopsItAndHandsOverOnce) {
    LevelWorld s(kThree, 0.5);
    s.begin();
    s.gm->StartOK();
    s.lm->TaskCompleted("Car");
    s.w.step(2);
    const std::string clock = s.timeText->text;

    s.lm->Failed();
    EXPECT_FALSE(s.lm->UseTimer);
    EXPECT_EQ(s.w.log().count("failed"), 1u);
    EXPECT_EQ(s.plays(kLoseClip), 1u);
    EXPECT_EQ(s.lm->CurrentObjectiveCount, 1);  // the failed objective's index
    s.w.step(3);
    EXPECT_EQ(s.timeText->text, clock);
    EXPECT_FALSE(s.failPopup->activeSelf());
    s.w.advance(1.0);
    EXPECT_TRUE(s.failPopup->activeSelf());
    EXPECT_EQ(s.advertsShown(), 1);
    EXPECT_EQ(s.score(), 0);
}

// --- A level that is over -----------------------------------------------------------------

// After the win the last objective's name is still current, so the enemies that go on dying
// report it again; after a failure the objective can still be reported in the 2 s before the
// level object goes. Neither may play a cue, move the list or start another end sequence.
struct AfterEndCase {
    const char* name;
    bool won;                       // ended by the last report, or by Failed()
    std::vector<std::string> then;  // objective names reported afterwards; "fail" is Failed()
};

class AfterTheEnd : public ::testing::TestWithParam<AfterEndCase> {};

TEST_P(AfterTheEnd, LaterReportsAndFailuresChangeNothing) {
    const AfterEndCase& c = GetParam();
    LevelWorld s(kThree, 0.5);
    s.begin();
    s.gm->StartOK();
    if (c.won) {
        for (const char* name : {"Car", "Garage", "Enemy"}) s.lm->TaskCompleted(name);
    } else {
        s.lm->Failed();
    }
    const int list = s.list->value();
    const std::size_t task = s.plays(kTaskClip), win = s.plays(kWinClip), lose = s.plays(kLoseClip);

    for (const std::string& action : c.then) {
        if (action == "fail")
            s.lm->Failed();
        else
            s.lm->TaskCompleted(action);
    }
    s.w.advance(2.5);

    EXPECT_EQ(s.list->value(), list);
    EXPECT_EQ(s.plays(kTaskClip), task);
    EXPECT_EQ(s.plays(kWinClip), win);
    EXPECT_EQ(s.plays(kLoseClip), lose);
    EXPECT_EQ(s.advertsShown(), 1);
    EXPECT_EQ(s.score(), c.won ? 500 : 0);
    EXPECT_EQ(s.w.log().count("failed"), c.won ? 0u : 1u);
    EXPECT_FALSE(s.w.logged("No Objective Found"));
}

INSTANTIATE_TEST_SUITE_P(
    Level, AfterTheEnd,
    ::testing::Values(AfterEndCase{"won_then_last_name_again", true, {"Enemy", "Enemy", "Enemy"}},
                      AfterEndCase{"won_then_failed", true, {"fail"}},
                      AfterEndCase{
                          "failed_then_every_objective", false, {"Car", "Garage", "Enemy"}},
                      AfterEndCase{"failed_twice", false, {"fail"}}),
    [](const auto& tc) { return std::string(tc.param.name); });

// --- A level without objectives ------------------------------------------------------------

TEST(LevelWithoutObjectives, LoadsNothingAndFailsAsSoonAsItsCountdownStarts) {
    LevelWorld s({}, 0.5);
    s.begin();
    EXPECT_TRUE(s.list->options().empty());
    EXPECT_EQ(s.lm->ObjectiveName, "");
    EXPECT_EQ(s.timeText->text, "0 : 0");
    EXPECT_EQ(s.w.log().count("No Objective Found"), 2u);  // its name and its time

    s.gm->StartOK();
    s.w.step();
    EXPECT_EQ(s.w.log().count("failed"), 1u);
    s.w.advance(2.5);
    EXPECT_TRUE(s.failPopup->activeSelf());
    EXPECT_EQ(s.score(), 0);
}

TEST(LevelWithoutObjectives, WithoutTheClockItCannotBeWon) {
    LevelWorld s({}, 0.5, false);
    s.begin();
    s.gm->StartOK();
    s.lm->TaskCompleted("");
    s.w.advance(3.0);
    EXPECT_EQ(s.plays(kWinClip), 0u);
    EXPECT_EQ(s.score(), 0);
    EXPECT_FALSE(s.w.logged("failed"));
}

}  // namespace
