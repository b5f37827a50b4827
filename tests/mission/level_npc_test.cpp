// Quest givers: registering their level's completion key, and what a contact does.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "gameplay_world.h"

namespace testworld {
namespace {

using outrider::LevelNPC;

TEST(QuestGiver, StartRegistersTheLevelKeyWithZeroOnlyWhenMissing) {
    struct Case {
        const char* name;
        std::map<std::string, int> before;
        std::map<std::string, int> after;
        std::size_t registered;  // "has registered" lines
    };
    const std::map<std::string, int> allZero = {{"Level 1", 0}, {"Level 2", 0}, {"Level 3", 0}};
    const std::vector<Case> cases = {
        {"first start", {}, allZero, 3},
        {"next start", allZero, allZero, 0},
        {"a won level stays won",
         {{"Level 2", 1}},
         {{"Level 1", 0}, {"Level 2", 1}, {"Level 3", 0}},
         2},
        {"any other value is kept",
         {{"Level 3", 2}},
         {{"Level 1", 0}, {"Level 2", 0}, {"Level 3", 2}},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameplayWorld g;
        g.w.store().deleteAll();
        for (const auto& [key, value] : c.before) g.w.store().setInt(key, value);
        g.w.log().clear();
        g.reload();

        for (const auto& [key, value] : c.after) {
            EXPECT_TRUE(g.w.store().hasKey(key)) << key;
            EXPECT_EQ(g.w.store().getInt(key, -99), value) << key;
        }
        EXPECT_EQ(g.w.log().count("has registered"), c.registered);
        g.w.step(3);  // start runs once
        EXPECT_EQ(g.w.log().count("has registered"), c.registered);
    }
}

TEST(QuestGiver, AGiverWithoutALevelRegistersNothing) {
    GameplayWorld g;
    // A fourth giver placed in the scene with no fourth level behind it.
    engine::GameObject& extra = g.w.make("Giver 4", g.giverContainer.get());
    extra.addComponent<LevelNPC>();
    g.w.step();

    EXPECT_TRUE(g.w.logged("No Level Found for quest giver 'Giver 4' at index 3"));
    EXPECT_EQ(g.w.log().count("has registered"), 3u);
    EXPECT_FALSE(g.w.store().hasKey(""));
    EXPECT_EQ(g.w.errorCount(), 0u);
}

TEST(QuestGiver, AnyContactMakesItTheCurrentGiverAndOnlyThePlayerOnFootGetsTheQuest) {
    struct Case {
        const char* tag;
        bool panel;
        bool message;
    };
    const std::vector<Case> cases = {
        {"Player", true, false}, {"Horse", false, true},     {"PlayerVehicle", false, false},
        {"Enemy", false, false}, {"Untagged", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        GameplayWorld g;
        engine::GameObject& visitor = g.w.make(std::string("Visitor ") + c.tag);
        visitor.setTag(c.tag);
        auto& body = visitor.addComponent<engine::Collider>();
        g.chosenGiver() = 2;

        g.meetGiver(1, body);

        EXPECT_EQ(g.chosenGiver(), 1);
        EXPECT_EQ(g.questSelection->activeSelf(), c.panel);
        EXPECT_EQ(g.popCanvas->enabled(), c.panel);
        EXPECT_EQ(g.playerControls->enabled(), !c.panel);
        if (c.panel) {
            EXPECT_EQ(g.questText->text, "Deliver the letter");
        }
        EXPECT_EQ(g.specialMessage->gameObject().activeSelf(), c.message);
        if (c.message) {
            EXPECT_EQ(g.specialMessage->text, "Get Down from Your Ride");
            g.w.advance(4.8);
            EXPECT_TRUE(g.specialMessage->gameObject().activeSelf());
            g.w.advance(0.4);
            EXPECT_FALSE(g.specialMessage->gameObject().activeSelf());
        }
        // Nothing else moves: no level starts, the givers stay.
        for (const auto& level : g.levelObjects) EXPECT_FALSE(level->activeSelf()) << level->name();
        EXPECT_TRUE(g.giverContainer->activeSelf());
        EXPECT_EQ(g.w.errorCount(), 0u);
    }
}

TEST(QuestGiver, TheIndexIsSharedByAllGiversAndTheLastContactWins) {
    GameplayWorld g;
    g.meetGiver(0, *g.playerBody);
    ASSERT_TRUE(g.questSelection->activeSelf());
    ASSERT_EQ(g.chosenGiver(), 0);

    // The mount brushes the third giver while the panel is still open.
    g.meetGiver(2, *g.horseBody);
    EXPECT_EQ(g.chosenGiver(), 2);
    EXPECT_EQ(g.questText->text, "Ride to the old mill");  // the panel is not rewritten

    // Every reader of the index follows it: accepting now starts the third level.
    ASSERT_EQ(g.w.click(*g.acceptButton), engine::ClickResult::Clicked);
    EXPECT_FALSE(g.levelObjects[0]->activeSelf());
    EXPECT_TRUE(g.levelObjects[2]->activeSelf());
    EXPECT_EQ(g.gm->levelManager.get(), g.levelManagers[2].get());
}

TEST(QuestGiver, APlayerAlreadyInsideWhenTheSceneLoadsGetsTheQuest) {
    GameplayWorld g;
    g.w.engine().scenes().reloadScene();
    g.w.step();  // the new scene is built and woken at the end of this frame
    // The next frame is long enough for a physics step, which comes before any start.
    g.w.beginContact(*g.giverTriggers[1], *g.playerBody);
    g.w.setFrameTime(0.05);
    g.w.step();

    EXPECT_EQ(g.chosenGiver(), 1);
    EXPECT_TRUE(g.questSelection->activeSelf());
    EXPECT_EQ(g.questText->text, "Deliver the letter");
    EXPECT_EQ(g.w.errorCount(), 0u);
}

}  // namespace
}  // namespace testworld
