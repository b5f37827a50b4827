#pragma once
// Screen items of the scripted events: a help picture drawn in a corner of the screen, and a
// user-interface element that slides and resizes toward set values.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>

#include "platform/core/behaviour.h"
#include "platform/ui/gui.h"

namespace engine {
class RectTransform;
}  // namespace engine

namespace outrider {

// MoveImage: slides and resizes the user-interface element on its object (its RectTransform)
// toward set values at a steady speed in scaled time, while its switches are on. Arriving
// clears neither switch: the element stays on its target. The size is the rectangle's real
// size (RectTransform::size), which is `sizeDelta` when both anchors sit at one point.
//
// Without a RectTransform on its object it does nothing, after one line at start ("MoveImage
// on '<object>' has no RectTransform"); the content checker reports it as a problem.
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

// ShowTip: a help picture in the lower right corner of the screen, shown from the start and
// switched off and on with the "h" key.
class ShowTip : public engine::Behaviour {
public:
    // The picture: a texture's name. Empty draws nothing.
    std::string tip;
    // Runtime state: whether the picture is drawn.
    bool show = true;

    void update() override;
    void onGUI(engine::Gui& gui) override;

    // Where the picture is drawn on a screen of the given size.
    static engine::Rect tipRect(int screenWidth, int screenHeight);

    static void describe(engine::TypeInfo<ShowTip>& t);
};

}  // namespace outrider
