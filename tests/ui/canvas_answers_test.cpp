// What on-screen controls ask every frame: whether they are under a canvas and whether a
// canvas above them is switched off. The answers are kept between frames, so each must follow
// the change that alters it, asked before and after.
#include <functional>

#include "ui_world.h"

namespace {

using namespace engine;
using uitest::UiWorld;

// A canvas with a panel, and a button inside the panel.
struct OneControl {
    UiWorld w;
    GameObject& canvas = w.canvas("HUD");
    GameObject& panel = w.panel("Panel", canvas, {0, 0, 1920, 1080});
    Button& button = w.button("Start", panel, {100, 100, 200, 80});
    const GameObject& control() const { return button.gameObject(); }
};

struct CanvasChange {
    const char* name;
    std::function<void(OneControl&)> change;
    bool underEnabled;       // underEnabledCanvas afterwards
    const char* disabledOn;  // the object whose canvas disabledCanvasAbove names, or ""
};

class CanvasAnswers : public ::testing::TestWithParam<CanvasChange> {};

TEST_P(CanvasAnswers, FollowTheChangeAfterBeingAsked) {
    const CanvasChange& c = GetParam();
    OneControl s;
    ASSERT_TRUE(underEnabledCanvas(s.control()));
    ASSERT_EQ(disabledCanvasAbove(s.control()), nullptr);
    s.w.step();
    c.change(s);
    for (int ask = 0; ask < 2; ++ask) {
        SCOPED_TRACE(ask);
        EXPECT_EQ(underEnabledCanvas(s.control()), c.underEnabled);
        const Canvas* disabled = disabledCanvasAbove(s.control());
        EXPECT_EQ(disabled ? disabled->name() : "", c.disabledOn);
    }
    // Switched back on, the canvases above take input again.
    if (Canvas* off = const_cast<Canvas*>(disabledCanvasAbove(s.control()))) {
        off->setEnabled(true);
        EXPECT_EQ(disabledCanvasAbove(s.control()), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ui, CanvasAnswers,
    ::testing::Values(
        CanvasChange{"nothing", [](OneControl&) {}, true, ""},
        CanvasChange{"canvas_disabled",
                     [](OneControl& s) { s.canvas.getComponent<Canvas>()->setEnabled(false); },
                     false, "HUD"},
        CanvasChange{"nested_canvas_added_disabled",
                     [](OneControl& s) { s.panel.addComponent<Canvas>().setEnabled(false); }, false,
                     "Panel"},
        CanvasChange{"moved_out_from_under_the_canvas",
                     [](OneControl& s) { s.panel.transform().setParent(nullptr); }, false, ""},
        CanvasChange{"moved_under_a_disabled_canvas",
                     [](OneControl& s) {
                         GameObject& other = s.w.canvas("Other");
                         other.getComponent<Canvas>()->setEnabled(false);
                         s.panel.transform().setParent(&other.transform());
                     },
                     false, "Other"},
        // The kept answer named this canvas; it is freed at the end of the frame.
        CanvasChange{"disabled_canvas_removed",
                     [](OneControl& s) {
                         s.canvas.getComponent<Canvas>()->setEnabled(false);
                         (void)disabledCanvasAbove(s.control());
                         s.w.engine.destroy(*s.canvas.getComponent<Canvas>());
                         s.w.step();
                     },
                     false, ""}),
    [](const auto& tc) { return std::string(tc.param.name); });

}  // namespace
