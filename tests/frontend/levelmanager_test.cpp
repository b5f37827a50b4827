// The level-selection screen: what each button shows for the stored progress, which button
// is highlighted, which choices reach the loading scene, how "openlevel" grows, the back key,
// and the content rule on the number of buttons.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "frontend/levelmanager.h"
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
    Selection(std::optional<int> openlevel, std::optional<int> key, int buttons = 5,
              const std::vector<std::string>& icons = kIcons) {
        w.engine().scenes().registerScene("Loading", [](engine::Engine&) {});
        w.engine().scenes().registerScene("Menu", [](engine::Engine&) {});
        if (openlevel) w.store().setInt("openlevel", *openlevel);
        if (key) w.store().setInt("key", *key);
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

// The content rule, as the checker runs it on a scene that has not woken.
class Recorder final : public engine::RuleReport {
public:
    std::vector<std::string> lines;
    void warning(std::string_view where, std::string message) override {
        problem(where, "warning: " + message);
    }
    void problem(std::string_view where, std::string message) override {
        lines.push_back(std::string(where) + ": " + message);
    }
};

std::vector<std::string> checkSelection(int buttons, std::vector<int> wiredLevels,
                                        bool withContainer = true) {
    TestWorld w;
    engine::DetachedScene scene{w.engine()};
    GameObject& levels = scene.createObject("Levels");
    GameObject& screenObject = scene.createObject("LevelSelection");
    auto& screen = screenObject.addComponent<levelmanager>();
    for (int i = 0; i < buttons; ++i) {
        GameObject& b = scene.createObject("Level" + std::to_string(i + 1), &levels.transform());
        b.addComponent<engine::Image>();
        if (static_cast<std::size_t>(i) < wiredLevels.size()) {
            engine::PersistentCall call;
            call.target = screenObject;
            call.component = "levelmanager";
            call.method = "setupLevel";
            call.intArgument = wiredLevels[static_cast<std::size_t>(i)];
            b.addComponent<engine::Button>().onClickCalls.push_back(call);
        }
    }
    if (withContainer) screen.container = levels;
    Recorder out;
    for (const engine::RuleDesc& rule : engine::typeOf<levelmanager>().rules())
        rule.check(&screen, out);
    return out.lines;
}

TEST(LevelSelection, ContainerNeedsAButtonPastTheHighestChoosableLevel) {
    using Lines = std::vector<std::string>;
    EXPECT_EQ(checkSelection(4, {1, 2, 3}), Lines{});
    EXPECT_EQ(checkSelection(2, {}), Lines{});  // level 1 is open from the first run
    EXPECT_EQ(checkSelection(3, {1, 2, 3}),
              Lines{"container: 'Levels' has 3 level buttons; levels up to 3 can be chosen, so "
                    "it needs 4 (the button after the chosen level is highlighted)"});
    EXPECT_EQ(checkSelection(1, {}),
              Lines{"container: 'Levels' has 1 level buttons; levels up to 1 can be chosen, so "
                    "it needs 2 (the button after the chosen level is highlighted)"});
    // A button wired out of order still counts.
    EXPECT_EQ(checkSelection(5, {6, 1}).size(), 1u);
    EXPECT_EQ(checkSelection(0, {}, false), Lines{"container: not assigned"});
}

}  // namespace
