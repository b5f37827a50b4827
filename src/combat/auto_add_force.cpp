#include "combat/auto_add_force.h"

#include "platform/core/engine.h"
#include "platform/physics/rigidbody.h"

namespace outrider {

void AutoAddForce::describe(engine::TypeInfo<AutoAddForce>& t) {
    t.name("AutoAddForce")
        .field("force", &AutoAddForce::force)
        .field("target", &AutoAddForce::target)
        .field("direction", &AutoAddForce::direction);
}

void AutoAddForce::start() {
    if (!target) target = getComponent<engine::Rigidbody>();
    engine::Rigidbody* body = target.get();
    if (!body) return;
    // Turned by this object, not the target's, and scale left out.
    body->addForce(transform().rotation() * direction * force, engine::ForceMode::Force);
}

}  // namespace outrider
