#pragma once
// AutoAddForce: pushes a rigid body once when it starts (debris thrown off an explosion, a
// crate kicked away). The push is `direction` turned by this component's own object (rotation
// only), times `force`, given as a continuous force over one physics step (ForceMode::Force),
// so its effect depends on the body's mass. Without a target and without a Rigidbody on its own
// object it does nothing.
#include <glm/vec3.hpp>

#include "platform/core/behaviour.h"

namespace engine {
class Rigidbody;
}

namespace outrider {

class AutoAddForce : public engine::Behaviour {
public:
    float force = 3500;  // size of the push, newtons
    // The body pushed; when unset, the Rigidbody on this object (filled in at start).
    engine::Ref<engine::Rigidbody> target;
    // Direction in this object's own axes; its length scales the push.
    glm::vec3 direction{0.f, 0.f, -1.f};

    void start() override;

    static void describe(engine::TypeInfo<AutoAddForce>& t);
};

}  // namespace outrider
