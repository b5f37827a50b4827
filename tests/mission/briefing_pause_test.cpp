// A pause during a level's opening (the wait, the briefing text, the start button): the
// briefing and the start button are put away under the pause popup, and after the resume the
// opening goes on as it would have without the pause: the start button comes 6 s into it, on
// an enabled popup canvas, takes the press, and only then does the countdown run.
#include <gtest/gtest.h>

#include <algorithm>

#include "flow_world.h"

namespace {

using namespace flowtest;

TEST(BriefingPause, PausedAndResumedAtAnyMomentOfTheOpeningTheLevelStartsAsWithoutThePause) {
    struct Moment {
        const char* name;
        double at;  // seconds after accepting the level; negative: no pause
    };
    const Moment moments[] = {
        {"no pause", -1.0},
        {"before the briefing shows", 0.5},
        {"as the briefing shows", 1.05},
        {"during the briefing", 3.0},
        {"just before the start button", 5.95},
        {"with the start button shown", 6.5},
    };
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.name);
        Flow f;
        f.enterGiver(0, *f.playerBody);
        ASSERT_EQ(f.w.click(*f.acceptButton), ClickResult::Clicked);
        f.w.step();
        outrider::LevelManager& lm = f.level(0);
        auto briefingShown = [&] { return f.levelDescriptionText->gameObject().activeSelf(); };
        auto buttonShown = [&] { return f.startButton->gameObject().activeSelf(); };

        if (m.at >= 0) {
            f.w.advance(m.at);
            const bool briefingBefore = briefingShown();
            const bool buttonBefore = buttonShown();
            ASSERT_EQ(f.w.click(*f.pauseButton), ClickResult::Clicked);
            EXPECT_TRUE(f.pausePopup->activeSelf());
            EXPECT_FALSE(briefingShown());  // nothing of the opening over the pause popup
            EXPECT_FALSE(buttonShown());
            f.w.advance(3.0);  // 3 s of the player's time, 3 ms of the game's
            ASSERT_EQ(f.w.click(*f.resumeButton), ClickResult::Clicked);
            EXPECT_EQ(briefingShown(), briefingBefore);
            EXPECT_EQ(buttonShown(), buttonBefore);
            EXPECT_EQ(f.popCanvas->enabled(), briefingBefore || buttonBefore);
            EXPECT_TRUE(f.hudShown());
            EXPECT_FALSE(lm.UseTimer);  // the countdown waits for the start button
        }

        // The start button comes 6 s into the opening, not before.
        const double soFar = std::max(m.at, 0.0);
        if (soFar < 5.8) {
            f.w.advance(5.8 - soFar);
            EXPECT_FALSE(buttonShown());
        }
        f.w.advance(std::max(0.0, 6.2 - std::max(soFar, 5.8)));
        EXPECT_TRUE(buttonShown());
        EXPECT_FALSE(briefingShown());
        EXPECT_TRUE(f.popCanvas->enabled());
        EXPECT_EQ(lm.ObjectiveTimer, 90.f);  // no second of the clock spent on the opening

        ASSERT_EQ(f.w.click(*f.startButton), ClickResult::Clicked);
        EXPECT_TRUE(lm.UseTimer);
        EXPECT_FALSE(f.popCanvas->enabled());
        EXPECT_TRUE(f.hudShown());
        f.w.advance(1.0);
        EXPECT_LT(lm.ObjectiveTimer, 89.1f);
        EXPECT_EQ(f.w.errorCount(), 0u);
    }
}

// Once the level runs, a pause and resume bring back neither the briefing nor the start
// button, and the countdown goes on for a timed level only.
TEST(BriefingPause, APauseAfterTheStartBringsBackNothingOfTheOpening) {
    for (std::size_t level : {0u, 2u}) {  // timed, untimed
        SCOPED_TRACE(level);
        Flow f;
        f.playLevel(level);
        ASSERT_EQ(f.w.click(*f.pauseButton), ClickResult::Clicked);
        ASSERT_EQ(f.w.click(*f.resumeButton), ClickResult::Clicked);
        EXPECT_FALSE(f.levelDescriptionText->gameObject().activeSelf());
        EXPECT_FALSE(f.startButton->gameObject().activeSelf());
        EXPECT_FALSE(f.popCanvas->enabled());
        EXPECT_EQ(f.level(level).UseTimer, level == 0);
    }
}

// A level lost during its opening (the player dies at the quest giver, the developer key)
// ends on the failure popup alone: no briefing text or start button beside it, not even one
// the opening would have shown after the loss, so no start press can close the popup canvas
// on a frozen world.
TEST(BriefingPause, ALevelLostDuringItsOpeningLeavesNothingOfItBesideTheFailurePopup) {
    for (double at : {0.5, 3.0, 6.5}) {
        SCOPED_TRACE(at);
        Flow f;
        f.enterGiver(0, *f.playerBody);
        ASSERT_EQ(f.w.click(*f.acceptButton), ClickResult::Clicked);
        f.w.advance(at);
        f.level(0).FailedBecause("You were knocked out");
        f.w.advance(2.1);
        ASSERT_TRUE(f.levelFailPopup->activeSelf());
        EXPECT_TRUE(f.popCanvas->enabled());
        EXPECT_FALSE(f.levelDescriptionText->gameObject().activeSelf());
        EXPECT_FALSE(f.startButton->gameObject().activeSelf());
        EXPECT_EQ(f.w.click(*f.reloadButton), ClickResult::Clicked);
    }
}

}  // namespace
