#pragma once
// The scene props: small components that move, turn, push, remove or keep their own object,
// or shake the main camera, on their own timer. Each acts on its own object only (ShakeCameraC
// on the main camera), so levels drop them onto effects, debris and decoration freely. The
// moving ones run on scaled time, so a paused game stops them.
#include <glm/vec3.hpp>

#include "platform/core/behaviour.h"

namespace engine {
class Rigidbody;
}

namespace outrider {

// AutoAddForce: pushes a rigid body once when it starts (debris thrown off an explosion, a
// crate kicked away). The push is `direction` turned by this component's own object (rotation
// only), times `force`, given as a continuous force over one physics step (ForceMode::Force),
// so its effect depends on the body's mass. Without a target and without a Rigidbody on its own
// object it does nothing.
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

// AutoSetRotation: gives its object a fixed world orientation when it starts (an effect that
// must stand upright whatever spawned it).
class AutoSetRotation : public engine::Behaviour {
public:
    glm::vec3 rotationSet{0.f};  // world Euler angles, degrees

    void start() override;

    static void describe(engine::TypeInfo<AutoSetRotation>& t);
};

// RotateObjectC: spins its object at constant angular speeds about its own axes, every frame,
// as one Euler rotation (z, then x, then y) of speed x frame time.
class RotateObjectC : public engine::Behaviour {
public:
    float rotateX = 0;  // degrees per second about the own x axis
    float rotateY = 5;  // about the own y axis
    float rotateZ = 0;  // about the own z axis

    void update() override;

    static void describe(engine::TypeInfo<RotateObjectC>& t);
};

// UpDownObjectC: moves its object back and forth along its own axes (a floating platform, a
// bobbing pickup). Every frame it moves by the speeds x frame time, and then, once `wait` has
// reached `duration`, flips the three speeds and starts counting again; the reversal comes
// after that frame's move, so each leg lasts `duration` plus one frame.
class UpDownObjectC : public engine::Behaviour {
public:
    float moveX = 0;     // metres per second along the own x axis (sign flips at each reversal)
    float moveY = 5;     // along the own y axis
    float moveZ = 0;     // along the own z axis
    float wait = 0;      // runtime state: seconds since the last reversal
    float duration = 1;  // seconds between reversals

    void update() override;

    static void describe(engine::TypeInfo<UpDownObjectC>& t);
};

// DestroyObjectC: removes its object `duration` seconds after it starts (effects, debris).
class DestroyObjectC : public engine::Behaviour {
public:
    float duration = 1.5f;  // life time, seconds from start

    void start() override;

    static void describe(engine::TypeInfo<DestroyObjectC>& t);
};

// DontDestroyOnloadC: when created, marks its object (its root, for an object below another)
// to be kept when another scene is loaded (music players, managers that span scenes).
class DontDestroyOnloadC : public engine::Behaviour {
public:
    void awake() override;

    static void describe(engine::TypeInfo<DontDestroyOnloadC>& t);
};

// ShakeCameraC: shakes the main camera once when it starts (on explosion effects, heavy
// landings). It asks the FollowCamera on the object tagged "MainCamera"; with no such camera,
// or one without a FollowCamera, it does nothing. A camera already shaking ignores the request.
class ShakeCameraC : public engine::Behaviour {
public:
    float shakeValue = 0.3f;     // strength, in the follow camera's units
    float shakeDuration = 0.3f;  // seconds

    void start() override;

    static void describe(engine::TypeInfo<ShakeCameraC>& t);
};

}  // namespace outrider
