/*
 * Decides whether a control may react to the screen, and turns Input's touches and pointer into
 * began, held and ended steps for one control. Each poll either follows the current hold or looks
 * for a new one, never both, so a poll that ends a hold cannot begin another. The ids still down
 * are then remembered for the next poll to compare against.
 */
#include "platform/packages/virtualinput/screen_touch.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"

namespace engine {

bool takesScreenInput(const Behaviour& control) {
    if (!control.isActiveAndEnabled()) return false;
    const GameObject& object = control.gameObject();
    if (!object.getComponent<RectTransform>()) return false;
    return underEnabledCanvas(object);
}

Rect screenRectOfControl(const Behaviour& control) {
    return screenRectOf(control.gameObject());
}

namespace {
bool over(TouchPhase phase) {
    return phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
}
}  // namespace

TouchStep ScreenTouch::poll(Engine& engine, const Rect& rect, bool canBegin) {
    TouchStep step;
    const Input* input = engine.findService<Input>();
    if (!input) {
        source_ = Source::None;
        return step;
    }
    const std::span<const Touch> touches = input->touches();
    const std::uint64_t frame = engine.time().frameCount();
    // Without a poll in the frame just before, `seen_` is too old to prove that an Ended touch is
    // new: last polled at 41, frame 42 passes, frame 43 does not.
    const bool polledLastFrame = seenFrame_ + 1 == frame;

    if (source_ == Source::Touch) {
        const auto it = std::find_if(touches.begin(), touches.end(),
                                     [&](const Touch& t) { return t.id == touchId_; });
        if (it != touches.end()) step.point = it->position;
        if (it == touches.end() || over(it->phase)) {
            source_ = Source::None;
            step.ended = true;
        }
    } else if (source_ == Source::Mouse) {
        step.point = input->pointerPosition();
        if (!input->getMouseButton(0)) {
            source_ = Source::None;
            step.ended = true;
        }
    } else if (canBegin) {
        // A touch that began this frame, or began and ended within it (it reads Ended and was
        // not there at the last poll): the first one inside the rectangle is taken.
        for (const Touch& t : touches) {
            const bool fresh = t.phase == TouchPhase::Began ||
                               (t.phase == TouchPhase::Ended && polledLastFrame &&
                                std::find(seen_.begin(), seen_.end(), t.id) == seen_.end());
            if (!fresh) continue;
            const glm::vec2 p = t.position;
            if (!rect.contains(p)) continue;
            step.began = true;
            step.point = p;
            // A tap leaves `source_` at None, since there is nothing left to follow; the caller
            // gets began and ended together, with holding false.
            if (t.phase == TouchPhase::Ended) {
                step.ended = true;
            } else {
                source_ = Source::Touch;
                touchId_ = t.id;
            }
            break;
        }
        if (!step.began && touches.empty() && input->getMouseButtonDown(0)) {
            const glm::vec2 p = input->pointerPosition();
            if (rect.contains(p)) {
                step.began = true;
                step.point = p;
                if (input->getMouseButton(0))
                    source_ = Source::Mouse;
                else
                    step.ended = true;  // pressed and released within the frame
            }
        }
    }

    // Finished touches are left out, so an id that Input uses again later counts as new. Swapping
    // the two vectors keeps their storage for the next poll.
    scratch_.clear();
    for (const Touch& t : touches)
        if (!over(t.phase)) scratch_.push_back(t.id);
    seen_.swap(scratch_);
    seenFrame_ = frame;
    step.holding = source_ != Source::None;
    return step;
}

// `seen_` is kept, so when the finger lifts at the next poll its Ended phase is not mistaken for a
// tap.
void ScreenTouch::cancel() {
    source_ = Source::None;
}

}  // namespace engine
