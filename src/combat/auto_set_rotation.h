#pragma once
// AutoSetRotation: gives its object a fixed world orientation when it starts (an effect that
// must stand upright whatever spawned it).
#include <glm/vec3.hpp>

#include "platform/core/behaviour.h"

namespace outrider {

class AutoSetRotation : public engine::Behaviour {
public:
    glm::vec3 rotationSet{0.f};  // world Euler angles, degrees

    void start() override;

    static void describe(engine::TypeInfo<AutoSetRotation>& t);
};

}  // namespace outrider
