// The HUD popup manager as a player sees it: which canvases, controls and panels are on after
// each operation, the message line and its timing, the quest panel's briefing, the objective
// drop-down, the walk toggle and the screen fader the HUD picks when the scene starts.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "checkpoints/level_npc.h"
#include "gameplay_world.h"
#include "mission/game_manager.h"
#include "mission/hud_popup_manager.h"
#include "mission/level_reward.h"
#include "mission/lvl.h"
#include "test_world.h"

namespace {

using engine::Canvas;
using engine::GameObject;
using engine::ScreenFader;
using outrider::HUD_PopupManager;

// The HUD on its own, with the widgets it switches, for what involves no other class.
struct HudScene {
    testworld::TestWorld w;
    GameObject& root = w.make("GameManager");
    HUD_PopupManager& hud = root.addComponent<HUD_PopupManager>();

    HudScene() {
        root.setTag("GameManager");
        auto canvas = [&](const char* name) -> Canvas& {
            return w.make(name).addComponent<Canvas>();
        };
        hud.HUD = canvas("HUD");
        hud.VehicleCanvas = canvas("VehicleCanvas");
        hud.PlayerControls = canvas("PlayerControls");
        GameObject& hudObject = hud.HUD->gameObject();
        hud.SpecialMessage = w.make("SpecialMessage", &hudObject).addComponent<engine::Text>();
        hud.SpecialMessage->gameObject().setActive(false);
        hud.PauseButton = w.make("PauseButton", &hudObject).addComponent<engine::Button>();
        hud.ObjectiveList = w.make("ObjectiveList", &hudObject).addComponent<engine::Dropdown>();
        GameObject& toggle = w.make("WalkModeToggle", &hud.PlayerControls->gameObject());
        hud.WalkModeToggle = toggle.addComponent<engine::Toggle>();
        hud.WalkModeToggle->targetGraphic = toggle.addComponent<engine::Image>();
    }

