/*
 * Moves and resizes a user-interface element in straight lines at constant speed, one step per
 * frame. The element is looked up once at start, and update does nothing without it. Position and
 * size share one clamped step function but have separate switches and speeds, so either can run or
 * finish without the other.
 */
#include "checkpoints/move_image.h"

#include <glm/geometric.hpp>

#include "platform/core/engine.h"
#include "platform/ui/canvas.h"

namespace outrider {

namespace {

// `from` moved straight toward `to` by at most `maxStep`; a step that is not above 0 moves
// nothing.
glm::vec2 moveTowards(glm::vec2 from, glm::vec2 to, float maxStep) {
    // For example, from (0, 0) to (30, 40) with maxStep 5 the distance is 50, so a tenth of d is
    // added, giving (3, 4).
    const glm::vec2 d = to - from;
    const float distance = glm::length(d);
    if (!(maxStep > 0) || distance == 0.f) return from;
    // Returning the target itself prevents overshoot and jitter around it.
    if (distance <= maxStep) return to;
    return from + d * (maxStep / distance);
}

void checkMoveImage(const MoveImage& self, engine::RuleReport& report) {
    if (!self.gameObject().getComponent<engine::RectTransform>())
        report.problem("", "'" + self.gameObject().name() +
                               "' has no RectTransform: there is no element to move");
}

}  // namespace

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
    if (engine::RectTransform* rect = getComponent<engine::RectTransform>())
        rect_ = *rect;
    else
        engine().log().warning("MoveImage on '" + name() + "' has no RectTransform");
}

void MoveImage::update() {
    if (!rect_) return;
    const float dt = engine().time().deltaTime();
    if (onMoving)
        rect_->anchoredPosition =
            moveTowards(rect_->anchoredPosition,
                        glm::vec2(destinationPosition.x, destinationPosition.y), speed * dt);
    // The speed applies to the length of the (width, height) difference, so both sides reach their
    // targets together.
    if (onScaling) rect_->setSize(moveTowards(rect_->size(), size, scalingSpeed * dt));
}

}  // namespace outrider
