// The road of a level, end to end, as a player plays it: first launch, a quest giver, the
// briefing and start button, objectives in and out of order, the win with its reward and
// popup, free roam again, a level lost to the clock, and a reload that puts everything back.
#include <gtest/gtest.h>

#include "gameplay_world.h"

namespace testworld {
namespace {

using engine::AdvertCall;
using engine::AdvertRecord;
using engine::AdvertResult;

std::size_t advertShows(TestWorld& w) {
    std::size_t n = 0;
    for (const AdvertRecord& r : w.adverts().records())
        if (r.call == AdvertCall::ShowRewarded || r.call == AdvertCall::ShowInterstitial) ++n;
    return n;
}

TEST(Playthrough, FirstLaunchQuestBriefingStartWinNextLevelFailAndReload) {
    GameplayWorld g;
    TestWorld& w = g.w;

    // First launch: positions stored, score shown, every level hidden, every giver there.
    EXPECT_TRUE(w.logged("has no Px"));
    EXPECT_EQ(w.store().getFloat("Px"), 1.f);
    EXPECT_EQ(w.store().getFloat("Rx"), 4.f);
    EXPECT_EQ(g.scoreText->text, "0");
    for (auto& level : g.levelObjects) EXPECT_FALSE(level->activeSelf()) << level->name();
    for (auto& giver : g.givers) EXPECT_TRUE(giver->activeSelf()) << giver->name();
    EXPECT_TRUE(w.logged("has registered"));
    EXPECT_EQ(w.store().hasKey("Level 1"), true);

    // The mount gets a message, the player on foot the quest panel with the level's briefing.
    g.meetGiver(0, *g.horseBody);
    EXPECT_TRUE(g.specialMessage->gameObject().activeSelf());
    EXPECT_EQ(g.specialMessage->text, "Get Down from Your Ride");
    EXPECT_FALSE(g.questSelection->activeSelf());
    g.meetGiver(0, *g.playerBody);
    EXPECT_TRUE(g.questSelection->activeSelf());
    EXPECT_EQ(g.questText->text, "Ride to the old mill");
    EXPECT_TRUE(g.popCanvas->enabled());

    // Accepting starts level 1: the list fills, the briefing shows after 1 s, the button at 6 s.
    w.click(*g.acceptButton);
    w.step();
    ASSERT_TRUE(g.levelObjects[0]->activeSelf());
    EXPECT_FALSE(g.giverContainer->activeSelf());
    EXPECT_FALSE(g.questSelection->activeSelf());
    EXPECT_EQ(g.objectiveList->options(),
              (std::vector<std::string>{"Reach the mill", "Take the car", "Park at the barn"}));
    EXPECT_EQ(g.timeText->text, "1 : 30");
    w.advance(1.05);
    EXPECT_TRUE(g.levelDescriptionText->gameObject().activeSelf());
    EXPECT_FALSE(g.startButton->gameObject().activeSelf());
    w.advance(5.0);
    EXPECT_TRUE(g.startButton->gameObject().activeSelf());
    EXPECT_FALSE(g.levelDescriptionText->gameObject().activeSelf());

    // Start: the clock runs, with its leading space.
    EXPECT_EQ(w.click(*g.startButton), engine::ClickResult::Clicked);
    w.step(2);
    EXPECT_FALSE(g.startButton->gameObject().activeSelf());
    EXPECT_TRUE(g.hudCanvas->enabled());
    EXPECT_EQ(g.timeText->text, " 01 : 29");

    // Objectives: out of order and wrong case change nothing; in order they advance.
    const std::size_t showsBefore = advertShows(w);
    g.report("SitInCar");
    g.report("reachmill");
    EXPECT_EQ(g.objectiveList->value(), 0);
    g.report("ReachMill");
    EXPECT_EQ(g.objectiveList->value(), 1);
    g.report("SitInCar");
    EXPECT_EQ(w.sounds().playCount("audio/task"), 2u);
    g.report("GetOutofCar");
    EXPECT_EQ(w.sounds().playCount("audio/win"), 1u);
    EXPECT_EQ(advertShows(w), showsBefore + 1);  // exactly one advert for the win
    EXPECT_EQ(w.store().getInt("Score"), 500);
    EXPECT_EQ(w.store().getInt("Level 1"), 1);
    EXPECT_EQ(g.scoreText->text, "500");
    EXPECT_FALSE(g.levelUpPopup->activeSelf());
    w.advance(2.05);
    EXPECT_TRUE(g.levelUpPopup->activeSelf());
    EXPECT_FALSE(g.levelObjects[0]->activeSelf());

    // Next level: free roam, the won level's giver gone, the others back.
    w.click(*g.nextLevelButton);
    w.step();
    EXPECT_FALSE(g.levelUpPopup->activeSelf());
    EXPECT_TRUE(g.giverContainer->activeSelf());
    EXPECT_FALSE(g.givers[0]->activeSelf());
    EXPECT_TRUE(g.givers[1]->activeSelf());

    // Level 2 lost to the clock: the failure popup, and the world nearly frozen.
    g.takeLevel(1);
    w.click(*g.startButton);
    w.advance(45.5);
    EXPECT_TRUE(w.logged("failed"));
    w.advance(2.1);
    EXPECT_TRUE(g.levelFailPopup->activeSelf());
    EXPECT_DOUBLE_EQ(w.engine().time().timeScale(), 0.00001);
    EXPECT_EQ(w.store().getInt("Level 2"), 0);

    // Reload: positions stored first, restored by the next start; the won level stays won.
    g.player->transform().setPosition({7, 0, 9});
    w.click(*g.reloadButton);
    w.step(2);
    EXPECT_DOUBLE_EQ(w.engine().time().timeScale(), 1.0);
    EXPECT_TRUE(w.logged("has Px"));
    EXPECT_EQ(g.player->transform().position(), glm::vec3(7, 0, 9));
    EXPECT_EQ(g.scoreText->text, "500");
    EXPECT_FALSE(g.givers[0]->activeSelf());
    EXPECT_TRUE(g.givers[1]->activeSelf());
    for (auto& level : g.levelObjects) EXPECT_FALSE(level->activeSelf());
    EXPECT_EQ(w.errorCount(), 0u);
}

TEST(Playthrough, PauseDuringTheCountdownStopsTheClockAndResumeRestartsIt) {
    GameplayWorld g;
    TestWorld& w = g.w;
    g.takeLevel(0);
    w.click(*g.startButton);
    w.advance(1.0);
    const float left = g.runningLevel()->ObjectiveTimer;
    w.click(*g.pauseButton);
    w.step();
    EXPECT_TRUE(g.pausePopup->activeSelf());
    EXPECT_FALSE(g.hudCanvas->enabled());
    EXPECT_DOUBLE_EQ(w.engine().time().timeScale(), 0.001);
    w.advance(10.0);
    EXPECT_FLOAT_EQ(g.runningLevel()->ObjectiveTimer, left);
    w.click(*g.resumeButton);
    w.advance(1.0);
    EXPECT_LT(g.runningLevel()->ObjectiveTimer, left - 0.9f);
    EXPECT_FALSE(g.pausePopup->activeSelf());
    EXPECT_EQ(w.sounds().playCount("audio/popup"), 1u);
}

TEST(Playthrough, HomeStoresPositionsThatTheNextLaunchRestores) {
    GameplayWorld g;
    TestWorld& w = g.w;
    g.player->transform().setPosition({-3, 1, 12});
    g.horse->transform().setPosition({-5, 0, 12});
    w.click(*g.pauseButton);
    w.step();
    w.click(*g.homeButton);
    w.step();
    EXPECT_EQ(w.engine().scenes().activeSceneName(), "Menu");
    EXPECT_DOUBLE_EQ(w.engine().time().timeScale(), 1.0);
    EXPECT_EQ(w.store().getFloat("Pz"), 12.f);
    w.engine().scenes().loadScene("MainScene");
    w.step(2);
    EXPECT_EQ(g.player->transform().position(), glm::vec3(-3, 1, 12));
    EXPECT_EQ(g.horse->transform().position(), glm::vec3(-5, 0, 12));
}

}  // namespace
}  // namespace testworld
