#pragma once
// EventCamera: a simple orbit camera. It circles the point `Offset` away from its Target about
// the vertical axis through that point, `RotateSpeed` degrees per frame at time scale 1 (an
// amount per frame, scaled by the time scale and not by the frame time, so a paused game at
// scale 0.001 leaves it nearly still), and keeps looking at that point.
//
// At start it takes StartPoint's position and rotation when StartPoint is set. Without a
// Target it stays where it is.
#include <glm/vec3.hpp>

#include "platform/core/behaviour.h"

namespace outrider {

class EventCamera : public engine::Behaviour {
public:
    // Optional starting pose.
    engine::Ref<engine::Transform> StartPoint;
    engine::Ref<engine::Transform> Target;
    // Added to Target's position to give the orbit centre.
    glm::vec3 Offset{0.f};
    // Degrees per frame at time scale 1.
    float RotateSpeed = 0.f;

    void start() override;
    void update() override;

    static void describe(engine::TypeInfo<EventCamera>& t);
};

}  // namespace outrider
