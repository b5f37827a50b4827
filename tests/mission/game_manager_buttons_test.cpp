// The game flow's buttons: the advert chain, every operation by name, the start button,
// rating and the store page, and the end sequences when the quest giver index has no level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow_world.h"

namespace {

using namespace flowtest;

// Each case gets a fresh Flow and one OnPause call, so the single expected record shows where the
// chain stopped. With fills 0, 1, 0 placement 2 has nothing to show, placement 3 does, and
// placement 4 is never reached.
TEST(GameManagerAdverts, TheChainShowsTheFirstReadyRewardedVideoElseInterstitialThree) {
    struct Case {
        float fill2, fill3, fill4;
        AdvertRecord shown;
    };
    const Case cases[] = {
        {1, 1, 1, rewarded(2)},
        {1, 0, 0, rewarded(2)},
        {0, 1, 1, rewarded(3)},
        {0, 1, 0, rewarded(3)},
        {0, 0, 1, rewarded(4)},
        // Placement 3 has no interstitial either: it is asked for all the same.
        {0, 0, 0, interstitial(3, AdvertResult::NoFill)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "fills " << c.fill2 << " " << c.fill3 << " " << c.fill4);
        Flow f;
        f.w.adverts().setFill(2, c.fill2);
        f.w.adverts().setFill(3, c.fill3);
        f.w.adverts().setFill(4, c.fill4);
        // A video loaded at the first launch stays ready whatever the fill is set to afterwards.
        // Left unshown, placement 2 would still play in the cases where its fill is 0.
        for (int p : {2, 3, 4}) f.w.adverts().showRewarded(p);  // use up the first launch's videos
        f.relaunch();  // so that the loads at start-up see these fills
        // The shows made just above to empty the placements would otherwise be counted by shows()
        // along with the one from OnPause.
        f.w.adverts().clearRecords();
        f.gm->OnPause();
        EXPECT_EQ(f.shows(), std::vector<AdvertRecord>{c.shown});
    }

    // The videos are prepared once per scene load, so later adverts move down the chain.
    Flow f;
    f.w.adverts().clearRecords();
    // Each of the first three calls uses up one prepared video, 2, then 3, then 4. The fourth
    // finds none left and falls through to interstitial 3, which has fill here because no fill was
    // set to 0.
    for (int i = 0; i < 4; ++i) f.gm->OnPause();
    EXPECT_EQ(f.shows(),
              (std::vector<AdvertRecord>{rewarded(2), rewarded(3), rewarded(4), interstitial(3)}));
}

TEST(GameManagerAdverts, EachOperationCalledByNameRequestsAtMostOneAdvertAndClicksAsItShould) {
    struct Case {
        const char* method;
        std::size_t shows, clicks;
    };
    // Columns are the method name, the adverts shown and the click sounds played. The counts are
    // exact, so an operation that shows an advert it should not fails just like one that misses
    // its own.
    const Case cases[] = {
        {"OnPause", 1, 0},         {"OnResume", 0, 1},      {"onSuccess", 1, 0},
        {"onFail", 1, 0},          {"StartOK", 0, 1},       {"onReload", 0, 1},
        {"onHome", 1, 1},          {"onNextLevel", 1, 1},   {"onHomeSuccess", 0, 1},
        {"onRateUs", 1, 1},        {"OnRateUsLater", 0, 1}, {"onVideoSkip", 0, 1},
        {"onHideObjective", 0, 0}, {"SavePosition", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        // A new world for every method keeps used-up videos, open popups or a changed time scale
        // from leaking into the next row.
        Flow f;
        f.w.adverts().clearRecords();
        // Sounds have no reset here as the advert records do, so clicks are compared as a
        // difference from this count.
        const std::size_t clicks = f.clicks();
        EXPECT_TRUE(f.w.engine().sendMessage(*f.gameManagerObject, c.method));
        EXPECT_EQ(f.shows().size(), c.shows);
        EXPECT_EQ(f.clicks(), clicks + c.clicks);
        EXPECT_EQ(f.w.errorCount(), 0u);
    }
}

TEST(GameManagerStartOK, StartsTheCountdownOfTimedLevelsAndHidesTheClockOfUntimedOnes) {
    struct Case {
        const char* name;
        std::size_t level;   // level 1 runs against the clock, level 3 does not
        bool clockUnderHud;  // TimeText and TimeBar placed straight under the HUD canvas
        bool countdown, clockShown;
    };
    const Case cases[] = {
        {"timed level", 0, false, true, true},
        {"untimed level: the clock's panel is hidden", 2, false, false, false},
        {"untimed level, clock under the HUD: nothing hidden", 2, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Flow f;
        // The clock normally sits in a panel of its own, which is what gets hidden. With the HUD
        // canvas as direct parent, hiding the parent would take the whole HUD away, so the clock
        // has to stay visible instead.
        if (c.clockUnderHud) {
            f.timeText->transform().setParent(&f.hudCanvas->transform());
            f.timeBar->transform().setParent(&f.hudCanvas->transform());
        }
        f.openLevel(c.level);
        // Read after openLevel, which presses the accept button, so that the one extra click below
        // belongs to the start button alone.
        const std::size_t clicks = f.clicks();
        ASSERT_EQ(f.w.click(*f.startButton), ClickResult::Clicked);
        EXPECT_EQ(f.clicks(), clicks + 1);
        EXPECT_FALSE(f.startButton->gameObject().activeSelf());
        EXPECT_FALSE(f.popCanvas->enabled());
        EXPECT_TRUE(f.hudShown());
        EXPECT_EQ(f.level(c.level).UseTimer, c.countdown);
        // activeInHierarchy also turns false when a parent is inactive, so this notices a hidden
        // panel even though the text and bar keep their own active flags.
        const bool clockShown = f.timeText->gameObject().activeInHierarchy() &&
                                f.timeBar->gameObject().activeInHierarchy();
        EXPECT_EQ(clockShown, c.clockShown);
        EXPECT_TRUE(f.hudCanvas->gameObject().activeSelf());
        // The records were not cleared in this test, so this covers the whole way from launch
        // through accept to start.
        EXPECT_TRUE(f.shows().empty());
    }
}

TEST(GameManagerStartOK, WithNoLevelRunningTheButtonStillClosesAndTheHudComesBack) {
    Flow f;
    f.popCanvas->setEnabled(true);
    f.startButton->gameObject().setActive(true);
    // Switched off by hand, so hudShown() can only be true below if the button brought the canvas
    // back.
    f.hudCanvas->setEnabled(false);
    const std::size_t clicks = f.clicks();
    ASSERT_EQ(f.w.click(*f.startButton), ClickResult::Clicked);
    EXPECT_FALSE(f.startButton->gameObject().activeSelf());
    EXPECT_FALSE(f.popCanvas->enabled());
    EXPECT_TRUE(f.hudShown());
    EXPECT_EQ(f.clicks(), clicks + 1);
    EXPECT_FALSE(f.clock->activeSelf());  // free roam has no clock, and the button brings none
    EXPECT_TRUE(f.w.logged("GameManager.StartOK: no level is running"));
    // The missing level is reported in the log but must not count as an error.
    EXPECT_EQ(f.w.errorCount(), 0u);
}

TEST(GameManagerRating, RateUsShowsInterstitialFourStoresTheFlagAndOpensTheStorePage) {
    Flow f;
    f.popCanvas->setEnabled(true);
    f.rateUsPopup->setActive(true);
    f.gm->OnPause();  // an advert just shown does not spare the rate one
    // Drops the OnPause advert, leaving only what the rate button shows.
    f.w.adverts().clearRecords();
    const std::size_t clicks = f.clicks();
    ASSERT_EQ(f.w.click(*f.rateButton), ClickResult::Clicked);
    EXPECT_EQ(f.shows(), std::vector<AdvertRecord>{interstitial(4)});
    EXPECT_TRUE(f.gm->Rated);
    EXPECT_EQ(f.w.store().getInt("Rated"), 1);
    EXPECT_EQ(f.clicks(), clicks + 1);
    EXPECT_FALSE(f.rateUsPopup->activeSelf());
    EXPECT_EQ(f.urls().opened(), std::vector<std::string>{kDefaultStorePage});

    f.rateUsPopup->setActive(true);
    f.w.adverts().clearRecords();
    ASSERT_EQ(f.w.click(*f.rateLaterButton), ClickResult::Clicked);
    EXPECT_FALSE(f.gm->Rated);
    // The rate button stored 1 above, so 0 means the later button overwrote it. The default of -1
    // tells a stored 0 from a missing key.
    EXPECT_EQ(f.w.store().getInt("Rated", -1), 0);
    EXPECT_EQ(f.clicks(), clicks + 2);
    EXPECT_FALSE(f.rateUsPopup->activeSelf());
    EXPECT_TRUE(f.shows().empty());
    // The opener's list keeps growing, so a size of 1 means the later button opened no second
    // page.
    EXPECT_EQ(f.urls().opened().size(), 1u);
}

TEST(GameManagerRating, OnlyTheStoreSchemeAndHostAreSettingsAndBadOnesFallBackToTheDefault) {
    struct Case {
        const char* scheme;
        const char* host;
        std::string url;  // empty: refused, the default page
    };
    // The host is placed between the scheme and a fixed path, so it may hold only a name and an
    // optional port. "evil.example/x?id=other" would bring its own path and query, and 99999 is
    // above the highest port, 65535.
    const Case cases[] = {
        {"https", "play.google.com", kDefaultStorePage},
        {"http", "localhost:8080", "http://localhost:8080" + kStorePath},
        {"https", "store.staging-1.example.org",
         "https://store.staging-1.example.org" + kStorePath},
        {"javascript", "play.google.com", ""},
        {"file", "play.google.com", ""},
        {"https", "", ""},
        {"https", "evil.example/x?id=other", ""},
        {"https", "user@evil.example", ""},
        {"https", "evil.example#", ""},
        {"https", "a b.example", ""},
        {"https", "-evil.example", ""},
        {"https", "evil..example", ""},
        {"https", "host:0", ""},
        {"https", "host:99999", ""},
        {"https", "host:", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.scheme << " " << c.host);
        outrider::GameSettings settings;
        settings.storeScheme = c.scheme;
        settings.storeHost = c.host;
        // The first row and the refused rows all end at the default page, so the URL alone cannot
        // tell them apart. This check does: a refusal is reported exactly when the row has no URL.
        EXPECT_EQ(outrider::storeSettingsRefusal(c.scheme, c.host).has_value(), c.url.empty());
        EXPECT_EQ(outrider::storePageUrl(settings), c.url.empty() ? kDefaultStorePage : c.url);
    }

    // Through the rate button: the engine's settings are used, and refused ones say so.
    Flow f;
    auto& settings = f.w.engine().addService<outrider::GameSettings>();
    settings.storeScheme = "http";
    settings.storeHost = "localhost:8080";
    f.gm->onRateUs();
    // Changed through the reference after the first press, so the second press must read the
    // settings anew instead of keeping an earlier URL.
    settings.storeHost = "evil.example/phish";
    f.gm->onRateUs();
    EXPECT_EQ(f.urls().opened(),
              (std::vector<std::string>{"http://localhost:8080" + kStorePath, kDefaultStorePage}));
    EXPECT_TRUE(f.w.loggedPart("store page settings refused"));

    testworld::TestWorld bare;  // no settings service: the default page
    EXPECT_EQ(outrider::storePageUrl(bare.engine()), kDefaultStorePage);
}

TEST(GameManagerEndSequences, AQuestGiverIndexWithNoLevelIsLoggedAndTheRestOfTheSequenceRuns) {
    // The three levels have indices 0 to 2, so 3 is the first one past the end, 7 is well beyond
    // it and -1 lies before the start.
    for (int index : {3, 7, -1}) {
        SCOPED_TRACE(index);
        Flow f;
        f.chosenGiver() = index;
        f.gm->onSuccess();
        f.w.advance(2.1);
        // The reward is paid although no level could be marked as completed.
        EXPECT_EQ(f.w.store().getInt("Score"), 500);
        EXPECT_TRUE(f.levelUpPopup->activeSelf());
        EXPECT_TRUE(f.w.loggedPart("no level object for quest giver " + std::to_string(index)));
        EXPECT_TRUE(f.w.loggedPart("no quest giver " + std::to_string(index)));
        for (const std::string& name : kLevelNames) EXPECT_EQ(f.w.store().getInt(name), 0) << name;

        ASSERT_EQ(f.w.click(*f.nextLevelButton), ClickResult::Clicked);
        EXPECT_FALSE(f.levelUpPopup->activeSelf());
        EXPECT_TRUE(f.hudShown());

        f.gm->onFail();
        f.w.advance(2.1);
        EXPECT_TRUE(f.levelFailPopup->activeSelf());
        // Time is all but stopped while the fail popup is up: one real second advances the game by
        // 10 microseconds.
        EXPECT_EQ(f.timeScale(), 0.00001);

        f.gm->onHomeSuccess();
        f.w.step();
        EXPECT_EQ(f.w.engine().scenes().activeSceneName(), "Menu");
        EXPECT_EQ(f.w.errorCount(), 0u);
    }
}

TEST(GameManagerEndSequences, ALevelWithoutItsQuestGiverIsStillCompleted) {
    Flow f;
    f.playLevel(2);
    // Destroyed while its level is running, so the end sequence finds two givers and index 2
    // matches none. The test does not touch giver(2) after this.
    f.w.engine().destroy(f.giver(2));
    f.w.step();
    ASSERT_EQ(f.giverContainer->transform().childCount(), 2u);
    f.win(2);
    f.w.advance(2.1);
    EXPECT_EQ(f.w.store().getInt("Level 3"), 1);
    EXPECT_TRUE(f.giver(0).activeSelf());
    EXPECT_TRUE(f.giver(1).activeSelf());
    EXPECT_TRUE(f.w.loggedPart("no quest giver 2"));
    EXPECT_FALSE(f.levelObjects[2]->activeSelf());
    EXPECT_TRUE(f.levelUpPopup->activeSelf());
    EXPECT_EQ(f.w.errorCount(), 0u);
}

TEST(GameManagerEndSequences, TouchingAnotherQuestGiverAfterTheWinDoesNotMoveItOntoThatLevel) {
    Flow f;
    f.playLevel(0);
    f.win(0);
    f.w.advance(0.5);
    f.enterGiver(2, *f.horseBody);  // the givers are back, and the mount walks into giver 3
    ASSERT_EQ(f.chosenGiver(), 2);
    // With the 0.5 s before the contact this makes at least 2.1 s since the win, so the popup
    // step, due after 2 s, runs while the chosen giver is already 2. It must still put away level
    // 1.
    f.w.advance(1.6);
    EXPECT_FALSE(f.levelObjects[0]->activeSelf());
    ASSERT_EQ(f.w.click(*f.nextLevelButton), ClickResult::Clicked);
    EXPECT_EQ(f.w.store().getInt("Level 1"), 1);
    EXPECT_EQ(f.w.store().getInt("Level 3"), 0);
    f.gm->onHomeSuccess();
    // Leaving for the menu must not credit the touched giver's level either.
    EXPECT_EQ(f.w.store().getInt("Level 3"), 0);
}

TEST(GameManagerObjectives, HideObjectiveClosesThePopupCanvasAndTheOpenList) {
    Flow f;
    f.playLevel(0);  // the objective list shows while a level runs
    f.popCanvas->setEnabled(true);
    f.objectiveList->setOptions({"Reach the mill"});
    f.objectiveList->show();
    // Without a list that is really open, the last check would pass even if onHideObjective did
    // nothing.
    ASSERT_TRUE(f.objectiveList->isExpanded());
    f.gm->onHideObjective();
    EXPECT_FALSE(f.popCanvas->enabled());
    EXPECT_FALSE(f.objectiveList->isExpanded());
}

}  // namespace
