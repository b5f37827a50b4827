#pragma once
// MoveImage: slides and resizes the user-interface element on its object (its RectTransform)
// toward set values at a steady speed in scaled time, while its switches are on. Arriving
// clears neither switch: the element stays on its target. The size is the rectangle's real
// size (RectTransform::size), which is `sizeDelta` when both anchors sit at one point.
//
// Without a RectTransform on its object it does nothing, after one line at start ("MoveImage
// on '<object>' has no RectTransform"); the content checker reports it as a problem.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/behaviour.h"

namespace engine {
class RectTransform;
}  // namespace engine

namespace outrider {

class MoveImage : public engine::Behaviour {
public:
    // Sliding is on.
    bool onMoving = false;
    // Resizing is on.
    bool onScaling = false;
    // Target anchored position; only x and y are used.
    glm::vec3 destinationPosition{0.f};
    // Target size.
    glm::vec2 size{100.f, 100.f};
    // Sliding speed, units per second.
    float speed = 5.f;
    // Resizing speed, units per second.
    float scalingSpeed = 5.f;

    void start() override;
    void update() override;

    static void describe(engine::TypeInfo<MoveImage>& t);

private:
    engine::Ref<engine::RectTransform> rect_;  // runtime state: the element moved
};

}  // namespace outrider
