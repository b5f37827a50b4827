// The help picture toggled with "h" (in the GUI draw list) and the user-interface element that
// slides and grows toward its targets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "checkpoints/screen_items.h"
#include "platform/core/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/gui.h"
#include "platform/ui/ui_types.h"
#include "test_world.h"

namespace {

using engine::GameObject;
using outrider::MoveImage;
using outrider::ShowTip;
using testworld::TestWorld;

std::vector<engine::GuiCommand> textures(const TestWorld& w) {
    std::vector<engine::GuiCommand> out;
    for (const engine::GuiCommand& c : w.gui().commands())
        if (c.kind == engine::GuiCommandKind::Texture) out.push_back(c);
    return out;
}

TEST(ShowTip, ShownFromTheStartAndToggledByH) {
    struct Case {
        int width, height;
        engine::Rect rect;
    };
    for (const Case& c : {Case{1920, 1080, {1605.f, 645.f, 320.f, 282.f}},
                          Case{1280, 720, {965.f, 285.f, 320.f, 282.f}}}) {
        SCOPED_TRACE(c.width);
        TestWorld w;
        engine::setUiScreenSize(w.engine(), c.width, c.height);
        w.make("Help").addComponent<ShowTip>().tip = "ui/controls_tip";
        w.step();
        auto shown = textures(w);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].rect, c.rect);
        EXPECT_EQ(shown[0].text, "ui/controls_tip");

        w.tapKey("h");
        w.step();
        EXPECT_TRUE(textures(w).empty());
        w.step(5);
        EXPECT_TRUE(textures(w).empty());
        w.tapKey("h");
        w.step();
        EXPECT_EQ(textures(w).size(), 1u);
        w.tapKey("j");
        w.step();
        EXPECT_EQ(textures(w).size(), 1u);
    }
}

TEST(ShowTip, NoPictureDrawsNothing) {
    TestWorld w;
    w.make("Help").addComponent<ShowTip>();
    w.step();
    EXPECT_TRUE(w.gui().commands().empty());
    EXPECT_EQ(w.errorCount(), 0u);
}

// An element under a canvas: both anchors at the middle, so the size is its sizeDelta.
struct Panel {
    TestWorld w;
    engine::Ref<engine::RectTransform> rect;
    engine::Ref<MoveImage> move;

    explicit Panel(glm::vec2 position = {0.f, 0.f}, glm::vec2 size = {0.f, 0.f}) {
        GameObject& canvas = w.make("Canvas");
        canvas.addComponent<engine::Canvas>();
        GameObject& o = w.make("Banner", &canvas);
        rect = o.addComponent<engine::RectTransform>();
        rect->anchoredPosition = position;
        rect->sizeDelta = size;
        o.addComponent<engine::Image>();
        move = o.addComponent<MoveImage>();
    }
};

// Growing from nothing to 100 x 100 at 5 units a second along the diagonal: 141.4 units, so
// full size after 28.28 s (frame 1698 at 60 frames per second), and it stays there.
TEST(MoveImage, ReachesFullSizeAfterAbout28Seconds) {
    Panel p;
    p.move->onScaling = true;
    p.w.advance(14.0);
    EXPECT_NEAR(p.rect->size().x, 49.50f, 0.05f);
    EXPECT_NEAR(p.rect->size().y, 49.50f, 0.05f);
    p.w.advance(14.28);  // frame 1697
    EXPECT_LT(p.rect->size().x, 100.f);
    EXPECT_GT(p.rect->size().x, 99.9f);
    p.w.step();
    EXPECT_EQ(p.rect->size(), glm::vec2(100.f, 100.f));
    p.w.advance(2.0);
    EXPECT_EQ(p.rect->size(), glm::vec2(100.f, 100.f));
    EXPECT_TRUE(p.move->onScaling);
    EXPECT_EQ(p.rect->anchoredPosition, glm::vec2(0.f, 0.f));
}

// Sliding from (0, 0) toward (30, 40) at 5 units a second: 50 units in 10 s, straight, and
// the target's z plays no part.
TEST(MoveImage, SlidesStraightToTheTargetAndStays) {
    Panel p({0.f, 0.f}, {80.f, 20.f});
    p.move->onMoving = true;
    p.move->destinationPosition = {30.f, 40.f, 500.f};
    p.w.advance(5.0);
    EXPECT_NEAR(p.rect->anchoredPosition.x, 15.f, 0.01f);
    EXPECT_NEAR(p.rect->anchoredPosition.y, 20.f, 0.01f);
    p.w.advance(5.1);
    EXPECT_EQ(p.rect->anchoredPosition, glm::vec2(30.f, 40.f));
    EXPECT_TRUE(p.move->onMoving);
    EXPECT_EQ(p.rect->size(), glm::vec2(80.f, 20.f));  // resizing is off
}

// Scaled time: paused at 0.001, 10 s of play moves it 0.05 units.
TEST(MoveImage, MovesInScaledTime) {
    Panel p;
    p.move->onMoving = true;
    p.move->destinationPosition = {100.f, 0.f, 0.f};
    p.w.engine().time().setTimeScale(0.001);
    p.w.advance(10.0);
    EXPECT_NEAR(p.rect->anchoredPosition.x, 0.05f, 0.001f);
}

// The size is the rectangle's real size, also when its anchors stretch it with the canvas.
TEST(MoveImage, ResizesAStretchedElementToTheTargetSize) {
    Panel p;
    p.rect->anchorMin = {0.f, 0.f};
    p.rect->anchorMax = {0.1f, 0.1f};  // 192 x 108 of the reference screen, plus sizeDelta
    p.rect->sizeDelta = {0.f, 0.f};
    p.move->onScaling = true;
    p.move->size = {200.f, 100.f};
    p.move->scalingSpeed = 1000.f;
    p.w.advance(1.0);
    EXPECT_EQ(p.rect->size(), glm::vec2(200.f, 100.f));
    EXPECT_EQ(p.rect->screenRect().width, 200.f);
}

TEST(MoveImage, WithoutARectTransformItOnlyWritesALine) {
    TestWorld w;
    auto& move = w.make("Loose").addComponent<MoveImage>();
    move.onMoving = move.onScaling = true;
    w.step(3);
    EXPECT_TRUE(w.logged("MoveImage on 'Loose' has no RectTransform"));
    EXPECT_EQ(w.errorCount(), 0u);
}

}  // namespace
