// The game flow of the gameplay scene: start-up positions and score, pause and resume, the
// success and failure sequences, the buttons that leave a level, rating, the advert chain and
// the debug keys, played on the shared gameplay scene through its buttons where it has them.
#include <gtest/gtest.h>

#include "flow_world.h"

namespace {

using namespace flowtest;

TEST(GameManagerStartUp, FirstLaunchStoresPositionsFlagAndScoreThenALaterLaunchRestoresThem) {
    Flow f;
    EXPECT_TRUE(f.w.logged("has no Px"));
    EXPECT_FALSE(f.w.logged("has Px"));
    EXPECT_EQ(f.stored("Px", "Py", "Pz"), glm::vec3(1.f, 0.f, 2.f));
    EXPECT_EQ(f.stored("Rx", "Ry", "Rz"), glm::vec3(4.f, 0.f, 2.f));
    EXPECT_EQ(f.w.store().getInt("Rated", -1), 0);
    EXPECT_EQ(f.w.store().getInt("Score", -1), 0);
    EXPECT_EQ(f.scoreText->text, "0");
    // Rewarded videos 2, 3 and 4 are prepared first, in that order.
    const auto& records = f.w.adverts().records();
    ASSERT_GE(records.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(records[i], (AdvertRecord{AdvertCall::LoadRewarded, static_cast<int>(i) + 2,
                                            AdvertResult::Loaded}));

    // The player rides off, pauses and goes home; the next launch puts both back there.
    f.w.store().setInt("Score", 1500);
    f.player->transform().setPosition({10.f, 0.f, -5.f});
    f.horse->transform().setPosition({11.f, 0.5f, -6.f});
    ASSERT_EQ(f.w.click(*f.pauseButton), ClickResult::Clicked);
    ASSERT_EQ(f.w.click(*f.homeButton), ClickResult::Clicked);
    EXPECT_EQ(f.timeScale(), 1.0);
    f.w.step();
    EXPECT_EQ(f.w.engine().scenes().activeSceneName(), "Menu");
    f.w.engine().time().setTimeScale(0.001);  // whatever the menu left, the scene starts at 1
    f.w.log().clear();
    f.relaunch();
    EXPECT_TRUE(f.w.logged("has Px"));
    EXPECT_FALSE(f.w.logged("has no Px"));
    EXPECT_EQ(f.player->transform().position(), glm::vec3(10.f, 0.f, -5.f));
    EXPECT_EQ(f.horse->transform().position(), glm::vec3(11.f, 0.5f, -6.f));
    EXPECT_EQ(f.scoreText->text, "1500");
    EXPECT_EQ(f.timeScale(), 1.0);
    EXPECT_EQ(f.w.errorCount(), 0u);
}

TEST(GameManagerStartUp, ScoreDisplayAndRateFlagFollowWhatIsStored) {
    struct Case {
        const char* name;
        bool hasPx;
        int score;  // -1: absent
        int rated;  // -1: absent
        std::string shown;
        bool ratedFlag;
        int storedRated;
    };
    const Case cases[] = {
        {"Px and a score: the score shows", true, 700, 1, "700", true, 1},
        {"Px, no score: 0 is stored and shown", true, -1, -1, "0", false, 0},
        {"no Px, a score: the stored score shows", false, 700, 0, "700", false, 0},
        {"only 1 counts as rated", true, 0, 2, "0", false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Flow f;
        f.w.store().deleteAll();
        if (c.hasPx) f.w.store().setFloat("Px", 7.f);  // Py, Pz and the mount's keys absent: 0
        if (c.score >= 0) f.w.store().setInt("Score", c.score);
        if (c.rated >= 0) f.w.store().setInt("Rated", c.rated);
        f.relaunch();
        EXPECT_EQ(f.scoreText->text, c.shown);
        EXPECT_EQ(f.gm->Rated, c.ratedFlag);
        EXPECT_EQ(f.w.store().getInt("Rated", -1), c.storedRated);
        if (c.hasPx) {
            EXPECT_EQ(f.player->transform().position(), glm::vec3(7.f, 0.f, 0.f));
            EXPECT_EQ(f.horse->transform().position(), glm::vec3(0.f));
        }
    }
}

TEST(GameManagerPause, PauseSlowsTheWorldAndStopsTheCountdownResumeRestartsItForTimedLevels) {
    struct Case {
        const char* name;
        std::size_t level;
        bool timeTrial;
    };
    for (const Case& c : {Case{"timed level", 0, true}, Case{"untimed level", 2, false}}) {
        SCOPED_TRACE(c.name);
        Flow f;
        f.playLevel(c.level);
        outrider::LevelManager& lm = f.level(c.level);
        EXPECT_EQ(lm.UseTimer, c.timeTrial);
        f.w.adverts().clearRecords();

        ASSERT_EQ(f.w.click(*f.pauseButton), ClickResult::Clicked);
        EXPECT_EQ(f.timeScale(), 0.001);
        EXPECT_TRUE(f.popCanvas->enabled());
        EXPECT_FALSE(f.hudCanvas->enabled());
        EXPECT_FALSE(f.playerControls->enabled());
        EXPECT_TRUE(f.pausePopup->activeSelf());
        EXPECT_EQ(f.w.sounds().playCount(kPopUp), 1u);
        EXPECT_FALSE(lm.UseTimer);
        EXPECT_EQ(f.shows(), std::vector<AdvertRecord>{rewarded(2)});
        const float left = lm.ObjectiveTimer;
        f.w.advance(1.0);
        EXPECT_EQ(lm.ObjectiveTimer, left);

        const std::size_t clicks = f.clicks();
        ASSERT_EQ(f.w.click(*f.resumeButton), ClickResult::Clicked);
        EXPECT_EQ(f.timeScale(), 1.0);
        EXPECT_EQ(f.clicks(), clicks + 1);
        EXPECT_FALSE(f.popCanvas->enabled());
        EXPECT_TRUE(f.hudShown());
        EXPECT_FALSE(f.pausePopup->activeSelf());
        EXPECT_EQ(lm.UseTimer, c.timeTrial);
        EXPECT_EQ(f.shows().size(), 1u);  // resuming shows no advert
    }
}

// A pause during the opening is in briefing_pause_test.cpp.
TEST(GameManagerPause, PauseInFreeRoamIsHarmless) {
    Flow f;
    f.gm->OnPause();  // free roam: no countdown to stop
    f.gm->OnResume();
    EXPECT_EQ(f.timeScale(), 1.0);
    EXPECT_FALSE(f.popCanvas->enabled());
    EXPECT_TRUE(f.hudShown());
    EXPECT_EQ(f.w.errorCount(), 0u);
}

// The pause key (Escape, a controller's Start) does what the pause and resume buttons do, and
// only where they show: not while a popup hides the HUD's pause button.
TEST(GameManagerPause, ThePauseKeyPausesWhereThePauseButtonShowsAndResumesFromThePopup) {
    Flow f;
    f.playLevel(0);
    f.w.tapKey("escape");
    f.w.step();
    EXPECT_EQ(f.timeScale(), 0.001);
    EXPECT_TRUE(f.pausePopup->activeSelf());
    f.w.tapKey("escape");
    f.w.step();
    EXPECT_EQ(f.timeScale(), 1.0);
    EXPECT_FALSE(f.pausePopup->activeSelf());
    EXPECT_TRUE(f.hudShown());

    f.win(0);  // the level-complete popup covers the HUD, pause button and all
    f.w.advance(3.0);
    f.w.tapKey("escape");
    f.w.step();
    EXPECT_FALSE(f.pausePopup->activeSelf());
    EXPECT_EQ(f.timeScale(), 1.0);
}

TEST(GameManagerSuccess, WinningPaysOutMarksTheLevelAndShowsThePopupTwoSecondsLater) {
    Flow f;
    f.playLevel(1);
    outrider::LevelManager& lm = f.level(1);
    f.w.adverts().clearRecords();

    f.win(1);
    EXPECT_EQ(f.shows(), std::vector<AdvertRecord>{rewarded(2)});
    EXPECT_FALSE(f.gm->levelManager);
    EXPECT_EQ(f.w.store().getInt("Score"), 500);
    EXPECT_EQ(f.scoreText->text, "500");
    EXPECT_FALSE(f.hudCanvas->enabled());
    EXPECT_EQ(f.w.store().getInt("Level 2"), 1);
    EXPECT_EQ(f.w.store().getInt("Level 1"), 0);
    EXPECT_TRUE(f.giverContainer->activeSelf());
    EXPECT_FALSE(f.giver(1).activeSelf());
    EXPECT_TRUE(f.giver(0).activeSelf());

    // A pause during the wait no longer touches the won level's countdown.
    f.gm->OnPause();
    f.gm->OnResume();
    EXPECT_FALSE(lm.UseTimer);

    f.w.advance(1.8);
    EXPECT_FALSE(f.levelUpPopup->activeSelf());
    EXPECT_TRUE(f.levelObjects[1]->activeSelf());
    f.w.advance(0.3);
    EXPECT_TRUE(f.levelUpPopup->activeSelf());
    EXPECT_TRUE(f.popCanvas->enabled());
    EXPECT_FALSE(f.levelObjects[1]->activeSelf());
    EXPECT_EQ(f.timeScale(), 1.0);

    // Next level: free roam in the same scene, the completion key written again.
    f.w.adverts().clearRecords();
    f.w.store().setInt("Level 2", 0);
    const std::size_t clicks = f.clicks();
    ASSERT_EQ(f.w.click(*f.nextLevelButton), ClickResult::Clicked);
    EXPECT_EQ(f.w.store().getInt("Level 2"), 1);
    EXPECT_EQ(f.shows().size(), 1u);
    EXPECT_EQ(f.clicks(), clicks + 1);
    EXPECT_FALSE(f.levelUpPopup->activeSelf());
    EXPECT_FALSE(f.popCanvas->enabled());
    EXPECT_TRUE(f.hudShown());
    f.w.step();
    EXPECT_FALSE(f.w.engine().scenes().loadPending());
    EXPECT_TRUE(f.gm);  // still the same scene

    // A second level won: the score rises by 500 again and each level keeps its key.
    f.playLevel(2);
    f.win(2);
    f.w.advance(2.1);
    EXPECT_EQ(f.w.store().getInt("Score"), 1000);
    EXPECT_EQ(f.w.store().getInt("Level 2"), 1);
    EXPECT_EQ(f.w.store().getInt("Level 3"), 1);
    EXPECT_FALSE(f.w.store().hasKey("openlevel"));

    // Home from the popup: positions stored, "Menu", no advert, the time scale untouched.
    f.w.adverts().clearRecords();
    f.player->transform().setPosition({-3.f, 1.f, 8.f});
    f.w.engine().time().setTimeScale(0.5);
    const std::size_t clicksBefore = f.clicks();
    f.gm->onHomeSuccess();
    EXPECT_EQ(f.clicks(), clicksBefore + 1);
    EXPECT_EQ(f.stored("Px", "Py", "Pz"), glm::vec3(-3.f, 1.f, 8.f));
    EXPECT_TRUE(f.shows().empty());
    EXPECT_EQ(f.timeScale(), 0.5);
    f.w.step();
    EXPECT_EQ(f.w.engine().scenes().activeSceneName(), "Menu");
    EXPECT_EQ(f.w.errorCount(), 0u);
}

TEST(GameManagerFailure, FailingHidesTheHudThenShowsThePopupAndAlmostStopsTime) {
    Flow f;
    f.playLevel(2);
    f.w.adverts().clearRecords();
    f.level(2).Failed();
    EXPECT_EQ(f.shows(), std::vector<AdvertRecord>{rewarded(2)});
    EXPECT_FALSE(f.hudCanvas->enabled());
    EXPECT_FALSE(f.gm->levelManager);
    f.w.advance(1.8);
    EXPECT_FALSE(f.levelFailPopup->activeSelf());
    EXPECT_EQ(f.timeScale(), 1.0);
    f.w.advance(0.3);
    EXPECT_TRUE(f.levelFailPopup->activeSelf());
    EXPECT_TRUE(f.popCanvas->enabled());
    EXPECT_EQ(f.timeScale(), 0.00001);
    EXPECT_FALSE(f.levelObjects[2]->activeSelf());
    // Nothing is stored, and the quest givers stay hidden as the level left them.
    EXPECT_EQ(f.w.store().getInt("Score"), 0);
    EXPECT_EQ(f.w.store().getInt("Level 3"), 0);
    EXPECT_FALSE(f.giverContainer->activeSelf());

    // Resuming from the failure popup: free roam at the normal speed, givers still hidden.
    f.gm->OnResume();
    EXPECT_EQ(f.timeScale(), 1.0);
    EXPECT_FALSE(f.levelFailPopup->activeSelf());
    EXPECT_FALSE(f.popCanvas->enabled());
    EXPECT_TRUE(f.hudShown());
    EXPECT_FALSE(f.giverContainer->activeSelf());
    EXPECT_EQ(f.w.errorCount(), 0u);
}

TEST(GameManagerDebugKeys, ReleasingMainRowZeroFailsAndOneWins) {
    struct Case {
        const char* name;
        std::vector<const char*> taps;  // pressed and released in one frame
        const char* held;               // pressed, never released
        bool failPopup, winPopup;
    };
    const Case cases[] = {
        {"0 fails", {"0"}, nullptr, true, false},
        {"1 wins", {"1"}, nullptr, false, true},
        {"0 and 1 together: only the failure", {"1", "0"}, nullptr, true, false},
        {"keypad digits do nothing", {"[0]", "[1]"}, nullptr, false, false},
        {"a held key is not a release", {}, "0", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Flow f;
        f.enterGiver(1, *f.horseBody);  // free roam; the last quest giver touched is 1
        f.levelObjects[1]->setActive(true);
        f.w.adverts().clearRecords();
        for (const char* key : c.taps) f.w.tapKey(key);
        if (c.held) f.w.pressKey(c.held);
        f.w.step();
        f.w.advance(2.1);
        const bool ended = c.failPopup || c.winPopup;
        EXPECT_EQ(f.levelFailPopup->activeSelf(), c.failPopup);
        EXPECT_EQ(f.levelUpPopup->activeSelf(), c.winPopup);
        EXPECT_EQ(f.shows().size(), ended ? 1u : 0u);
        EXPECT_EQ(f.levelObjects[1]->activeSelf(), !ended);
        EXPECT_EQ(f.w.store().getInt("Score"), c.winPopup ? 500 : 0);
    }
}

TEST(GameManagerLeaving, ReloadAndHomeStorePositionsAndRestoreNormalTime) {
    struct Case {
        const char* name;
        bool home;
        std::string scene;
        std::size_t shows;
    };
    for (const Case& c : {Case{"reload", false, "MainScene", 0}, Case{"home", true, "Menu", 1}}) {
        SCOPED_TRACE(c.name);
        Flow f;
        f.playLevel(0);
        f.player->transform().setPosition({20.f, 1.f, 30.f});
        f.horse->transform().setPosition({21.f, 1.f, 31.f});
        f.level(0).Failed();
        f.w.advance(2.1);
        ASSERT_EQ(f.timeScale(), 0.00001);
        f.w.adverts().clearRecords();
        const std::size_t clicks = f.clicks();
        if (c.home)
            f.gm->onHome();
        else
            ASSERT_EQ(f.w.click(*f.reloadButton), ClickResult::Clicked);
        EXPECT_EQ(f.timeScale(), 1.0);
        EXPECT_EQ(f.clicks(), clicks + 1);
        EXPECT_EQ(f.shows().size(), c.shows);
        EXPECT_EQ(f.stored("Px", "Py", "Pz"), glm::vec3(20.f, 1.f, 30.f));
        EXPECT_EQ(f.stored("Rx", "Ry", "Rz"), glm::vec3(21.f, 1.f, 31.f));
        f.w.step(2);
        EXPECT_EQ(f.w.engine().scenes().activeSceneName(), c.scene);
        if (!c.home) {  // the reloaded scene puts them back where they stood
            EXPECT_EQ(f.player->transform().position(), glm::vec3(20.f, 1.f, 30.f));
            EXPECT_EQ(f.horse->transform().position(), glm::vec3(21.f, 1.f, 31.f));
            EXPECT_FALSE(f.levelFailPopup->activeSelf());
        }
        EXPECT_EQ(f.w.errorCount(), 0u);
    }
}

}  // namespace
