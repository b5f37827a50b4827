// The checker's warning about on-screen controls that overlap, run by the real checker over a
// small content folder: controls that can show together and share screen space are named with
// their rectangles; alternatives (ExclusivePanels), a popup's panel over the controls, controls
// that only touch, and controls inside controls are not.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/content/checker.h"
#include "platform/content/content_index.h"
#include "platform/core/engine.h"
#include "platform/runtime/runtime.h"
#include "scratch_folder.h"

namespace {

// A control at (x, y) from its parent's top-left corner, w x h reference pixels, with an Image
// and a component of `type`, as a scene object.
std::string control(const std::string& id, const std::string& type, int x, int y, int w, int h,
                    const std::string& children = "") {
    // Anchors and pivot all sit at the top-left corner, so anchoredPosition is the control's own
    // corner and sizeDelta its size: 1660, 640, 120, 120 covers x 1660 to 1780 and y 640 to 760.
    // The id doubles as the name, so refs and the paths in the checker's messages use the same
    // word. children goes in as raw JSON, and the caller supplies the commas between objects.
    return R"({"id": ")" + id + R"(", "name": ")" + id +
           R"(", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [)" +
           std::to_string(x) + ", " + std::to_string(y) + R"(], "sizeDelta": [)" +
           std::to_string(w) + ", " + std::to_string(h) + R"(]}, {"type": "Image"}, {"type": ")" +
           type + R"("}], "children": [)" + children + "]}";
}

// The order settles which canvas is drawn on top; the popup cases rely on it, with Pop at 10 over
// Controls at 0.
std::string canvas(const std::string& id, int order, const std::string& children,
                   bool enabled = true) {
    return R"({"id": ")" + id + R"(", "name": ")" + id +
           R"(", "components": [{"type": "Canvas", "sortingOrder": )" + std::to_string(order) +
           (enabled ? "" : R"(, "enabled": false)") + R"(}], "children": [)" + children + "]}";
}

// A panel has no RectTransform and does not shift what it holds: a control placed at 0, 700 inside
// it is expected at 0, 700 on the canvas.
std::string panel(const std::string& id, const std::string& children, bool active = true) {
    return R"({"id": ")" + id + R"(", "name": ")" + id + R"(", "active": )" +
           (active ? "true" : "false") + R"(, "children": [)" + children + "]}";
}

// A separate root object that points at its two panels by id, so it can name whole canvases as
// well as panels deep inside one.
std::string exclusive(const std::string& a, const std::string& b) {
    return R"({"name": "Alternatives", "components": [{"type": "ExclusivePanels", "panels": [{"ref": ")" +
           a + R"("}, {"ref": ")" + b + R"("}]}]})";
}

std::string scene(const std::vector<std::string>& roots) {
    std::string objects;
    for (const std::string& r : roots) objects += (objects.empty() ? "" : ", ") + r;
    return R"({"objects": [)" + objects + "]}";
}

class ControlOverlapRule : public testing::Test {
protected:
    // Scene text names its components by type, so the types must be registered before the first
    // check.
    ControlOverlapRule() { engine::registerEngineTypes(); }

    // The checker's lines for the scene, "warning: ..." or "problem: ...".
    std::vector<std::string> check(const std::string& text) {
        // Each call overwrites the same file, scans the folder again and uses a new engine, so one
        // test can check many scenes without an earlier one showing up in the results.
        folder.write("scenes/Test.scene.json", text);
        const auto index = engine::content::ContentIndex::scan(folder.path());
        engine::Engine e;
        std::vector<std::string> lines;
        for (const engine::content::Problem& p : engine::content::checkContent(index, e))
            lines.push_back((p.warning ? "warning: " : "problem: ") + p.message);
        return lines;
    }

    testworld::ScratchFolder folder;
};

// lines is compared with the checker's whole output, order included, so an empty list means
// neither a warning nor a problem.
struct Case {
    const char* what;
    std::string scene;
    std::vector<std::string> lines;
};

// Starts with the bracket that closes the second control's rectangle, which is why the expected
// texts before it end in a bare number.
const std::string kOverlap =
    ") overlap and can be on screen together: a tap on the overlap reaches only the one on top. "
    "Move one, or list the panels they are switched in as alternatives in an ExclusivePanels";

