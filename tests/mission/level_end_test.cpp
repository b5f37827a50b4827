// What a level leaves behind when it ends, and what comes after: the level-only HUD (clock,
// objective list, guide arrow, message line) shows only while a level runs, whichever way it
// ends; the failure popup says why the level was lost, for each reporter of a failure; and
// Continue after the second win asks once for a rating, whose buttons give control back.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "checkpoints/level_zones.h"
#include "combat/hazard_areas.h"
#include "flow_world.h"
#include "game/game_types.h"
#include "platform/packages/rpg/character_status.h"
#include "platform/packages/rpg/companion_ai.h"

namespace {

using namespace flowtest;

// Which of the level-only HUD shows: clock, objective list, guide arrow.
struct LevelHud {
    bool clock, list, arrow;
    bool operator==(const LevelHud&) const = default;
};
LevelHud levelHud(Flow& f) {
    return {f.clock->activeSelf(), f.objectiveList->gameObject().activeSelf(),
            f.guideArrow->activeSelf()};
}
constexpr LevelHud kNone{false, false, false};
constexpr LevelHud kAll{true, true, true};

TEST(LevelHud, ShowsOnlyWhileALevelRunsWhicheverWayItEnds) {
    struct Case {
        const char* name;
        std::function<void(Flow&)> end;  // from a running level 1 back to free roam
    };
    const Case cases[] = {
        {"won, then Continue",
         [](Flow& f) {
             f.win(0);
             f.w.advance(2.1);
             ASSERT_EQ(f.w.click(*f.nextLevelButton), ClickResult::Clicked);
         }},
        {"won, then home and back",
         [](Flow& f) {
             f.win(0);
             f.w.advance(2.1);
             f.gm->onHomeSuccess();
             f.w.step();
             f.relaunch();
         }},
        {"lost to the clock, then Free roam (reload)",
         [](Flow& f) {
             f.w.advance(91.0);
             f.w.advance(2.1);
             ASSERT_EQ(f.w.click(*f.reloadButton), ClickResult::Clicked);
             f.w.step(2);
         }},
        {"lost to the developer key, then resumed",
         [](Flow& f) {
             f.w.tapKey("0");
             f.w.advance(2.1);
             ASSERT_TRUE(f.levelFailPopup->activeSelf());
             f.gm->OnResume();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Flow f;
        EXPECT_EQ(levelHud(f), kNone);  // the scene starts in free roam

        f.playLevel(0);
        EXPECT_EQ(levelHud(f), kAll);
        f.hud->ShowMessage("you need to be in the vehicle", 60.f);

        c.end(f);
        EXPECT_EQ(levelHud(f), kNone);
        EXPECT_FALSE(f.specialMessage->gameObject().activeSelf());
        EXPECT_FALSE(f.objectiveList->isExpanded());
        EXPECT_TRUE(f.hudShown());
        EXPECT_FALSE(f.popCanvas->enabled());
        EXPECT_EQ(f.w.errorCount(), 0u);
    }
}

// An untimed level hides the clock at its start; the next timed level has its clock again.
TEST(LevelHud, ATimedLevelAfterAnUntimedOneShowsItsClock) {
    Flow f;
    f.playLevel(2);
    EXPECT_EQ(levelHud(f), (LevelHud{false, true, true}));
    f.win(2);
    f.w.advance(2.1);
    ASSERT_EQ(f.w.click(*f.nextLevelButton), ClickResult::Clicked);
    EXPECT_EQ(levelHud(f), kNone);

    f.playLevel(0);
    EXPECT_EQ(levelHud(f), kAll);
    EXPECT_TRUE(f.timeText->gameObject().activeInHierarchy());
}

// --- Why a level was lost ------------------------------------------------------------------

TEST(FailReason, TheFailurePopupSaysWhyTheLevelWasLost) {
    struct Case {
        const char* name;
        std::function<void(Flow&)> lose;  // in a running level 1
        std::string reason;               // empty: no reason line
    };
    auto contact = [](Flow& f, engine::GameObject& volume, engine::Collider& who) {
        auto& trigger = volume.addComponent<engine::Collider>();
        trigger.isTrigger = true;
        f.w.step();  // the volume starts
        f.w.beginContact(trigger, who);
        f.w.stepFixed();
    };
    const Case cases[] = {
        {"the countdown ran out", [](Flow& f) { f.w.advance(90.5); }, "Time ran out"},
        {"the player was knocked out",
         [](Flow& f) {
             f.player->addComponent<engine::CharacterStatus>().onDamage(100000, 0);
             f.w.step();
         },
         "You were knocked out"},
        {"a companion was knocked out",
         [](Flow& f) {
             engine::GameObject& pet = f.w.make("Rex(Clone)");
             pet.addComponent<engine::CompanionAI>();
             pet.addComponent<engine::CharacterStatus>().onDamage(100000, 0);
             f.w.step();
         },
         "Rex was knocked out"},
        {"the player went into an area to keep out of",
         [&](Flow& f) {
             engine::GameObject& pen = f.w.make("Lambing Pen", f.levelObjects[0].get());
             pen.addComponent<outrider::AvoidObject>();
             contact(f, pen, *f.playerBody);
         },
         "You went into the Lambing Pen"},
        {"a rival reached the finish",
         [&](Flow& f) {
             engine::GameObject& carter = f.w.make("Carter");
             carter.setTag("Rival");
             auto& body = carter.addComponent<engine::Collider>();
             engine::GameObject& finish = f.w.make("Finish", f.levelObjects[0].get());
             finish.addComponent<outrider::RaceDestination>();
             contact(f, finish, body);
         },
         "Carter reached the finish first"},
        {"the developer key",
         [](Flow& f) {
             f.w.tapKey("0");
             f.w.step(2);
         },
         "Ended with the developer key"},
        {"Failed sent by name, with no reason", [](Flow& f) { f.level(0).Failed(); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Flow f;
        outrider::registerGameTypes();
        f.playLevel(0);
        c.lose(f);
        f.w.advance(2.1);
        ASSERT_TRUE(f.levelFailPopup->activeSelf());
        EXPECT_EQ(f.failReason->gameObject().activeSelf(), !c.reason.empty());
        EXPECT_EQ(f.failReason->text, c.reason);
    }
}

// A second failure after a reasoned one, from a sequence that gives none, clears the old line.
TEST(FailReason, ALaterFailureWithoutAReasonShowsNoStaleReason) {
    Flow f;
    f.playLevel(0);
    f.w.advance(90.5);
    f.w.advance(2.1);
    ASSERT_EQ(f.failReason->text, "Time ran out");
    f.gm->onFail();
    f.w.advance(2.1);
    EXPECT_FALSE(f.failReason->gameObject().activeSelf());
    EXPECT_EQ(f.failReason->text, "");
}

TEST(FailReason, NamesReadAsThePlayerSeesThem) {
    testworld::TestWorld w;
    struct Case {
        const char* objectName;
        std::string companion, area, rival;
    };
    const Case cases[] = {
        {"Rex", "Rex was knocked out", "You went into the Rex", "Rex reached the finish first"},
        {"Rex(Clone)(Clone)", "Rex was knocked out", "You went into the Rex",
         "Rex reached the finish first"},
        {"Old Carter (Clone)", "Old Carter was knocked out", "You went into the Old Carter",
         "Old Carter reached the finish first"},
        {"(Clone)", "Your companion was knocked out", "You went where you must not go",
         "A rival reached the finish first"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.objectName);
        engine::GameObject& o = w.make(c.objectName);
        EXPECT_EQ(outrider::failReasons::companionDown(o), c.companion);
        EXPECT_EQ(outrider::failReasons::enteredArea(o), c.area);
        EXPECT_EQ(outrider::failReasons::rivalFinishedFirst(o), c.rival);
    }
}

// --- Asking for a rating -------------------------------------------------------------------

// Wins level 1 and presses Continue on the level-complete popup.
void winAndContinue(Flow& f, std::size_t level) {
    f.playLevel(level);
    f.win(level);
    f.w.advance(2.1);
    ASSERT_EQ(f.w.click(*f.nextLevelButton), ClickResult::Clicked);
}

TEST(RatePrompt, ContinueAfterTheSecondWinAsksOnceUnlessRated) {
    struct Case {
        const char* name;
        int wonBefore;  // levels 3, then 2, already won when the scene loads
        int rated;      // the stored flag
        bool asked;
    };
    const Case cases[] = {
        {"the first win", 0, 0, false},
        {"the second win", 1, 0, true},
        {"the third win, after Later on an earlier run", 2, 0, true},
        {"the second win, already rated", 1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Flow f;
        if (c.wonBefore >= 1) f.w.store().setInt("Level 3", 1);
        if (c.wonBefore >= 2) f.w.store().setInt("Level 2", 1);
        f.w.store().setInt("Rated", c.rated);
        f.relaunch();

        winAndContinue(f, 0);
        EXPECT_FALSE(f.levelUpPopup->activeSelf());
        EXPECT_EQ(f.rateUsPopup->activeSelf(), c.asked);
        EXPECT_EQ(f.popCanvas->enabled(), c.asked);
        EXPECT_EQ(f.hudShown(), !c.asked);
        if (!c.asked) continue;

        // Both buttons take clicks there; Later closes it and gives control back.
        ASSERT_EQ(f.w.click(*f.rateLaterButton), ClickResult::Clicked);
        EXPECT_FALSE(f.rateUsPopup->activeSelf());
        EXPECT_FALSE(f.popCanvas->enabled());
        EXPECT_TRUE(f.hudShown());
        EXPECT_EQ(f.w.store().getInt("Rated", -1), 0);
        EXPECT_TRUE(f.urls().opened().empty());
    }
}

TEST(RatePrompt, RateOpensTheStorePageAndTheGameNeverAsksAgain) {
    Flow f;
    f.w.store().setInt("Level 3", 1);
    f.relaunch();
    winAndContinue(f, 0);
    ASSERT_TRUE(f.rateUsPopup->activeSelf());
    ASSERT_EQ(f.w.click(*f.rateButton), ClickResult::Clicked);
    EXPECT_EQ(f.urls().opened(), std::vector<std::string>{kDefaultStorePage});
    EXPECT_EQ(f.w.store().getInt("Rated"), 1);
    EXPECT_FALSE(f.rateUsPopup->activeSelf());
    EXPECT_FALSE(f.popCanvas->enabled());
    EXPECT_TRUE(f.hudShown());

    winAndContinue(f, 1);
    EXPECT_FALSE(f.rateUsPopup->activeSelf());
    f.relaunch();  // nor on a later run
    EXPECT_TRUE(f.gm->Rated);
}

TEST(RatePrompt, LaterWaitsForTheNextRunOfTheScene) {
    Flow f;
    f.w.store().setInt("Level 3", 1);
    f.relaunch();
    winAndContinue(f, 0);
    ASSERT_EQ(f.w.click(*f.rateLaterButton), ClickResult::Clicked);
    winAndContinue(f, 1);  // the same run: not asked again
    EXPECT_FALSE(f.rateUsPopup->activeSelf());
    EXPECT_TRUE(f.hudShown());
}

}  // namespace
