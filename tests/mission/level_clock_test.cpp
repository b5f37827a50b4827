// What the clock tells a player beyond its reading: the warning colour and one tick a second
// over the last ten seconds, "Time's up!" from the moment it runs out until the failure
// popup, and the new time when a new objective sets the clock again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gameplay_world.h"
#include "platform/ui/gui.h"

namespace {

using outrider::LevelManager;
using Record = outrider::ObjectiveManager::Objectives;

constexpr const char* kTickClip = "audio/tick";

struct ClockWorld {
    testworld::GameplayWorld g;
    testworld::TestWorld& w = g.w;
    LevelManager* lm = g.levelManagers.at(0).get();
    engine::Text* timeText = g.timeText.get();
    engine::Image* timeBar = g.timeBar.get();
    glm::vec4 textColour{}, barColour{};

    explicit ClockWorld(std::vector<Record> objectives, bool timeTrial = true)
        : g({testworld::LevelContent{"Harbour", "Clear the harbour", std::move(objectives),
                                     timeTrial}},
            testworld::TestWorldOptions{0.5, 1}) {
        w.advance(1.1);
        textColour = timeText->color;
        barColour = timeBar->color;
        g.levelObjects.at(0)->setActive(true);
        w.step();
        g.gm->StartOK();
    }

    std::size_t ticks() { return w.sounds().playCount(kTickClip); }
    bool shows(const std::string& text) const {
        for (const engine::GuiCommand& c : w.gui().commands())
            if (c.kind == engine::GuiCommandKind::Label && c.text == text) return true;
        return false;
    }
    bool warningColours() const {
        return timeText->color != textColour && timeBar->color != barColour;
    }
};

TEST(ClockWarning, TurnsAtTenSecondsAndTicksEachSecondDownToOne) {
    ClockWorld s({{"Run", "Run", 12.f, false}});
    s.w.step(3);  // 10.5 s left
    EXPECT_FALSE(s.warningColours());
    EXPECT_EQ(s.ticks(), 0u);

    s.w.step();  // 10 s left
    EXPECT_TRUE(s.warningColours());
    EXPECT_EQ(s.ticks(), 1u);
    s.w.step();  // 9.5: the same second, no second tick
    EXPECT_EQ(s.ticks(), 1u);

    s.w.step(17);  // 1 s left
    EXPECT_EQ(s.ticks(), 10u);
    s.w.step(2);  // out: the failure, no eleventh tick
    EXPECT_EQ(s.ticks(), 10u);
    EXPECT_EQ(s.w.log().count("failed"), 1u);
}

TEST(ClockWarning, ANewObjectiveGivesTheClockItsColoursBackAndTicksAgainLater) {
    ClockWorld s({{"Run", "Run", 12.f, false}, {"Home", "Go home", 11.f, false}});
    s.w.step(10);  // 7 s left: red, four ticks
    ASSERT_TRUE(s.warningColours());
    ASSERT_EQ(s.ticks(), 4u);

    s.lm->TaskCompleted("Run");
    EXPECT_FALSE(s.warningColours());
    EXPECT_EQ(s.timeText->color, s.textColour);
    s.w.step(2);  // 10 s of the new objective left
    EXPECT_TRUE(s.warningColours());
    EXPECT_EQ(s.ticks(), 5u);
}

TEST(ClockWarning, AnUntimedLevelNeverTurnsOrTicks) {
    ClockWorld s({{"Run", "Run", 12.f, false}}, false);
    s.lm->UseTimer = true;  // a checkpoint sequence runs the countdown anyway
    s.w.step(20);
    EXPECT_FALSE(s.warningColours());
    EXPECT_EQ(s.ticks(), 0u);
}

TEST(TimeUp, ShowsFromTheRunOutUntilTheFailurePopup) {
    ClockWorld s({{"Run", "Run", 2.f, false}});
    s.w.step(3);
    EXPECT_FALSE(s.shows(LevelManager::kTimeUpText));
    s.w.step();  // out
    EXPECT_TRUE(s.lm->timeUpShown());
    EXPECT_TRUE(s.shows(LevelManager::kTimeUpText));
    s.w.step(3);  // 1.5 s on: still before the popup
    EXPECT_TRUE(s.shows(LevelManager::kTimeUpText));
    EXPECT_FALSE(s.g.levelFailPopup->activeSelf());

    s.w.advance(1.0);  // the popup is up and the level object is gone
    EXPECT_TRUE(s.g.levelFailPopup->activeSelf());
    EXPECT_FALSE(s.shows(LevelManager::kTimeUpText));
}

TEST(TimeUp, AFailureForAnotherReasonSaysNothingOfTheTime) {
    ClockWorld s({{"Run", "Run", 20.f, false}});
    s.w.step();
    s.lm->FailedBecause("You were knocked out");
    s.w.step();
    EXPECT_FALSE(s.lm->timeUpShown());
    EXPECT_FALSE(s.shows(LevelManager::kTimeUpText));
}

struct NoticeCase {
    const char* name;
    bool timeTrial;
    float nextTime;
    const char* notice;  // empty: none
};

class ClockNotice : public ::testing::TestWithParam<NoticeCase> {};

TEST_P(ClockNotice, ANewObjectiveThatSetsTheClockSaysSoForAWhile) {
    const NoticeCase& c = GetParam();
    ClockWorld s({{"Run", "Run", 30.f, false}, {"Home", "Go home", c.nextTime, false}},
                 c.timeTrial);
    s.w.step(4);
    EXPECT_FALSE(s.shows(s.lm->clockNotice()));  // the level's first time is no news
    s.lm->TaskCompleted("Run");
    s.w.step();
    const std::string notice = c.notice;
    if (notice.empty()) {
        for (const engine::GuiCommand& cmd : s.w.gui().commands())
            EXPECT_NE(cmd.text.rfind("New time", 0), 0u) << cmd.text;
        return;
    }
    EXPECT_EQ(s.lm->clockNotice(), notice);
    EXPECT_TRUE(s.shows(notice));
    s.w.advance(LevelManager::kClockNoticeSeconds);
    EXPECT_FALSE(s.shows(notice));
}

INSTANTIATE_TEST_SUITE_P(Level, ClockNotice,
                         ::testing::Values(NoticeCase{"timed", true, 45.5f, "New time 0 : 45"},
                                           NoticeCase{"over_a_minute", true, 90.f,
                                                      "New time 1 : 30"},
                                           NoticeCase{"untimed_level", false, 45.f, ""},
                                           NoticeCase{"objective_without_time", true, 0.f, ""}),
                         [](const auto& tc) { return std::string(tc.param.name); });

}  // namespace
