// The level switcher: what a scene load hides, and what accepting a quest switches on.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "gameplay_world.h"

namespace testworld {
namespace {

using outrider::LevelManager;
using outrider::LevelNPC;

// Four one-objective levels, so "level 2 of 4" reads as in a designer's notes.
std::vector<LevelContent> fourLevels() {
    using O = outrider::ObjectiveManager::Objectives;
    std::vector<LevelContent> out;
    // Each level gets its own briefing text, such as "Briefing Mine", so a test can tell from the
    // panel which level's quest was offered.
    for (const char* name : {"Harbour", "Desert", "Mine", "Summit"})
        out.push_back(
            {name, std::string("Briefing ") + name, {O{"Arrive", "Get there", 60.f}}, true});
    return out;
}

// Turns a list of objects into flags in the same order, so one comparison checks the whole list
// and a failure shows which position differs. An empty reference reads as false, the same as a
// hidden object.
std::vector<bool> shown(const std::vector<engine::Ref<engine::GameObject>>& objects) {
    std::vector<bool> out;
    for (const auto& o : objects) out.push_back(o && o->activeSelf());
    return out;
}

struct LoadCase {
    const char* name;
    std::map<std::string, int> stored;  // what earlier runs left in the store
    // One flag per giver, in level order: the giver at index i belongs to the level at index i.
    std::vector<bool> giversShown;
};

TEST(LevelSwitch, SceneLoadHidesEveryLevelAndTheGiversOfCompletedOnes) {
    // Only the exact value 1 under the level's exact name hides a giver. Positions count from 0,
    // so {"Mine", 1} hides index 2 and gives {true, true, false, true}. The last case stores 1
    // under a different case and under a trailing space, and neither matches.
    const std::vector<LoadCase> cases = {
        {"fresh install", {}, {true, true, true, true}},
        {"level 2 of 4 won", {{"Mine", 1}}, {true, true, false, true}},
        {"first and last won", {{"Harbour", 1}, {"Summit", 1}}, {false, true, true, false}},
        {"registered, not won", {{"Desert", 0}}, {true, true, true, true}},
        {"a value of 2 is not completion", {{"Desert", 2}}, {true, true, true, true}},
        {"keys match names exactly", {{"mine", 1}, {"Mine ", 1}}, {true, true, true, true}},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameplayWorld g(fourLevels());
        // Building the world already loaded the scene once and registered the level keys. They are
        // cleared here so that the reload sees just this case's values.
        g.w.store().deleteAll();
        for (const auto& [key, value] : c.stored) g.w.store().setInt(key, value);
        g.reload();

        EXPECT_EQ(g.switcher->gameManager.get(), g.gm.get());
        EXPECT_EQ(shown(g.levelObjects), std::vector<bool>(4, false));
        EXPECT_EQ(shown(g.givers), c.giversShown);
        // Completed givers are switched off one by one. The container must stay on, or the
        // remaining givers would vanish with it.
        EXPECT_TRUE(g.giverContainer->activeSelf());
        EXPECT_EQ(g.runningLevel(), nullptr);
        EXPECT_FALSE(g.gm->levelManager);

        // The levels stay off while the scene runs; only a quest brings one back.
        g.w.advance(1.0);
        EXPECT_EQ(shown(g.levelObjects), std::vector<bool>(4, false));
        EXPECT_EQ(shown(g.givers), c.giversShown);
        EXPECT_EQ(g.w.errorCount(), 0u);
    }
}

// Scene errors at load, on a scene cut down to what the switcher touches: the level objects
// are all hidden whatever else is missing, and a missing piece is named in the log.
TEST(LevelSwitch, SceneLoadWithMissingPiecesHidesWhatItCanAndSaysWhatIsMissing) {
    struct Case {
        const char* name;
        bool taggedManager;
        int givers;
        bool emptySlot;  // lvls[1] left empty
        std::vector<bool> giversShown;
        // Null when the case expects no particular log line.
        const char* line;
    };
    // Harbour (index 0) and Mine (index 2) are stored as won in every case. With two givers, index
    // 0 is hidden and index 2 has no giver, hence the message. With slot 1 empty, the pass must go
    // on past the gap to hide giver 2. Without the tag the givers can't be reached and all stay
    // shown, yet the levels are still hidden.
    const std::vector<Case> cases = {
        {"a completed level without its quest giver",
         true,
         2,
         false,
         {false, true},
         "No quest giver for completed level 'Mine'"},
        {"an empty slot in the level list",
         true,
         3,
         true,
         {false, true, false},
         "No Level Found at index 1"},
        {"no object tagged GameManager", false, 3, false, {true, true, true}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld w;
        w.store().setInt("Harbour", 1);
        w.store().setInt("Mine", 1);
        engine::Engine& e = w.engine();
        // The batch holds back waking until endWakeBatch, so the level list, the container and the
        // stored values are all in place before the switcher reads them.
        e.beginWakeBatch();
        engine::GameObject& manager = w.make("GameManager");
        if (c.taggedManager) manager.setTag("GameManager");
        auto& gm = manager.addComponent<outrider::GameManager>();
        auto& switcher = w.make("QuestSystem").addComponent<outrider::lvl>();
        std::vector<engine::Ref<engine::GameObject>> levels;
        for (const char* name : {"Harbour", "Desert", "Mine"}) levels.emplace_back(w.make(name));
        switcher.lvls = levels;
        // The local list keeps Desert, so its state can still be checked after the switcher has
        // lost sight of it.
        if (c.emptySlot) switcher.lvls[1] = nullptr;
        engine::GameObject& container = w.make("LevelNPC_Manager");
        std::vector<engine::Ref<engine::GameObject>> givers;
        // The givers share one name, so their order under the container is what ties each to its
        // level.
        for (int i = 0; i < c.givers; ++i) givers.emplace_back(w.make("Giver", &container));
        gm.LevelNPC_Manager = container;
        gm.QuestSystem = switcher;
        e.endWakeBatch();

        EXPECT_EQ(switcher.gameManager.get(), c.taggedManager ? &gm : nullptr);
        // Desert is expected to stay active in the empty-slot case, because the switcher has no
        // reference through which to hide it.
        for (std::size_t i = 0; i < levels.size(); ++i)
            EXPECT_EQ(levels[i]->activeSelf(), c.emptySlot && i == 1) << levels[i]->name();
        EXPECT_EQ(shown(givers), c.giversShown);
        if (c.line) {
            EXPECT_TRUE(w.logged(c.line)) << c.line;
        }
        w.step(2);
        EXPECT_EQ(w.errorCount(), 0u);
    }
}

TEST(LevelSwitch, AcceptingAQuestSwitchesOnExactlyThatLevel) {
    // First, middle and last position, to catch an index that is off by one at either end.
    for (std::size_t chosen : {0u, 1u, 3u}) {
        SCOPED_TRACE("quest giver " + std::to_string(chosen));
        GameplayWorld g(fourLevels());
        g.meetGiver(chosen, *g.playerBody);
        ASSERT_TRUE(g.questSelection->activeSelf());
        ASSERT_EQ(g.questText->text, fourLevels()[chosen].description);

        ASSERT_EQ(g.w.click(*g.acceptButton), engine::ClickResult::Clicked);

        std::vector<bool> expected(4, false);
        expected[chosen] = true;
        EXPECT_EQ(shown(g.levelObjects), expected);
        // Checked before any frame has run: the click itself must register the level, without
        // waiting for the level's own start.
        EXPECT_EQ(g.gm->levelManager.get(), g.levelManagers[chosen].get());
        EXPECT_FALSE(g.questSelection->activeSelf());
        EXPECT_FALSE(g.popCanvas->enabled());
        EXPECT_TRUE(g.playerControls->enabled());  // controls given back
        EXPECT_TRUE(g.pauseButton->gameObject().activeSelf());
        EXPECT_FALSE(g.giverContainer->activeSelf());
        // The givers themselves are untouched: the end of the level shows the container again.
        EXPECT_EQ(shown(g.givers), std::vector<bool>(4, true));

        // The level's own start-up runs on the next frame: its list fills and it stays the
        // registered level.
        g.w.step();
        EXPECT_EQ(g.runningLevel(), g.levelManagers[chosen].get());
        EXPECT_EQ(g.gm->levelManager.get(), g.levelManagers[chosen].get());
        EXPECT_EQ(g.objectiveList->options(), std::vector<std::string>{"Get there"});
        EXPECT_EQ(g.w.errorCount(), 0u);
    }
}

TEST(LevelSwitch, AcceptingAQuestWithNoLevelBehindItChangesNothing) {
    struct Case {
        const char* name;
        // Damages the scene after the panel has opened, so the quest is offered normally and the
        // fault is met on accepting.
        std::function<void(GameplayWorld&)> breakScene;
        int index;
        const char* line;
    };
    // The list holds four levels, so index 4 is the first one past the end. An empty slot, a
    // removed object and a bad index all give the same message, while an object that exists but
    // has no LevelManager is reported by name.
    const std::vector<Case> cases = {
        {"index past the end of the list", [](GameplayWorld&) {}, 4, "No Level Found at index 4"},
        {"negative index", [](GameplayWorld&) {}, -1, "No Level Found at index -1"},
        {"empty slot", [](GameplayWorld& g) { g.switcher->lvls[2] = nullptr; }, 2,
         "No Level Found at index 2"},
        {"removed level object",
         [](GameplayWorld& g) {
             g.w.engine().destroy(*g.levelObjects[2]);
             g.w.step();
         },
         2, "No Level Found at index 2"},
        {"level object without a LevelManager",
         [](GameplayWorld& g) {
             engine::GameObject& bare = g.w.make("Scenery");
             // New objects start active. Switching this one off first lets the check below show
             // that the refused quest did not turn it on.
             bare.setActive(false);
             g.switcher->lvls[2] = bare;
         },
         2, "No LevelManager on level 'Scenery'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameplayWorld g(fourLevels());
        g.meetGiver(0, *g.playerBody);
        ASSERT_TRUE(g.questSelection->activeSelf());
        c.breakScene(g);
        // Must come after meetGiver, which sets the shared index itself and would overwrite this
        // value.
        g.chosenGiver() = c.index;

        // The button still accepts the click; it is the handling behind it that refuses the quest.
        ASSERT_EQ(g.w.click(*g.acceptButton), engine::ClickResult::Clicked);
        g.w.step();

        EXPECT_TRUE(g.w.logged(c.line)) << c.line;
        for (const auto& level : g.switcher->lvls) {
            // Slot 2 may be empty or point to a removed object here, so it is tested before use.
            if (level) {
                EXPECT_FALSE(level->activeSelf()) << level->name();
            }
        }
        EXPECT_FALSE(g.gm->levelManager);
        EXPECT_EQ(g.runningLevel(), nullptr);
        // The panel stays open with its close button, and the givers stay.
        EXPECT_TRUE(g.questSelection->activeSelf());
        EXPECT_TRUE(g.popCanvas->enabled());
        EXPECT_TRUE(g.giverContainer->activeSelf());
        // A missing level is logged as a message but does not count as an error.
        EXPECT_EQ(g.w.errorCount(), 0u);
    }
}

}  // namespace
}  // namespace testworld