TEST_F(ControlOverlapRule, WarnsAboutControlsThatCanShowTogetherAndOverlap) {
    // Jump starts at x 250 and Stick ends at 300, so they share x 250 to 300 and y 900 to 1000.
    // Ride covers x 200 to 360 and y 900 to 1060 and meets both Stick and Reins, which gives two
    // warnings, while the declared pair Stick and Reins gives none. Starting hidden or disabled
    // excuses nothing, since a panel or canvas can be switched on later.
    const std::vector<Case> cases = {
        {"a toggle inside a button of a canvas drawn over it, the second canvas disabled at "
         "start",
         scene({canvas("HUD", 0, control("Walk", "Toggle", 1660, 640, 120, 120)),
                canvas("Controls", 1, control("Aim", "Button", 1650, 630, 140, 140), false)}),
         {"warning: the controls 'HUD/Walk' (x 1660 to 1780, y 640 to 760) and 'Controls/Aim' "
          "(x 1650 to 1790, y 630 to 770" +
          kOverlap}},
        {"a joystick and a virtual button in one panel, the button hidden at start",
         scene(
             {canvas("Controls", 0,
                     panel("OnFoot",
                           control("Stick", "Joystick", 0, 700, 300, 300) + ", " +
                               panel("Later", control("Jump", "VirtualButton", 250, 900, 100, 100),
                                     false)))}),
         {"warning: the controls 'Controls/OnFoot/Stick' (x 0 to 300, y 700 to 1000) and "
          "'Controls/OnFoot/Later/Jump' (x 250 to 350, y 900 to 1000" +
          kOverlap}},
        {"the same two in panels declared as alternatives",
         scene({canvas("Controls", 0,
                       panel("OnFoot", control("Stick", "Joystick", 0, 700, 300, 300)) + ", " +
                           panel("Riding", control("Reins", "Joystick", 0, 700, 300, 300), false)),
                exclusive("OnFoot", "Riding")}),
         {}},
        {"two canvases declared as alternatives",
         scene({canvas("OnFoot", 1, control("Jump", "VirtualButton", 1470, 630, 140, 140)),
                canvas("Vehicle", 1, control("Brake", "VirtualButton", 1470, 630, 140, 140), false),
                exclusive("OnFoot", "Vehicle")}),
         {}},
        {"alternatives declared, but the overlap is with a control outside both",
         scene({canvas("Controls", 0,
                       panel("OnFoot", control("Stick", "Joystick", 0, 700, 300, 300)) + ", " +
                           panel("Riding", control("Reins", "Joystick", 0, 700, 300, 300), false) +
                           ", " + control("Ride", "Button", 200, 900, 160, 160)),
                exclusive("OnFoot", "Riding")}),
         {"warning: the controls 'Controls/OnFoot/Stick' (x 0 to 300, y 700 to 1000) and "
          "'Controls/Ride' (x 200 to 360, y 900 to 1060" +
              kOverlap,
          "warning: the controls 'Controls/Riding/Reins' (x 0 to 300, y 700 to 1000) and "
          "'Controls/Ride' (x 200 to 360, y 900 to 1060" +
              kOverlap}},
        {"a popup's panel over the controls hides them there",
         scene({canvas("Controls", 0, control("Jump", "VirtualButton", 900, 500, 140, 140)),
                canvas("Pop", 10,
                       control("Pause", "Text", 560, 290, 800, 520,
                               control("Resume", "Button", 300, 230, 220, 90)))}),
         {}},
        {"a popup without a panel behind its buttons does not",
         scene({canvas("Controls", 0, control("Jump", "VirtualButton", 900, 500, 140, 140)),
                canvas("Pop", 10, panel("Pause", control("Resume", "Button", 860, 520, 220, 90)))}),
         {"warning: the controls 'Controls/Jump' (x 900 to 1040, y 500 to 640) and "
          "'Pop/Pause/Resume' (x 860 to 1080, y 520 to 610" +
          kOverlap}},
        {"controls that share an edge, and a control inside a control",
         scene({canvas("HUD", 0,
                       control("Action", "Button", 1640, 800, 160, 160) + ", " +
                           control("Gas", "VirtualButton", 1640, 600, 160, 200) + ", " +
                           control("List", "Dropdown", 40, 230, 420, 60,
                                   control("Row", "Toggle", 40, 0, 420, 60)))}),
         {}},
        {"a control without a rectangle of its own spans its parent and is not judged",
         scene({canvas("HUD", 0,
                       R"({"name": "Anywhere", "components": [{"type": "Button"}]}, )" +
                           control("Pause", "Button", 1670, 20, 100, 100))}),
         {}},
    };
    // In both popup cases Resume lands on x 860 to 1080 and y 520 to 610: once as 560 + 300 and
    // 290 + 230 inside Pause, once given directly. What differs is the panel, whose x 560 to 1360
    // and y 290 to 810 cover all of Jump. Gas ends at y 600 + 200 = 800, exactly where Action
    // begins, so a shared edge must not count as overlap.
    for (const Case& c : cases) EXPECT_EQ(check(c.scene), c.lines) << c.what;
}

TEST_F(ControlOverlapRule, ADeclarationMustNameTwoPanelsNeitherInsideTheOther) {
    // These panels hold no controls, so an overlap warning cannot mix with the problem being
    // tested.
    const std::string controls =
        canvas("Controls", 0, panel("OnFoot", panel("Inner", "")) + ", " + panel("Riding", ""));
    EXPECT_EQ(
        check(scene(
            {controls,
             R"({"name": "One", "components": [{"type": "ExclusivePanels", "panels": [{"ref": "OnFoot"}]}]})"})),
        std::vector<std::string>{
            "problem: lists fewer than two panels; there is nothing to switch between"});
    EXPECT_EQ(check(scene({controls, exclusive("OnFoot", "Inner")})),
              std::vector<std::string>{
                  "problem: 'Inner' is inside 'OnFoot', so it shows whenever that panel does"});
}

// A canvas's scaler settings that cannot lay anything out are refused, naming the field.
TEST_F(ControlOverlapRule, ACanvasScalerThatCannotLayOutIsRefused) {
    // The fields are pasted into the Canvas component itself, and the canvas has no children, so
    // the lines returned are about its settings alone.
    const auto withScaler = [](const std::string& fields) {
        return scene({R"({"id": "hud", "name": "HUD", "components": [{"type": "Canvas", )" +
                      fields + "}]}"});
    };
    // A valid width does not make up for a height of 0; the two are judged together and both are
    // printed.
    EXPECT_EQ(check(withScaler(R"("referenceResolution": [1920, 0])")),
              std::vector<std::string>{"problem: the canvas's reference resolution must be wider "
                                       "and higher than 0, is 1920 x 0"});
    EXPECT_EQ(
        check(withScaler(R"("screenMatchMode": "MatchWidthOrHeight", "matchWidthOrHeight": 1.5)")),
        std::vector<std::string>{
            "problem: the canvas's matchWidthOrHeight must be within 0 to 1, is 1.5"});
    // The counterpart to the refusals: acceptable settings must give no line, not even a warning.
    EXPECT_TRUE(check(withScaler(R"("screenMatchMode": "Shrink", "fitSafeArea": true)")).empty());
}

}  // namespace
