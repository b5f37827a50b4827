// The level-selection screen: what each button shows for the stored progress, which button
// is highlighted, which choices reach the loading scene, how "openlevel" grows (through
// UpdateLevel, and by the levels won in the gameplay scene), the back key, and the content
// rules that keep every button a level a player can open.
#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "frontend/level_selection_screen.h"
#include "mission/lvl.h"
#include "platform/anim/animator.h"
#include "platform/core/detached_scene.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "test_world.h"

namespace {

using engine::GameObject;
using outrider::levelmanager;
using testworld::TestWorld;

constexpr const char* kLock = "lock";
constexpr const char* kScenePicture = "scene-picture";

const std::vector<std::string> kIcons = {"icon1", "icon2", "icon3", "icon4", "icon5"};

// The screen as the scene "selection" holds it: a container of buttons, each with its image
// (showing a picture of its own until painted), a disabled highlight animator and the part
// only an open level shows. "Loading" and "Menu" exist so that loads can be seen.
struct Selection {
    TestWorld w;
    GameObject* container = nullptr;
    levelmanager* screen = nullptr;

    // An absent "openlevel" is the first run.
    // `won` are level keys stored as won (1) before the screen starts.
    Selection(std::optional<int> openlevel, std::optional<int> key, int buttons = 5,
              const std::vector<std::string>& icons = kIcons,
              const std::vector<std::string>& levelKeys = {},
              const std::vector<std::pair<std::string, int>>& marks = {}) {
        w.engine().scenes().registerScene("Loading", [](engine::Engine&) {});
        w.engine().scenes().registerScene("Menu", [](engine::Engine&) {});
        if (openlevel) w.store().setInt("openlevel", *openlevel);
        if (key) w.store().setInt("key", *key);
        for (const auto& [level, mark] : marks) w.store().setInt(level, mark);
        container = &w.make("Levels");
        for (int i = 0; i < buttons; ++i) {
            GameObject& b = w.make("Level" + std::to_string(i + 1), container);
            b.addComponent<engine::Image>().sprite = kScenePicture;
            b.addComponent<engine::Animator>().setEnabled(false);
            w.make("Stars", &b);
        }
        screen = &w.make("LevelSelection").addComponent<levelmanager>();
        screen->container = *container;
        screen->levelIcons = icons;
        screen->lockImage = kLock;
        screen->levelKeys = levelKeys;
        w.step();
    }
    GameObject& button(int i) { return container->transform().child(i)->gameObject(); }
    std::string sprite(int i) { return button(i).getComponent<engine::Image>()->sprite; }
    bool openPartShown(int i) { return button(i).transform().child(0)->gameObject().activeSelf(); }
    std::vector<int> highlighted() {
        std::vector<int> on;
        for (int i = 0; i < static_cast<int>(container->transform().childCount()); ++i)
            if (button(i).getComponent<engine::Animator>()->enabled()) on.push_back(i);
        return on;
    }
    std::string scene() { return w.engine().scenes().activeSceneName(); }
};

TEST(LevelSelection, FirstRunOpensLevelOneAndHighlightsTheSecondButton) {
    Selection s(std::nullopt, std::nullopt);
    EXPECT_EQ(s.w.store().getInt("openlevel"), 1);
    EXPECT_EQ(s.w.store().getInt("key"), 1);
    EXPECT_EQ(s.w.log().count("doesnt have key"), 1u);
    EXPECT_EQ(s.screen->level, 1);
    EXPECT_EQ(s.sprite(0), "icon1");
    EXPECT_TRUE(s.openPartShown(0));
    for (int i = 1; i < 5; ++i) {
        EXPECT_EQ(s.sprite(i), kLock) << i;
        EXPECT_FALSE(s.openPartShown(i)) << i;
    }
    EXPECT_EQ(s.highlighted(), std::vector<int>{1});
}

TEST(LevelSelection, FirstRunIsDecidedByOpenLevelAloneAndResetsTheChoice) {
    Selection s(std::nullopt, 4);
    EXPECT_EQ(s.w.store().getInt("key"), 1);
    EXPECT_TRUE(s.w.logged("doesnt have key"));
    EXPECT_EQ(s.highlighted(), std::vector<int>{1});
}

// Which buttons show their icon, keep their scene picture or are locked, for stored progress.
TEST(LevelSelection, ButtonsShowTheStoredProgress) {
    struct Case {
        int openlevel;
        int key;
        std::vector<std::string> icons;
        std::vector<std::string> sprites;  // what each of the 5 buttons shows
    };
    const std::vector<Case> cases = {
        {3, 2, kIcons, {"icon1", "icon2", "icon3", kLock, kLock}},
        // More open levels than icons: the rest keep their own picture and stay open.
        {4, 1, {"icon1", "icon2"}, {"icon1", "icon2", kScenePicture, kScenePicture, kLock}},
        // Everything open: nothing is locked.
        {5, 4, kIcons, {"icon1", "icon2", "icon3", "icon4", "icon5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("openlevel " + std::to_string(c.openlevel));
        Selection s(c.openlevel, c.key, 5, c.icons);
        EXPECT_FALSE(s.w.logged("doesnt have key"));
        EXPECT_EQ(s.w.store().getInt("openlevel"), c.openlevel);
        EXPECT_EQ(s.w.store().getInt("key"), c.key);
        EXPECT_EQ(s.screen->level, c.key);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(s.sprite(i), c.sprites[i]) << i;
            EXPECT_EQ(s.openPartShown(i), i < c.openlevel) << i;
        }
        EXPECT_EQ(s.highlighted(), std::vector<int>{c.key});
    }
}

// Levels open by playing: each won level (1 under its name; 0 is only registered) opens the
// button after it, "openlevel" never falls, and never passes the last button.
TEST(LevelSelection, WonLevelsOpenTheButtonAfterThem) {
    const std::vector<std::string> keys = {"L1", "L2", "L3", "L4", "L5"};
    struct Case {
        const char* what;
        std::optional<int> openlevel;
        std::vector<std::pair<std::string, int>> marks;
        int openAfter;
        std::vector<std::string> lines;  // the numbers UpdateLevel writes
    };
    const Case cases[] = {
        {"first run, nothing won", std::nullopt, {}, 1, {}},
        {"level 1 won", 1, {{"L1", 1}}, 2, {"2"}},
        {"a level taken but not won", 1, {{"L1", 0}}, 1, {}},
        {"won out of order: the highest decides", 1, {{"L3", 1}, {"L1", 1}}, 4, {"2", "4"}},
        {"already open further", 4, {{"L1", 1}}, 4, {}},
        {"the last level won: there is no button after it", 1, {{"L5", 1}}, 1, {}},
        {"the one before the last opens the last", 2, {{"L4", 1}}, 5, {"5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Selection s(c.openlevel, 1, 5, kIcons, keys, c.marks);
        EXPECT_EQ(s.w.store().getInt("openlevel"), c.openAfter);
        std::vector<std::string> numbers;
        for (const auto& line : s.w.log().lines())
            if (!line.text.empty() && std::isdigit(static_cast<unsigned char>(line.text[0])))
                numbers.push_back(line.text);
        EXPECT_EQ(numbers, c.lines);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(s.sprite(i), i < c.openAfter ? kIcons[static_cast<std::size_t>(i)] : kLock)
                << i;
            EXPECT_EQ(s.openPartShown(i), i < c.openAfter) << i;
        }
        s.screen->setupLevel(c.openAfter);  // the newly opened level can be chosen
        s.w.step();
        EXPECT_EQ(s.scene(), "Loading");
    }
}

// A stored choice with no button after it (or a nonsense one) highlights nothing, says so,
// and the buttons are still painted.
TEST(LevelSelection, ChoiceWithoutAButtonToHighlightIsSkipped) {
    for (int key : {3, 7, -1}) {
        SCOPED_TRACE(key);
        Selection s(2, key, 3);
        EXPECT_TRUE(s.w.logged("no level button to highlight"));
        EXPECT_TRUE(s.highlighted().empty());
        EXPECT_EQ(s.sprite(1), "icon2");
        EXPECT_EQ(s.sprite(2), kLock);
        EXPECT_EQ(s.w.errorCount(), 0u);
    }
}

TEST(LevelSelection, ScreenWithoutContainerStillSetsUpTheKeys) {
    TestWorld w;
    auto& screen = w.make("LevelSelection").addComponent<levelmanager>();
    w.step();
    EXPECT_EQ(w.store().getInt("openlevel"), 1);
    EXPECT_EQ(screen.level, 1);
    EXPECT_EQ(w.errorCount(), 0u);
}

// Only "openlevel" decides: any number up to it is taken, zero and negatives included.
TEST(LevelSelection, ChoosingALevelUpToOpenLevelOpensTheLoadingScene) {
    struct Case {
        int selected;
        bool opens;
    };
    for (const Case c : {Case{1, true}, Case{2, true}, Case{0, true}, Case{-3, true},
                         Case{3, false}, Case{10, false}}) {
        for (bool fromButton : {true, false}) {
            SCOPED_TRACE(std::to_string(c.selected) + (fromButton ? " button" : " static"));
            Selection s(2, 1);
            if (fromButton)
                s.screen->setupLevel(c.selected);
            else
                levelmanager::setLevel(s.w.engine(), c.selected);
            s.w.step();
            EXPECT_EQ(s.w.store().getInt("key"), c.opens ? c.selected : 1);
            EXPECT_EQ(s.scene(), c.opens ? "Loading" : "");
            EXPECT_EQ(levelmanager::GetLevel(s.w.engine()), c.opens ? c.selected : 1);
        }
    }
}

TEST(LevelSelection, ChosenLevelReadsZeroWhenNeverStored) {
    TestWorld w;
    EXPECT_EQ(levelmanager::GetLevel(w.engine()), 0);
}

TEST(LevelSelection, UpdateLevelOnlyRaisesOpenLevel) {
    TestWorld w;
    w.store().setInt("openlevel", 1);
    levelmanager::UpdateLevel(w.engine(), 2);
    EXPECT_EQ(w.store().getInt("openlevel"), 2);
    EXPECT_EQ(w.log().count("2"), 1u);

    const std::size_t lines = w.log().lines().size();
    levelmanager::UpdateLevel(w.engine(), 2);
    levelmanager::UpdateLevel(w.engine(), 1);
    EXPECT_EQ(w.store().getInt("openlevel"), 2);
    EXPECT_EQ(w.log().lines().size(), lines);

    levelmanager::UpdateLevel(w.engine(), 13);
    EXPECT_EQ(w.store().getInt("openlevel"), 13);
    EXPECT_TRUE(w.logged("13"));
}

TEST(LevelSelection, BackKeyReturnsToTheMenu) {
    Selection s(1, 1);
    s.w.step(3);
    EXPECT_EQ(s.scene(), "");
    s.w.pressKey("escape");
    s.w.step(2);
    EXPECT_EQ(s.scene(), "Menu");
}

// The content rules, as the checker runs them on a scene that has not woken; the gameplay
// scene it knows has the levels "Level 1" to "Level 3".
class Recorder final : public engine::RuleReport {
public:
    explicit Recorder(const std::vector<GameObject*>* gameplay) : gameplay_(gameplay) {}
    std::vector<std::string> lines;
    void warning(std::string_view where, std::string message) override {
        problem(where, "warning: " + message);
    }
    void problem(std::string_view where, std::string message) override {
        lines.push_back(std::string(where) + ": " + message);
    }
    const std::vector<GameObject*>* rootsOfScene(std::string_view name) const override {
        return name == "MainScene" ? gameplay_ : nullptr;
    }

private:
    const std::vector<GameObject*>* gameplay_;
};

struct Screen {
    int buttons = 3;
    std::vector<int> wiredLevels = {1, 2, 3};  // 0: the button's click chooses nothing
    std::size_t icons = 3;
    std::vector<std::string> levelKeys = {"Level 1", "Level 2"};
    bool withContainer = true;
};

std::vector<std::string> checkSelection(const Screen& layout) {
    TestWorld w;
    engine::DetachedScene gameplay{w.engine()};
    auto& levels = gameplay.createObject("QuestSystem").addComponent<outrider::lvl>();
    for (const char* name : {"Level 1", "Level 2", "Level 3"})
        levels.lvls.push_back(gameplay.createObject(name));

    engine::DetachedScene scene{w.engine()};
    GameObject& container = scene.createObject("Levels");
    GameObject& screenObject = scene.createObject("LevelSelection");
    auto& screen = screenObject.addComponent<levelmanager>();
    for (int i = 0; i < layout.buttons; ++i) {
        GameObject& b = scene.createObject("Level" + std::to_string(i + 1), &container.transform());
        b.addComponent<engine::Image>();
        auto& button = b.addComponent<engine::Button>();
        const std::size_t at = static_cast<std::size_t>(i);
        if (at < layout.wiredLevels.size() && layout.wiredLevels[at] != 0) {
            engine::PersistentCall call;
            call.target = screenObject;
            call.component = "levelmanager";
            call.method = "setupLevel";
            call.intArgument = layout.wiredLevels[at];
            button.onClickCalls.push_back(call);
        }
    }
    if (layout.withContainer) screen.container = container;
    screen.levelIcons.assign(layout.icons, "icon");
    screen.levelKeys = layout.levelKeys;
    Recorder out(&gameplay.roots());
    for (const engine::RuleDesc& rule : engine::typeOf<levelmanager>().rules())
        rule.check(&screen, out);
    return out.lines;
}

TEST(LevelSelection, ContentRulesKeepEveryButtonALevelAPlayerCanOpen) {
    using Lines = std::vector<std::string>;
    struct Case {
        const char* what;
        Screen layout;
        Lines problems;
    };
    const Case cases[] = {
        {"sound screen", {}, {}},
        {"the last level needs no button after it",
         {3, {1, 2, 3}, 3, {"Level 1", "Level 2", "Level 3"}},
         {}},
        {"buttons wired out of order",
         {3, {1, 3, 2}},
         {"container: 'Level2' (level 2) is shown as level 2 but its click chooses level 3",
          "container: 'Level3' (level 3) is shown as level 3 but its click chooses level 2"}},
        {"a button that chooses nothing",
         {3, {1, 2, 0}},
         {"container: 'Level3' (level 3) chooses no level when clicked (wire its click to "
          "levelmanager.setupLevel 3)"}},
        {"a button without an icon (it would show blank once open)",
         {3, {1, 2, 3}, 2},
         {"levelIcons: no icon for 'Level3' (level 3)"}},
        {"a button no win opens",
         {3, {1, 2, 3}, 3, {"Level 1"}},
         {"levelKeys: 'Level3' (level 3) can never open: no level is listed before it, whose "
          "win would open it"}},
        {"a key that is no level of the gameplay scene",
         {3, {1, 2, 3}, 3, {"Level 1", "Level 9"}},
         {"levelKeys/1: 'Level 9' is no level of MainScene, so winning it can never be seen "
          "here"}},
        {"no container", {0, {}, 0, {}, false}, {"container: not assigned"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(checkSelection(c.layout), c.problems);
    }
}

}  // namespace
