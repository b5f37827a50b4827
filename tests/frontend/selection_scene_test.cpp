// The game's own selection screen, as a player meets it: every level button has a drawn icon
// and opens by winning the level before it, so none stays blank or locked for good; and a
// character with a price cannot be played until it is bought, then can at once.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "frontend/charactere.h"
#include "frontend/level_selection_screen.h"
#include "game/game_types.h"
#include "game_content.h"
#include "platform/content/asset_kinds.h"
#include "platform/content/content_index.h"
#include "platform/content/scene_loader.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_snapshot.h"
#include "test_world.h"

namespace {

using engine::GameObject;
using outrider::levelmanager;

struct SelectionScreen {
    testworld::TestWorld w;
    std::shared_ptr<const engine::content::ContentIndex> index;

    SelectionScreen() { index = testworld::registerGameContent(w); }
    void enter() {
        w.engine().scenes().loadScene("selection");
        w.step(2);
        ASSERT_EQ(w.engine().scenes().activeSceneName(), "selection");
    }
    GameObject& at(const std::string& path) {
        for (GameObject* root : w.engine().sceneRoots())
            if (engine::Transform* t = root->transform().find(path)) return t->gameObject();
        ADD_FAILURE() << "no " << path;
        return *w.engine().sceneRoots().front();
    }
    levelmanager& screen() { return *w.engine().findObjectOfType<levelmanager>(); }
    GameObject& levelButton(int level) {
        return at("Levels/Level Button " + std::to_string(level));
    }
    engine::Button& button(const std::string& path) {
        return *at(path).getComponent<engine::Button>();
    }
    // What a press at the middle of the object reaches.
    engine::Selectable* pressedAtMiddleOf(const std::string& path) {
        const engine::Rect r = engine::screenRectOf(at(path));
        engine::UiSnapshot ui;
        ui.take(w.engine());
        return ui.widgetAt({r.x + r.width / 2, r.y + r.height / 2});
    }
};

TEST(SelectionScene, EveryLevelButtonHasAnIconAndOpensByWinningTheLevelBeforeIt) {
    SelectionScreen s;
    s.enter();
    // Copies: the screen goes with the scene when it is entered again.
    const std::vector<std::string> icons = s.screen().levelIcons;
    const std::string lock = s.screen().lockImage;
    const int buttons = static_cast<int>(s.screen().container->transform().childCount());
    ASSERT_EQ(buttons, 8);  // one per level of the gameplay scene
    ASSERT_EQ(icons.size(), 8u);
    for (const std::string& icon : icons)
        EXPECT_NE(s.index->asset(icon), nullptr) << icon << " is not drawn";

    // A first visit: level 1 open, the rest locked; a locked level refuses the choice.
    for (int level = 1; level <= buttons; ++level) {
        const auto* image = s.levelButton(level).getComponent<engine::Image>();
        EXPECT_EQ(image->sprite, level == 1 ? icons[0] : lock) << level;
    }
    EXPECT_EQ(s.w.click(*s.levelButton(2).getComponent<engine::Button>()),
              engine::ClickResult::Clicked);
    s.w.step();
    EXPECT_EQ(s.w.engine().scenes().activeSceneName(), "selection");

    // Every level but the last won: every button shows its own icon and can be chosen.
    for (int level = 1; level < buttons; ++level)
        s.w.store().setInt("Level " + std::to_string(level), outrider::kLevelWon);
    s.enter();
    EXPECT_EQ(s.w.store().getInt("openlevel"), buttons);
    for (int level = 1; level <= buttons; ++level)
        EXPECT_EQ(s.levelButton(level).getComponent<engine::Image>()->sprite,
                  icons[static_cast<std::size_t>(level - 1)])
            << level;
    EXPECT_EQ(s.w.click(*s.levelButton(buttons).getComponent<engine::Button>()),
              engine::ClickResult::Clicked);
    s.w.step();
    EXPECT_EQ(s.w.engine().scenes().activeSceneName(), "Loading");
    EXPECT_EQ(levelmanager::GetLevel(s.w.engine()), buttons);
    EXPECT_EQ(s.w.errorCount(), 0u);
}

TEST(SelectionScene, ALockedCharacterPlaysOnlyOnceBought) {
    SelectionScreen s;
    s.w.store().setInt("Score", 5000);
    s.enter();
    const std::string ranger = "Cards/Ranger/";
    // The play button is where a press lands, and it turns the press away.
    EXPECT_EQ(s.pressedAtMiddleOf(ranger + "Play"), &s.button(ranger + "Play"));
    EXPECT_EQ(s.w.click(s.button(ranger + "Play")), engine::ClickResult::NotInteractable);
    EXPECT_EQ(s.w.click(s.button("Cards/Outlaw/Play")), engine::ClickResult::NotInteractable);
    EXPECT_FALSE(s.at(ranger + "Owned").activeSelf());    // nothing shows through the buy button
    EXPECT_TRUE(s.at("Cards/Rider/Owned").activeSelf());  // "Free"

    EXPECT_EQ(s.w.click(s.button(ranger + "Buy")), engine::ClickResult::Clicked);
    s.w.step();
    EXPECT_EQ(s.w.store().getInt("Score"), 4000);
    EXPECT_FALSE(s.at(ranger + "Buy").activeSelf());
    EXPECT_TRUE(s.at(ranger + "Owned").activeInHierarchy());
    EXPECT_EQ(s.w.click(s.button("Cards/Outlaw/Play")), engine::ClickResult::NotInteractable);
    EXPECT_EQ(s.w.click(s.button(ranger + "Play")), engine::ClickResult::Clicked);
    s.w.step();
    EXPECT_EQ(s.w.engine().scenes().activeSceneName(), "Loading");
    EXPECT_EQ(s.w.engine().record<outrider::CharacterSelection>().SelectedCharacter, 1);
    EXPECT_EQ(s.w.errorCount(), 0u);
}

}  // namespace
