// Which presses become clicks: the refusals, the press-and-release rule, what is on top, and
// the mapping of window pixels and touches onto the reference screen.
#include <functional>

#include "ui_world.h"

namespace {

using namespace engine;
using uitest::UiWorld;

// A canvas with a panel, and a button inside the panel at (100, 100, 200, 80).
struct OneButton {
    // Must stay the first member: members are initialised in declaration order, and the ones below
    // are built by calling into `w`.
    UiWorld w;
    GameObject& canvas = w.canvas("HUD");
    GameObject& panel = w.panel("Panel", canvas, {0, 0, 1920, 1080});
    Button& button = w.button("Start", panel, {100, 100, 200, 80});
};

// A direct click and a pointer tap are expected separately because they can differ: the direct one
// has no need of anything to hit on screen.
struct RefusalCase {
    const char* name;
    std::function<void(OneButton&)> setup;
    ClickResult direct;  // what click(button) answers
    bool pointerClicks;  // whether a tap over the button clicks it
};

class ClickRefusals : public ::testing::TestWithParam<RefusalCase> {};

// Each half builds its own world, so a click counted in the first cannot leak into the second.
TEST_P(ClickRefusals, DirectAndPointerClicksAgree) {
    const RefusalCase& c = GetParam();
    {
        OneButton s;
        c.setup(s);
        EXPECT_EQ(click(s.button), c.direct);
        // The answer and the effect must agree: a refused click may not reach the button's
        // listeners, and an accepted one reaches them once.
        EXPECT_EQ(s.w.clicks("Start"), c.direct == ClickResult::Clicked ? 1u : 0u);
    }
    {
        OneButton s;
        c.setup(s);
        // The centre of the button, which spans 100 to 300 across and 100 to 180 down.
        s.w.tap({200, 140});
        EXPECT_EQ(s.w.clicks("Start"), c.pointerClicks ? 1u : 0u);
        // A refused tap is ordinary play and must not log an error.
        EXPECT_EQ(s.w.errorCount(), 0u);
    }
}

// In the rows where click() itself refuses, the pointer fails too. The last three rows are where
// the two part: click() answers Clicked, but a tap does nothing.
INSTANTIATE_TEST_SUITE_P(
    Ui, ClickRefusals,
    ::testing::Values(
        RefusalCase{"clickable", [](OneButton&) {}, ClickResult::Clicked, true},
        RefusalCase{"object_inactive", [](OneButton& s) { s.button.gameObject().setActive(false); },
                    ClickResult::Inactive, false},
        RefusalCase{"parent_inactive", [](OneButton& s) { s.panel.setActive(false); },
                    ClickResult::Inactive, false},
        RefusalCase{"component_disabled", [](OneButton& s) { s.button.setEnabled(false); },
                    ClickResult::Inactive, false},
        RefusalCase{"not_interactable", [](OneButton& s) { s.button.interactable = false; },
                    ClickResult::NotInteractable, false},
        RefusalCase{"canvas_disabled",
                    [](OneButton& s) { s.canvas.getComponent<Canvas>()->setEnabled(false); },
                    ClickResult::CanvasDisabled, false},
        RefusalCase{"nested_canvas_disabled",
                    [](OneButton& s) { s.panel.addComponent<Canvas>().setEnabled(false); },
                    ClickResult::CanvasDisabled, false},
        // The pointer needs a graphic to hit; code clicks do not.
        RefusalCase{"not_a_raycast_target",
                    [](OneButton& s) { s.button.getComponent<Image>()->raycastTarget = false; },
                    ClickResult::Clicked, false},
        RefusalCase{"image_disabled",
                    [](OneButton& s) { s.button.getComponent<Image>()->setEnabled(false); },
                    ClickResult::Clicked, false},
        RefusalCase{"under_no_canvas",
                    [](OneButton& s) {
                        // Destroys the Canvas component and not its object, so the button stays
                        // active in the hierarchy and click() still accepts it.
                        s.w.engine.destroy(*s.canvas.getComponent<Canvas>());
                        s.w.step();
                    },
                    ClickResult::Clicked, false}),
    [](const auto& tc) { return std::string(tc.param.name); });

// The two points are in reference pixels, and the last two numbers are the clicks expected on each
// button.
struct GestureCase {
    const char* name;
    glm::vec2 pressAt, releaseAt;
    bool sameFrame;
    int clicksA, clicksB;
};

class Gestures : public ::testing::TestWithParam<GestureCase> {};

// A click is a press and a release over the same widget.
TEST_P(Gestures, ClickNeedsPressAndReleaseOnTheSameWidget) {
    const GestureCase& c = GetParam();
    UiWorld w;
    GameObject& canvas = w.canvas("HUD");
    w.button("A", canvas, {0, 0, 100, 100});
    w.button("B", canvas, {200, 0, 100, 100});
    // Here both moves and both button changes are queued before a single step, so the input has to
    // keep their order within the frame for the press to be noticed at all.
    if (c.sameFrame) {
        w.moveTo(c.pressAt);
        w.input.queueMouseButton(0, true);
        w.moveTo(c.releaseAt);
        w.input.queueMouseButton(0, false);
        w.step();
    } else {
        w.press(c.pressAt);
        w.step(3);  // held for a while
        w.release(c.releaseAt);
    }
    EXPECT_EQ(w.clicks("A"), static_cast<std::size_t>(c.clicksA));
    EXPECT_EQ(w.clicks("B"), static_cast<std::size_t>(c.clicksB));
    // Wherever the release lands, the press must be forgotten, or a later release could complete
    // it.
    EXPECT_EQ(w.events.pressedWidget(), nullptr);
}

// A covers 0 to 100 across and B 200 to 300, so x = 150 falls in the gap between them. The first
// case moves from (50, 50) to (60, 60): the pointer may travel as long as it stays on the same
// widget.
INSTANTIATE_TEST_SUITE_P(
    Ui, Gestures,
    ::testing::Values(GestureCase{"on_a", {50, 50}, {60, 60}, false, 1, 0},
                      GestureCase{"on_a_same_frame", {50, 50}, {50, 50}, true, 1, 0},
                      GestureCase{"a_then_b", {50, 50}, {250, 50}, false, 0, 0},
                      GestureCase{"a_then_nothing", {50, 50}, {150, 50}, false, 0, 0},
                      GestureCase{"nothing_then_a", {150, 50}, {50, 50}, false, 0, 0},
                      // the right and bottom edges are outside
                      GestureCase{"edge_of_a", {100, 50}, {100, 50}, false, 0, 0}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST(Clicks, WidgetChangedBetweenPressAndReleaseIsNotClicked) {
    UiWorld w;
    GameObject& canvas = w.canvas("HUD");
    Button& b = w.button("A", canvas, {0, 0, 100, 100});
    w.press({50, 50});
    EXPECT_TRUE(b.isPressed());
    // Switched off while held: the widget's state counts at the release as well as at the press.
    b.interactable = false;
    w.release({50, 50});
    EXPECT_EQ(w.clicks("A"), 0u);

    b.interactable = true;
    w.press({50, 50});
    // Deactivating drops the press at once. Activating again before the release does not bring it
    // back, so releasing on the very same spot gives no click.
    b.gameObject().setActive(false);
    EXPECT_FALSE(b.isPressed());
    b.gameObject().setActive(true);
    w.release({50, 50});
    EXPECT_EQ(w.clicks("A"), 0u);
}

// The names are fixed, since the test counts clicks for "Low" and "High" by name.
struct TopmostCase {
    const char* name;
    // Builds two overlapping buttons "Low" and "High" (or a blocker) around (50, 50).
    std::function<void(UiWorld&)> build;
    const char* clicked;  // "" when nothing is
};

class Topmost : public ::testing::TestWithParam<TopmostCase> {};

TEST_P(Topmost, PressGoesToTheTopmostWidget) {
    const TopmostCase& c = GetParam();
    UiWorld w;
    c.build(w);
    w.tap({50, 50});
    // Both names are checked, so a press that reached the lower button as well as the upper one
    // would fail. With "" as the expected name, both counts must be 0.
    for (const char* name : {"Low", "High"})
        EXPECT_EQ(w.clicks(name), std::string(c.clicked) == name ? 1u : 0u) << name;
}

INSTANTIATE_TEST_SUITE_P(
    Ui, Topmost,
    ::testing::Values(TopmostCase{"later_sibling",
                                  [](UiWorld& w) {
                                      GameObject& c = w.canvas("C");
                                      w.button("Low", c, {0, 0, 100, 100});
                                      // High covers 25 to 125 and Low 0 to 100, so the tap at 50
                                      // lies inside both.
                                      w.button("High", c, {25, 25, 100, 100});
                                  },
                                  "High"},
                      TopmostCase{"child_over_parent",
                                  [](UiWorld& w) {
                                      GameObject& c = w.canvas("C");
                                      Button& low = w.button("Low", c, {0, 0, 200, 200});
                                      // The child lies wholly within its parent, so the press must
                                      // prefer the child although the parent is hit as well.
                                      w.button("High", low.gameObject(), {25, 25, 50, 50});
                                  },
                                  "High"},
                      TopmostCase{"label_on_button_passes_press_up",
                                  [](UiWorld& w) {
                                      GameObject& c = w.canvas("C");
                                      w.button("Low", c, {25, 25, 100, 100});
                                      Button& high = w.button("High", c, {0, 0, 100, 100});
                                      // The label has a Text and no Button of its own, so a press
                                      // on it has to be passed up to High, its parent, and not
                                      // down to Low behind it.
                                      GameObject& label =
                                          w.engine.createObject("Label", &high.transform());
                                      label.addComponent<Text>().text = "Go";
                                  },
                                  "High"},
                      TopmostCase{"later_canvas",
                                  [](UiWorld& w) {
                                      w.button("Low", w.canvas("C1"), {0, 0, 100, 100});
                                      w.button("High", w.canvas("C2"), {0, 0, 100, 100});
                                  },
                                  "High"},
                      TopmostCase{"sorting_order_beats_hierarchy",
                                  [](UiWorld& w) {
                                      // High is created first and would lose by hierarchy order;
                                      // its sorting order of 5 against 0 puts it on top.
                                      w.button("High", w.canvas("C1", 5), {0, 0, 100, 100});
                                      w.button("Low", w.canvas("C2", 0), {0, 0, 100, 100});
                                  },
                                  "High"},
                      TopmostCase{"disabled_canvas_on_top_lets_press_through",
                                  [](UiWorld& w) {
                                      w.button("Low", w.canvas("C1"), {0, 0, 100, 100});
                                      GameObject& top = w.canvas("C2");
                                      w.button("High", top, {0, 0, 100, 100});
                                      // Disabled after High was added: a disabled canvas takes its
                                      // widgets out of the hit test, so they do not block what
                                      // lies below.
                                      top.getComponent<Canvas>()->setEnabled(false);
                                  },
                                  "Low"},
                      TopmostCase{
                          "disabled_nested_canvas_lets_press_through",
                          [](UiWorld& w) {
                              GameObject& c = w.canvas("C");
                              w.button("Low", c, {0, 0, 100, 100});
                              GameObject& overlay = w.panel("Overlay", c, {0, 0, 1920, 1080});
                              w.button("High", overlay, {0, 0, 100, 100});
                              // The overlay sits inside the enabled canvas C, so the disabled
                              // canvas nearest to High has to count, not just the outermost one.
                              overlay.addComponent<Canvas>().setEnabled(false);
                          },
                          "Low"},
                      TopmostCase{"panel_without_widget_blocks",
                                  [](UiWorld& w) {
                                      GameObject& c = w.canvas("C");
                                      w.button("Low", c, {0, 0, 100, 100});
                                      // The panel is no button but still covers Low, so it
                                      // swallows the press and nothing is clicked.
                                      w.panel("Shade", c, {0, 0, 1920, 1080});
                                  },
                                  ""},
                      TopmostCase{"not_interactable_on_top_blocks",
                                  [](UiWorld& w) {
                                      GameObject& c = w.canvas("C");
                                      w.button("Low", c, {0, 0, 100, 100});
                                      // Unlike a disabled canvas, a widget that is not
                                      // interactable still takes the press; it refuses the click
                                      // without handing it to Low.
                                      w.button("High", c, {0, 0, 100, 100}).interactable = false;
                                  },
                                  ""}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST(Clicks, WindowPixelsAndTouchesMapOntoTheReferenceScreen) {
    UiWorld w;
    GameObject& canvas = w.canvas("HUD");
    w.button("Mid", canvas, {900, 500, 120, 80});  // around the reference centre (960, 540)
    // Half the reference size in both directions, so window positions are doubled: (480, 270)
    // becomes (960, 540), inside the button's 900 to 1020 by 500 to 580.
    setUiScreenSize(w.engine, 960, 540);
    w.tap({480, 270});
    EXPECT_EQ(w.clicks("Mid"), 1u);
    // This maps to (1920, 1080), far from the button, so the count stays at 1. Raw window pixels
    // taken as reference pixels would hit it and give 2.
    w.tap({960, 540});  // the reference centre is the window's bottom-right corner now
    EXPECT_EQ(w.clicks("Mid"), 1u);

    // Touches then act as the mouse and go through the same scaling. Began and Ended arrive in
    // separate frames as press and release, and raise the count from 1 to 2.
    w.input.setTouchAsMouse(true);
    w.input.queueTouch(7, 480, 270, TouchPhase::Began);
    w.step();
    w.input.queueTouch(7, 480, 270, TouchPhase::Ended);
    w.step();
    EXPECT_EQ(w.clicks("Mid"), 2u);
}

}  // namespace
