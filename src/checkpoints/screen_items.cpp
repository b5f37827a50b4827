/*
 * Runs two unrelated screen behaviours. MoveImage takes its RectTransform in start(), and update()
 * then steps that element's position and size toward their targets. ShowTip flips a flag on a key
 * press in update(), and onGUI() reads the flag to decide whether to draw.
 */
#include "checkpoints/screen_items.h"

#include <glm/geometric.hpp>

#include "platform/core/engine.h"
#include "platform/core/motion.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"

namespace outrider {

namespace {

void checkMoveImage(const MoveImage& self, engine::RuleReport& report) {
    if (!self.gameObject().getComponent<engine::RectTransform>())
        report.problem("", "'" + self.gameObject().name() +
                               "' has no RectTransform: there is no element to move");
}

void checkShowTip(const ShowTip& self, engine::RuleReport& report) {
    if (self.tip.empty()) report.warning("tip", "no picture: nothing is shown");
}

}  // namespace

// ---- MoveImage ----

void MoveImage::describe(engine::TypeInfo<MoveImage>& t) {
    t.name("MoveImage");
    t.field("onMoving", &MoveImage::onMoving);
    t.field("onScaling", &MoveImage::onScaling);
    t.field("destinationPosition", &MoveImage::destinationPosition);
    t.field("size", &MoveImage::size);
    t.field("speed", &MoveImage::speed);
    t.field("scalingSpeed", &MoveImage::scalingSpeed);
    t.rule(checkMoveImage);
}

void MoveImage::start() {
    // The element is looked up only here, so a RectTransform added later is not picked up and
    // update() keeps returning early.
    if (engine::RectTransform* rect = getComponent<engine::RectTransform>())
        rect_ = *rect;
    else
        engine().log().warning("MoveImage on '" + name() + "' has no RectTransform");
}

void MoveImage::update() {
    if (!rect_) return;
    const float dt = engine().time().deltaTime();
    // Sliding and resizing can both act in one frame. Scaling by frame time keeps the pace
    // independent of frame rate: speed 5 over a 0.02 s frame is a step of 0.1 units.
    if (onMoving)
        rect_->anchoredPosition = engine::moveTowards(
            rect_->anchoredPosition, glm::vec2(destinationPosition.x, destinationPosition.y),
            speed * dt);
    if (onScaling) rect_->setSize(engine::moveTowards(rect_->size(), size, scalingSpeed * dt));
}

// ---- ShowTip ----

void ShowTip::describe(engine::TypeInfo<ShowTip>& t) {
    t.name("ShowTip");
    t.field("tip", &ShowTip::tip);
    t.rule(checkShowTip);
}

void ShowTip::update() {
    const engine::Input* in = engine().findService<engine::Input>();
    if (in && in->getKeyDown("h")) show = !show;
}

void ShowTip::onGUI(engine::Gui& gui) {
    if (!show || tip.empty()) return;
    gui.texture(tipRect(gui.screenWidth(), gui.screenHeight()), tip);
}

engine::Rect ShowTip::tipRect(int screenWidth, int screenHeight) {
    // The offsets are fixed pixels, so the picture does not scale with the screen: 1920 by 1080
    // gives the corner (1605, 645).
    return {static_cast<float>(screenWidth - 315), static_cast<float>(screenHeight - 435), 320.f,
            282.f};
}

}  // namespace outrider
