// The immediate-mode GUI pass: what behaviours' onGUI hooks put in the draw list.
#include <optional>

#include "ui_world.h"

namespace {

using namespace engine;
using uitest::UiWorld;

// Draws a prompt centred near the bottom of the screen, as the game's prompts do.
class Prompt : public Behaviour {
public:
    GuiStyle style;
    void onGUI(Gui& gui) override {
        const Rect r{static_cast<float>(gui.screenWidth() / 2 - 50),
                     static_cast<float>(gui.screenHeight() - 65), 100, 50};
        gui.label(r, "[e] Check", style);
    }
};

// A status panel: a frame texture, then a bar, then a plain rectangle over the screen.
class Panel : public Behaviour {
public:
    void onGUI(Gui& gui) override {
        gui.texture({20, 20, 310, 115}, "ui/frame");
        gui.texture({152, 48, 120, 19}, "ui/hp", {1, 1, 1, 0.5f});
        gui.drawRect(
            {0, 0, static_cast<float>(gui.screenWidth()), static_cast<float>(gui.screenHeight())},
            {0, 0, 0, 0.25f});
    }
};

TEST(GuiPass, DrawListHoldsThisPassInHookOrder) {
    UiWorld w;
    Prompt& prompt = w.engine.createObject("Prompt").addComponent<Prompt>();
    prompt.style.fontSize = 20;
    prompt.style.alignment = TextAnchor::MiddleCenter;
    w.engine.createObject("Panel").addComponent<Panel>();
    w.step();

    const auto list = w.guiPass.gui().commands();
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].kind, GuiCommandKind::Label);
    EXPECT_EQ(list[0].rect, (Rect{910, 1015, 100, 50}));
    EXPECT_EQ(list[0].text, "[e] Check");
    EXPECT_EQ(list[0].style, prompt.style);
    EXPECT_EQ(list[1].kind, GuiCommandKind::Texture);
    EXPECT_EQ(list[1].text, "ui/frame");
    EXPECT_EQ(list[2].color, glm::vec4(1, 1, 1, 0.5f));
    EXPECT_EQ(list[3].kind, GuiCommandKind::FilledRect);
    EXPECT_EQ(list[3].rect, (Rect{0, 0, 1920, 1080}));

    // Each pass starts from an empty list.
    w.step(3);
    EXPECT_EQ(w.guiPass.gui().commands().size(), 4u);
}

TEST(GuiPass, OnlyLiveBehavioursDrawAndTheyReadTheScreenSize) {
    UiWorld w;
    Prompt& disabled = w.engine.createObject("Off").addComponent<Prompt>();
    disabled.setEnabled(false);
    GameObject& hidden = w.engine.createObject("Hidden");
    hidden.addComponent<Prompt>();
    hidden.setActive(false);
    GameObject& removed = w.engine.createObject("Removed");
    removed.addComponent<Panel>();
    w.engine.destroy(removed);
    w.engine.createObject("On").addComponent<Prompt>();
    setUiScreenSize(w.engine, 1280, 720);
    w.step();
    w.step();

    const auto list = w.guiPass.gui().commands();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].rect, (Rect{590, 655, 100, 50}));
    EXPECT_EQ(w.events.screenSize(), glm::ivec2(1280, 720));

    hidden.setActive(true);
    w.step();
    EXPECT_EQ(w.guiPass.gui().commands().size(), 2u);
}

}  // namespace

// Covers lie over everything else of the pass, in the order they were drawn, and the rest
// keeps its order under them: a fader drawn first still fades what is drawn after it.
TEST(GuiPass, CoversGoOverEverythingElseInTheirOwnOrder) {
    Gui gui;
    gui.drawCover({0, 0, 1, 1}, {0, 0, 0, 0.1f});
    gui.label({1, 0, 1, 1}, "a");
    gui.drawCover({0, 0, 2, 2}, {0, 0, 0, 0.2f});
    gui.label({2, 0, 1, 1}, "b");
    gui.texture({3, 0, 1, 1}, "c");
    gui.finishPass();

    const auto list = gui.commands();
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(list[0].text, "a");
    EXPECT_EQ(list[1].text, "b");
    EXPECT_EQ(list[2].text, "c");
    EXPECT_FLOAT_EQ(list[3].color.a, 0.1f);
    EXPECT_FLOAT_EQ(list[4].color.a, 0.2f);

    // A warm list reuses its commands: a plain one where a cover was is plain again.
    gui.clear();
    gui.label({0, 0, 1, 1}, "x");
    gui.finishPass();
    ASSERT_EQ(gui.commands().size(), 1u);
    EXPECT_FALSE(gui.commands()[0].cover);
}

// Commands are screen-fixed unless drawn inside a Placing, which nests and gives back the
// marking it found; covers are tints; a new pass starts screen-fixed even after a behaviour
// that never closed its marking (it threw, say).
TEST(GuiPass, PlacingMarksWhatIsDrawnInsideIt) {
    Gui gui;
    gui.label({0, 0, 1, 1}, "fixed");
    {
        const Gui::Placing tracking(gui, GuiPlacement::Tracking);
        gui.label({0, 0, 1, 1}, "over a person");
        {
            const Gui::Placing tint(gui, GuiPlacement::Tint);
            gui.drawRect({0, 0, 1, 1}, {1, 0, 0, 0.2f});
        }
        gui.drawRect({0, 0, 1, 1}, {1, 1, 1, 1});
    }
    gui.texture({0, 0, 1, 1}, "fixed too");
    gui.drawCover({0, 0, 1, 1}, {0, 0, 0, 1});
    const GuiPlacement expected[] = {GuiPlacement::Screen, GuiPlacement::Tracking,
                                     GuiPlacement::Tint,   GuiPlacement::Tracking,
                                     GuiPlacement::Screen, GuiPlacement::Tint};
    const auto list = gui.commands();
    ASSERT_EQ(list.size(), std::size(expected));
    for (std::size_t i = 0; i < list.size(); ++i) EXPECT_EQ(list[i].placement, expected[i]) << i;

    std::optional<Gui::Placing> leftOpen(std::in_place, gui, GuiPlacement::Tracking);
    gui.clear();
    gui.label({0, 0, 1, 1}, "next pass");
    EXPECT_EQ(gui.commands()[0].placement, GuiPlacement::Screen);
}

// One factor for both axes: the height's ratio, or the width's on a screen narrower than 16:9.
TEST(GuiPass, ScaleFollowsTheScreenByOneFactor) {
    struct Case {
        int width, height;
        float scale;
    };
    const Case cases[] = {{1920, 1080, 1.f},
                          {1280, 720, 2.f / 3.f},
                          {1600, 720, 2.f / 3.f},
                          {2400, 1080, 1.f},
                          {2048, 1536, 2048.f / 1920.f}};
    for (const Case& c : cases) {
        Gui gui;
        gui.setScreenSize(c.width, c.height);
        EXPECT_FLOAT_EQ(gui.uiScale(), c.scale) << c.width << "x" << c.height;
        EXPECT_EQ(gui.scaled({30, 60, 300, 90}),
                  (Rect{30 * c.scale, 60 * c.scale, 300 * c.scale, 90 * c.scale}));
    }
}