    bool messageShown() const { return hud.SpecialMessage->gameObject().activeSelf(); }
    std::string messageText() const { return hud.SpecialMessage->text; }
    double now() { return w.engine().time().frameTime(); }
    // Steps frames until the scaled clock reaches `t`.
    void runUntil(double t) {
        while (now() < t) w.step();
    }
};

// The whole gameplay scene, with the vehicle controls on so that leaving them alone shows.
struct Gameplay : testworld::GameplayWorld {
    Gameplay() { vehicleCanvas->setEnabled(true); }
    std::string briefing() const { return questText->text; }
};

// What the HUD groups switch, in one line for comparison.
struct Screen {
    bool hud, playerControls, playerControlsShown, vehicle, pop, pauseButton, questPanel,
        touchAsMouse;
    friend bool operator==(const Screen&, const Screen&) = default;
};

std::ostream& operator<<(std::ostream& os, const Screen& s) {
    return os << "HUD " << s.hud << " PlayerControls " << s.playerControls << " (object "
              << s.playerControlsShown << ") Vehicle " << s.vehicle << " PopCanvas " << s.pop
              << " PauseButton " << s.pauseButton << " QuestSelection " << s.questPanel
              << " touchAsMouse " << s.touchAsMouse;
}

Screen screenOf(Gameplay& g) {
    return {g.hudCanvas->enabled(),
            g.playerControls->enabled(),
            g.playerControls->gameObject().activeSelf(),
            g.vehicleCanvas->enabled(),
            g.popCanvas->enabled(),
            g.pauseButton->gameObject().activeSelf(),
            g.questSelection->activeSelf(),
            g.w.input().touchAsMouse()};
}

// Each group from free roam (everything on, popups off), or from the state the row sets up
// first: what the player is left with.
TEST(HudGroups, EachOperationSwitchesItsWidgets) {
    using Op = void (HUD_PopupManager::*)();
    struct Case {
        const char* name;
        std::vector<Op> ops;
        Screen expected;
    };
    const Case cases[] = {
        {"free roam", {}, {true, true, true, true, false, true, false, false}},
        {"onHideHUD",
         {&HUD_PopupManager::onHideHUD},
         {false, false, true, true, false, true, false, false}},
        {"onShowHUD after onHideHUD",
         {&HUD_PopupManager::onHideHUD, &HUD_PopupManager::onShowHUD},
         {true, true, true, true, false, true, false, false}},
        {"onhideControl",
         {&HUD_PopupManager::onhideControl},
         {true, false, true, false, false, false, false, true}},
        {"onshowcontrol after onhideControl: vehicle controls stay off",
         {&HUD_PopupManager::onhideControl, &HUD_PopupManager::onshowcontrol},
         {true, true, true, false, false, true, false, true}},
        {"showQuest: the quest offer",
         {&HUD_PopupManager::showQuest},
         {true, false, true, false, true, false, true, true}},
        {"HideQuest after showQuest: controls back, vehicle controls off",
         {&HUD_PopupManager::showQuest, &HUD_PopupManager::HideQuest},
         {true, true, true, false, false, true, false, true}},
        {"onHideHUD during a quest offer",
         {&HUD_PopupManager::showQuest, &HUD_PopupManager::onHideHUD},
         {false, false, true, false, true, false, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Gameplay g;
        for (Op op : c.ops) ((*g.hud).*op)();
        EXPECT_EQ(screenOf(g), c.expected);
    }
}

// onshowcontrol also shows the on-foot controls' object when something had hidden it.
TEST(HudGroups, OnShowControlShowsThePlayerControlsObject) {
    Gameplay g;
    g.playerControls->gameObject().setActive(false);
    g.hud->onhideControl();
    g.hud->onshowcontrol();
    EXPECT_TRUE(g.playerControls->gameObject().activeSelf());
    EXPECT_TRUE(g.playerControls->enabled());
}

// A group with some widgets missing from the scene still switches the others.
TEST(HudGroups, MissingWidgetsAreSkipped) {
    HudScene s;
    s.w.step();
    s.hud.PauseButton = nullptr;
    s.hud.VehicleCanvas = nullptr;
    s.hud.onhideControl();
    EXPECT_FALSE(s.hud.PlayerControls->enabled());
    s.hud.onshowcontrol();
    EXPECT_TRUE(s.hud.PlayerControls->enabled());
    s.hud.showQuest();  // no GameManager here either
    EXPECT_EQ(s.w.errorCount(), 0u);
}

// The message line over time. Each row shows messages at given times and looks at the line
// at later times.
TEST(HudMessages, LineShowsForItsTimeAndOnlyItsOwnHideTakesItDown) {
    struct Show {
        double at;
        std::string text;
        std::optional<float> seconds;  // none: the text-only overload
    };
    struct Look {
        double at;
        bool shown;
        std::string text;
    };
    struct Case {
        const char* name;
        std::vector<Show> shows;
        std::vector<Look> looks;
    };
    const Case cases[] = {
        {"one message for 2 s",
         {{0, "you need to be in the vehicle", 2.f}},
         {{0.05, true, "you need to be in the vehicle"}, {1.95, true, ""}, {2.05, false, ""}}},
        {"A for 5 s, B 3 s later for 5 s: A's hide leaves B up",
         {{0, "A", 5.f}, {3, "B", 5.f}},
         {{3.05, true, "B"}, {5.05, true, "B"}, {7.95, true, "B"}, {8.05, false, "B"}}},
        {"A for 5 s, B 1 s later for 2 s: B goes at 3 s, A's hide finds it gone",
         {{0, "A", 5.f}, {1, "B", 2.f}},
         {{2.95, true, "B"}, {3.05, false, "B"}, {5.05, false, "B"}}},
        {"text only while hidden: not shown",
         {{0, "Get Down from Your Ride", std::nullopt}},
         {{0.05, false, "Get Down from Your Ride"}, {6, false, ""}}},
        {"text only during a timed message: new text, old time",
         {{0, "A", 5.f}, {2, "C", std::nullopt}},
         {{2.05, true, "C"}, {4.95, true, "C"}, {5.05, false, "C"}}},
        {"the same message again restarts its time",
         {{0, "Get Down from Your Ride", 5.f}, {4, "Get Down from Your Ride", 5.f}},
         {{5.05, true, ""}, {8.95, true, ""}, {9.05, false, ""}}},
        {"zero seconds: gone the next frame",
         {{1, "blink", 0.f}},
         {{1.0, true, "blink"}, {1.05, false, ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HudScene s;
        s.w.step();
        const double t0 = s.now();
        std::size_t next = 0;
        for (const Look& look : c.looks) {
            while (next < c.shows.size() && c.shows[next].at <= look.at) {
                const Show& show = c.shows[next++];
                s.runUntil(t0 + show.at);
                if (show.seconds)
                    s.hud.ShowMessage(show.text, *show.seconds);
                else
                    s.hud.ShowMessage(show.text);
            }
            s.runUntil(t0 + look.at);
            SCOPED_TRACE("at " + std::to_string(look.at));
            EXPECT_EQ(s.messageShown(), look.shown);
            if (!look.text.empty()) {
                EXPECT_EQ(s.messageText(), look.text);
            }
        }
    }
}

// The hide counts scaled time: paused at 0.001, a 2 s message stays up for 2000 real seconds.
TEST(HudMessages, HideFollowsTheTimeScale) {
    HudScene s;
    s.w.step();
    s.w.engine().time().setTimeScale(0.001);
    s.w.setFrameTime(0.5);
    s.hud.ShowMessage("you need to be out of your vehicle", 2.f);
    s.w.advance(1990);
    EXPECT_TRUE(s.messageShown());
    s.w.advance(20);
    EXPECT_FALSE(s.messageShown());
}

TEST(HudMessages, HideMessageTakesTheLineDownAtOnce) {
    HudScene s;
    s.w.step();
    s.hud.ShowMessage("A", 5.f);
    s.w.step();
    s.hud.HideMessage();
    EXPECT_FALSE(s.messageShown());
    s.w.advance(6);  // A's pending hide finds nothing to do
    EXPECT_FALSE(s.messageShown());
}

// The quest panel shows the briefing of the level whose giver was entered last.
TEST(HudQuest, PanelShowsTheBriefingOfTheCurrentGiversLevel) {
    struct Case {
        std::vector<int> givers;  // the giver met before each showQuest
        std::string briefing;
    };
    const Case cases[] = {
        {{0}, "Ride to the old mill"},
        {{2}, "Look around town"},
        {{0, 1}, "Deliver the letter"},  // twice in a row: the later giver's level
    };
    for (const Case& c : cases) {
        Gameplay g;
        for (int giver : c.givers) {
            g.chosenGiver() = giver;
            g.hud->showQuest();
        }
        EXPECT_EQ(g.briefing(), c.briefing);
        EXPECT_TRUE(g.questSelection->activeSelf());
    }
}

// The panel's other lines: the level's title (its object's name when it has none), who offers
// it (the giver object's name without "QuestGiver ") and the reward the win pays.
TEST(HudQuest, PanelNamesTheLevelItsGiverAndTheReward) {
    struct Case {
        int giver;
        const char* title;  // the level's LevelTitle
        const char* giverObject;
        const char* shownTitle;
        const char* shownGiver;
    };
    const Case cases[] = {
        {0, "Flour for the baker", "QuestGiver Miller", "Flour for the baker",
         "Offered by: Miller"},
        {1, "", "Postmistress", "Level 2", "Offered by: Postmistress"},
        {2, "A walk", "QuestGiver ", "A walk", "Offered by: QuestGiver "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shownGiver);
        Gameplay g;
        engine::Text& title = g.w.make("Title").addComponent<engine::Text>();
        engine::Text& giver = g.w.make("Giver").addComponent<engine::Text>();
        engine::Text& reward = g.w.make("Reward").addComponent<engine::Text>();
        g.hud->QuestTitleText = title;
        g.hud->QuestGiverText = giver;
        g.hud->QuestRewardText = reward;
        g.levelManagers[static_cast<std::size_t>(c.giver)]->LevelTitle = c.title;
        g.givers[static_cast<std::size_t>(c.giver)]->setName(c.giverObject);
        g.chosenGiver() = c.giver;
        g.hud->showQuest();
        EXPECT_EQ(title.text, c.shownTitle);
        EXPECT_EQ(giver.text, c.shownGiver);
        EXPECT_EQ(reward.text, "Reward: " + std::to_string(outrider::kLevelReward) + " coins");
    }
}

// A giver index with no level behind it opens nothing and takes no control away.
TEST(HudQuest, IndexWithoutALevelLogsAndLeavesTheScreenAlone) {
    struct Case {
        const char* name;
        int index;
        void (*breakScene)(Gameplay&);
    };
    const Case cases[] = {
        {"past the end of the level list", 3, [](Gameplay&) {}},
        {"negative", -1, [](Gameplay&) {}},
        {"empty entry", 1, [](Gameplay& g) { g.switcher->lvls[1] = nullptr; }},
        {"level object without a level manager", 1,
         [](Gameplay& g) { g.switcher->lvls[1] = g.w.make("Scenery"); }},
        {"no level switcher", 0, [](Gameplay& g) { g.gm->QuestSystem = nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Gameplay g;
        c.breakScene(g);
        const Screen before = screenOf(g);
        g.chosenGiver() = c.index;
        g.hud->showQuest();
        EXPECT_EQ(screenOf(g), before);
        EXPECT_EQ(g.briefing(), "");
        EXPECT_TRUE(g.w.logged("showQuest: no level for quest giver " + std::to_string(c.index)));
    }
}

// Through the scene: the player on foot gets the panel of the giver walked into, accepting
// closes it and gives the controls back; a mount gets the dismount line for 5 s instead.
TEST(HudQuest, MeetingGiversOnFootAndMounted) {
    Gameplay g;
    g.meetGiver(1, *g.playerBody);
    EXPECT_EQ(g.briefing(), "Deliver the letter");
    EXPECT_EQ(screenOf(g), (Screen{true, false, true, false, true, false, true, true}));
    g.w.click(*g.acceptButton);
    g.w.step();
    EXPECT_FALSE(g.questSelection->activeSelf());
    EXPECT_TRUE(g.playerControls->enabled());
    EXPECT_TRUE(g.pauseButton->gameObject().activeSelf());
    EXPECT_FALSE(g.vehicleCanvas->enabled());

    Gameplay h;
    h.meetGiver(2, *h.horseBody);
    EXPECT_FALSE(h.questSelection->activeSelf());
    EXPECT_TRUE(h.specialMessage->gameObject().activeSelf());
    EXPECT_EQ(h.specialMessage->text, "Get Down from Your Ride");
    h.w.advance(4.8);
    EXPECT_TRUE(h.specialMessage->gameObject().activeSelf());
    h.w.advance(0.3);
    EXPECT_FALSE(h.specialMessage->gameObject().activeSelf());
}

TEST(HudObjectives, DropDownListsTheObjectivesAndSelectsOne) {
    struct Case {
        std::vector<std::string> before, list;
        int val;
        int selected;
    };
    const Case cases[] = {
        {{}, {"Reach the farm", "Find the key", "Open the gate"}, 0, 0},
        {{}, {"Reach the farm", "Find the key"}, 1, 1},
        {{}, {"Reach the farm", "Find the key"}, 5, 1},  // clamped
        {{"a", "b", "c", "d"}, {"Only one"}, 0, 0},      // replaces, does not append
        {{"a", "b"}, {}, 0, 0},                          // empty list: no options
    };
    for (const Case& c : cases) {
        HudScene s;
        s.w.step();
        s.hud.ObjectiveList->setOptions(c.before);
        s.hud.setObjectiveList(c.list, c.val);
        EXPECT_EQ(s.hud.ObjectiveList->options(), c.list);
        EXPECT_EQ(s.hud.ObjectiveList->value(), c.selected);
    }
}

// The walk toggle's graphic shows in one mode and not the other.
TEST(HudWalkToggle, GraphicEnabledExactlyWhileTheToggleIsOff) {
    for (bool on : {false, true, false}) {
        HudScene s;
        s.w.step();
        s.hud.WalkModeToggle->setIsOn(on);
        s.hud.ChangeWalkState();
        EXPECT_EQ(s.hud.WalkModeToggle->targetGraphic->enabled(), !on) << "toggle on " << on;
    }
}

// Buttons and messages reach the handlers by name.
TEST(HudWiring, HandlersAnswerByName) {
    Gameplay g;
    engine::Engine& e = g.w.engine();
    g.chosenGiver() = 2;
    EXPECT_TRUE(e.sendMessage(*g.gameManagerObject, "showQuest"));
    EXPECT_EQ(g.briefing(), "Look around town");
    EXPECT_TRUE(e.sendMessage(*g.gameManagerObject, "HideQuest"));
    EXPECT_FALSE(g.questSelection->activeSelf());
    EXPECT_TRUE(
        e.sendMessage(*g.gameManagerObject, "ShowMessage", engine::Value(std::string("hello"))));
    EXPECT_EQ(g.specialMessage->text, "hello");
    EXPECT_TRUE(e.sendMessage(*g.gameManagerObject, "onHideHUD"));
    EXPECT_FALSE(g.hudCanvas->enabled());
    EXPECT_TRUE(e.sendMessage(*g.gameManagerObject, "OnBlock", engine::Value(true)));
}

// The fader the HUD settles on when the scene starts, and its opening fade-out over 1 s.
TEST(HudFader, UsesTheScenesFaderOrSpawnsOneFromTheTemplate) {
    enum class Setup { FaderInScene, TemplateOnly, Nothing };
    struct Case {
        Setup setup;
        const char* faderObject;
        bool warning;
    };
    for (const Case c : {Case{Setup::FaderInScene, "SceneFader", false},
                         Case{Setup::TemplateOnly, "SquaresFader(Clone)", false},
                         Case{Setup::Nothing, "ScreenFader", true}}) {
        SCOPED_TRACE(c.faderObject);
        HudScene s;
        if (c.setup == Setup::FaderInScene) s.w.make("SceneFader").addComponent<ScreenFader>();
        if (c.setup != Setup::Nothing) {
            GameObject& prefab = s.w.make("SquaresFader");
            prefab.addComponent<ScreenFader>();
            prefab.setActive(false);
            s.hud.faderPrefab = prefab;
        }
        s.w.step();
        ASSERT_TRUE(s.hud.fader);
        EXPECT_EQ(s.hud.fader->gameObject().name(), c.faderObject);
        EXPECT_TRUE(s.hud.fader->gameObject().activeInHierarchy());
        EXPECT_EQ(s.w.engine().findObjectsOfType<ScreenFader>().size(), 1u);
        EXPECT_EQ(s.w.loggedPart("made a default screen fader"), c.warning);
        s.w.advance(0.5);
        EXPECT_NEAR(s.hud.fader->cover(), 0.5f, 0.05f);
        s.w.advance(0.55);
        EXPECT_FLOAT_EQ(s.hud.fader->cover(), 0.f);
    }
}

}  // namespace
