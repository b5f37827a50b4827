// The UI's drawing geometry: where laid-out rectangles land on the drawable, where text sits
// in its box, and the outline of a radial fill.
#include <gtest/gtest.h>

#include <vector>

#include "client/ui/ui_layout.h"

namespace {

using client::ui::anchorBlock;
using client::ui::anchorLine;
using client::ui::radialFillFan;
using client::ui::screenToDrawable;
using client::ui::textPixels;
using engine::Rect;
using engine::TextAnchor;

void expectNear(glm::vec2 actual, glm::vec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}
void expectNear(const Rect& actual, const Rect& expected) {
    expectNear(actual.min(), expected.min(), "corner");
    expectNear(actual.size(), expected.size(), "size");
}

TEST(UiLayout, TextAnchorsPlaceTheBlockAndEachLine) {
    const Rect box{100, 50, 200, 100};
    const glm::vec2 block{40, 20};
    struct Case {
        TextAnchor anchor;
        glm::vec2 origin;  // of the block
        float lineX;       // of a line 10 wide
    };
    const Case cases[] = {
        {TextAnchor::UpperLeft, {100, 50}, 100},    {TextAnchor::UpperCenter, {180, 50}, 195},
        {TextAnchor::UpperRight, {260, 50}, 290},   {TextAnchor::MiddleLeft, {100, 90}, 100},
        {TextAnchor::MiddleCenter, {180, 90}, 195}, {TextAnchor::MiddleRight, {260, 90}, 290},
        {TextAnchor::LowerLeft, {100, 130}, 100},   {TextAnchor::LowerCenter, {180, 130}, 195},
        {TextAnchor::LowerRight, {260, 130}, 290},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.anchor));
        expectNear(anchorBlock(box, block, c.anchor), c.origin, "block");
        EXPECT_FLOAT_EQ(anchorLine(box, 10, c.anchor), c.lineX);
    }
    // Text bigger than its box overflows evenly around a centre, and from the anchored edge.
    expectNear(anchorBlock(box, {300, 120}, TextAnchor::MiddleCenter), {50, 40}, "overflow");
    expectNear(anchorBlock(box, {300, 120}, TextAnchor::LowerRight), {0, 30}, "overflow");
}

TEST(UiLayout, TheUiScreenMapsOntoTheDrawableAsThePointerPassHitsIt) {
    // The usual case: the UI screen is the drawable, one to one.
    expectNear(screenToDrawable({300, 200, 400, 150}, {800, 600}, {800, 600}),
               {300, 200, 400, 150});
    // A drawable twice the UI screen (a dense display) doubles everything, text included.
    expectNear(screenToDrawable({300, 200, 400, 150}, {800, 600}, {1600, 1200}),
               {600, 400, 800, 300});
    EXPECT_FLOAT_EQ(textPixels(40, 0.5f, {800, 600}, {1600, 1200}), 40);
    // Text follows its canvas's factor, like the canvas's rectangles.
    EXPECT_FLOAT_EQ(textPixels(54, 2.f / 3.f, {1280, 720}, {1280, 720}), 36);

    // A window pixel is inside a widget's drawn rectangle exactly when it is inside the
    // widget's laid-out rectangle, which the pointer pass hits with window pixels as they come.
    const Rect widget{300, 200, 400, 150};
    const Rect drawn = screenToDrawable(widget, {800, 600}, {800, 600});
    for (const glm::vec2 pixel : std::vector<glm::vec2>{
             {300, 200}, {299.9f, 250}, {699.9f, 250}, {700, 250}, {400, 349.9f}, {400, 350}}) {
        SCOPED_TRACE(testing::Message() << pixel.x << ", " << pixel.y);
        EXPECT_EQ(drawn.contains(pixel), widget.contains(pixel));
    }
}

TEST(UiLayout, RadialFillSweepsClockwiseFromTheTop) {
    const Rect r{0, 0, 200, 100};  // centre (100, 50); the sweep is measured as on a square
    struct Case {
        float amount;
        std::vector<glm::vec2> fan;  // centre, then the rim in sweep order
    };
    const std::vector<Case> cases = {
        {0.f, {}},
        {-1.f, {}},
        {0.125f, {{100, 50}, {100, 0}, {200, 0}}},
        {0.25f, {{100, 50}, {100, 0}, {200, 0}, {200, 50}}},
        {0.5f, {{100, 50}, {100, 0}, {200, 0}, {200, 100}, {100, 100}}},
        {0.75f, {{100, 50}, {100, 0}, {200, 0}, {200, 100}, {0, 100}, {0, 50}}},
        {1.f, {{100, 50}, {100, 0}, {200, 0}, {200, 100}, {0, 100}, {0, 0}, {100, 0}}},
        {7.f, {{100, 50}, {100, 0}, {200, 0}, {200, 100}, {0, 100}, {0, 0}, {100, 0}}},
    };
    std::vector<glm::vec2> fan;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        radialFillFan(r, c.amount, fan);
        ASSERT_EQ(fan.size(), c.fan.size());
        for (std::size_t i = 0; i < fan.size(); ++i) expectNear(fan[i], c.fan[i], "point");
    }
    // Between corners the rim point lies on the edge: a sixteenth is halfway to the corner.
    radialFillFan(r, 0.0625f, fan);
    ASSERT_EQ(fan.size(), 3u);
    EXPECT_NEAR(fan[2].y, 0.f, 1e-3f);
    EXPECT_NEAR(fan[2].x, 100.f + 100.f * 0.41421f, 0.01f);  // tan(22.5 degrees) of the half
}

}  // namespace
