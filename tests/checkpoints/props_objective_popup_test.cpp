// The objective popup over the HUD's objective list: at start the list's first row
// background gets the popup's image and the list opens; whatever closes the list, it is open
// again the next frame while the popup is shown; the close button hides the popup, and from
// then on the list stays closed once closed. A list without its row template only opens.
#include <gtest/gtest.h>

#include "checkpoints/control_objectives.h"
#include "game/game_types.h"
#include "mission/gameplay_world.h"

namespace {

using engine::GameObject;
using outrider::ControlObjectives;
using testworld::GameplayWorld;

struct Popup {
    GameplayWorld g;
    engine::Ref<engine::Image> background, checkmark;
    engine::Ref<GameObject> popup;
    engine::Ref<engine::Button> close;

    // `rowTemplate`: the list carries its row template (background, checkmark, label).
    explicit Popup(bool rowTemplate) {
        outrider::registerGameTypes();
        g.takeLevel(0);
        engine::Dropdown& list = *g.objectiveList;
        if (rowTemplate) {
            GameObject& templ = g.w.make("Template", &list.gameObject());
            GameObject& item = g.w.make("Item", &templ);
            background = g.w.make("Item Background", &item).addComponent<engine::Image>();
            checkmark = g.w.make("Item Checkmark", &item).addComponent<engine::Image>();
            list.itemText = g.w.make("Item Label", &item).addComponent<engine::Text>();
            checkmark->sprite = "ui/check";
        }
        GameObject& p = g.w.make("ObjectivesPopup", &g.popCanvas->gameObject());
        auto& c = p.addComponent<ControlObjectives>();
        c.ObjectiveList = list;
        c.sp = "ui/row-highlight";
        close = g.w.make("Close", &p).addComponent<engine::Button>();
        engine::PersistentCall call;
        call.target = p;
        call.component = "ControlObjectives";
        call.method = "closeObjectivePopUp";
        close->onClickCalls.push_back(call);
        popup = p;
        g.popCanvas->setEnabled(true);
    }
    bool open() const { return g.objectiveList->isExpanded(); }
};

TEST(ControlObjectives, StartsWithTheImageAndTheListOpen) {
    Popup p(true);
    EXPECT_FALSE(p.open());
    p.g.w.step();
    EXPECT_TRUE(p.open());
    EXPECT_EQ(p.background->sprite, "ui/row-highlight");
    EXPECT_EQ(p.checkmark->sprite, "ui/check");
    // The level's objectives are what the open list shows.
    EXPECT_EQ(p.g.objectiveList->options().size(), 3u);
}

TEST(ControlObjectives, KeepsTheListOpenUntilClosed) {
    Popup p(true);
    p.g.w.step();
    for (int i = 0; i < 3; ++i) {
        p.g.objectiveList->hide();  // what a click outside the list does
        p.g.w.step();
        EXPECT_TRUE(p.open());
    }
    ASSERT_EQ(p.g.w.click(*p.close), engine::ClickResult::Clicked);
    p.g.w.step();
    EXPECT_FALSE(p.popup->activeSelf());
    p.g.objectiveList->hide();
    p.g.w.step(3);
    EXPECT_FALSE(p.open());
}

TEST(ControlObjectives, WithoutTheRowTemplateItOnlyOpens) {
    Popup p(false);
    p.g.w.step();
    EXPECT_TRUE(p.open());
    EXPECT_EQ(p.g.w.errorCount(), 0u);
}

}  // namespace
