/*
 * Gives scene objects simple one-purpose behaviour, with no state shared between the components.
 * One-time acts run in start(), or in awake() for the object kept across scene loads; continuous
 * motion runs in update(), scaled by frame time so its speed does not depend on the frame rate.
 * The describe() functions bind the tunable fields to string names.
 */
#include "combat/props.h"

#include "platform/core/engine.h"
#include "platform/packages/rpg/follow_camera.h"
#include "platform/physics/rigidbody.h"

namespace outrider {

// ---- AutoAddForce ----

void AutoAddForce::describe(engine::TypeInfo<AutoAddForce>& t) {
    t.name("AutoAddForce")
        .field("force", &AutoAddForce::force)
        .field("target", &AutoAddForce::target)
        .field("direction", &AutoAddForce::direction);
}

// Runs once, so the force lasts a single physics step: 3500 N over a step of 0.02 s changes the
// speed of a 10 kg body by 3500 * 0.02 / 10 = 7 m/s.
void AutoAddForce::start() {
    // A target set beforehand wins over the object's own body.
    if (!target) target = getComponent<engine::Rigidbody>();
    engine::Rigidbody* body = target.get();
    if (!body) return;
    // Turned by this object, not the target's, and scale left out.
    body->addForce(transform().rotation() * direction * force, engine::ForceMode::Force);
}

// ---- AutoSetRotation ----

void AutoSetRotation::describe(engine::TypeInfo<AutoSetRotation>& t) {
    t.name("AutoSetRotation").field("rotationSet", &AutoSetRotation::rotationSet);
}

void AutoSetRotation::start() {
    transform().setEulerAngles(rotationSet);
}

// ---- RotateObjectC ----

void RotateObjectC::describe(engine::TypeInfo<RotateObjectC>& t) {
    t.name("RotateObjectC")
        .field("rotateX", &RotateObjectC::rotateX)
        .field("rotateY", &RotateObjectC::rotateY)
        .field("rotateZ", &RotateObjectC::rotateZ);
}

void RotateObjectC::update() {
    const float dt = engine().time().deltaTime();
    // One Euler rotation about the own axes (z, then x, then y).
    transform().rotate(glm::vec3(rotateX, rotateY, rotateZ) * dt);
}

// ---- UpDownObjectC ----

void UpDownObjectC::describe(engine::TypeInfo<UpDownObjectC>& t) {
    t.name("UpDownObjectC")
        .field("moveX", &UpDownObjectC::moveX)
        .field("moveY", &UpDownObjectC::moveY)
        .field("moveZ", &UpDownObjectC::moveZ)
        .field("wait", &UpDownObjectC::wait)
        .field("duration", &UpDownObjectC::duration);
}

// With `duration` 1 and frames of 0.25 s, four frames bring `wait` to 1 and the fifth moves, then
// flips: at speed 5 that leg covers 5 * 0.25 * 5 = 6.25 m.
void UpDownObjectC::update() {
    const float dt = engine().time().deltaTime();
    transform().translate(glm::vec3(moveX, moveY, moveZ) * dt);
    // Decided after the move: the frame that reaches `duration` still goes the old way.
    if (wait >= duration) {
        // The current direction lives in the sign of these fields, so code that writes a speed
        // during a return leg also sets that leg's direction.
        moveX = -moveX;
        moveY = -moveY;
        moveZ = -moveZ;
        wait = 0;
    } else {
        wait += dt;
    }
}

// ---- DestroyObjectC ----

void DestroyObjectC::describe(engine::TypeInfo<DestroyObjectC>& t) {
    t.name("DestroyObjectC").field("duration", &DestroyObjectC::duration);
}

void DestroyObjectC::start() {
    engine().destroy(gameObject(), duration);
}

// ---- DontDestroyOnloadC ----

void DontDestroyOnloadC::describe(engine::TypeInfo<DontDestroyOnloadC>& t) {
    t.name("DontDestroyOnloadC");
}

void DontDestroyOnloadC::awake() {
    engine().keepAcrossLoads(gameObject());
}

// ---- ShakeCameraC ----

void ShakeCameraC::describe(engine::TypeInfo<ShakeCameraC>& t) {
    t.name("ShakeCameraC")
        .field("shakeValue", &ShakeCameraC::shakeValue)
        .field("shakeDuration", &ShakeCameraC::shakeDuration);
}

void ShakeCameraC::start() {
    // Looked up once, so a camera tagged later is not shaken.
    engine::GameObject* camera = engine().findWithTag("MainCamera");
    if (!camera) return;
    // The follow camera ignores the request itself while it is shaking.
    if (auto* follow = camera->getComponent<engine::FollowCamera>())
        follow->shake(shakeValue, shakeDuration);
}

}  // namespace outrider
