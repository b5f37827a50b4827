#pragma once
// The player's own controller components, beside the third-person controller that does the
// walking: the start point, the joystick movement settings, and the aim toggle of the touch
// controls. Most of their settings are scene content that nothing reads; they exist so the
// scenes that carry them load and keep their values.
#include <glm/vec3.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/type_info.h"

namespace engine {
class Animator;
class Joystick;
}  // namespace engine

namespace outrider {

// PlayerController: records the player's start point (its position plus `offset`, in world
// space) when it starts. It has no other effect on play; `MaxRay` and `animator` are settings
// nothing reads.
class PlayerController : public engine::Behaviour {
public:
    float MaxRay = 0;
    glm::vec3 offset{0.f};

    // Runtime state.
    engine::Ref<engine::Animator> animator;  // not used
    glm::vec3 startP{0.f};                   // the start point, set when it starts

    void start() override;

    static void describe(engine::TypeInfo<PlayerController>& t);
};

// Movement: joystick movement settings that nothing reads; the walking itself is the
// third-person controller's. It has no hooks (its physics step did nothing), so it costs
// nothing per frame.
class Movement : public engine::Behaviour {
public:
    float speed = 5;
    engine::Ref<engine::Joystick> moveJoy;

    static void describe(engine::TypeInfo<Movement>& t);
};

// AimController: the aim button of the touch controls. Each press (`Aim`) flips `Aimed` and
// puts the VirtualButton on the same object into the state the old value says: pressed when
// it was true, released when it was false. So with `Aimed` false at first, the first press
// releases the virtual button, the second presses it and holds it, and so on. The virtual
// button's name is its own setting. Without a VirtualButton beside it the press still flips
// `Aimed` and writes a warning.
class AimController : public engine::Behaviour {
public:
    bool Aimed = false;  // the toggle state; may be set in the scene

    void Aim();

    static void describe(engine::TypeInfo<AimController>& t);
};

// SwitchAimModeC: a component without settings or behaviour, kept for the scenes that carry it.
class SwitchAimModeC : public engine::Behaviour {
public:
    static void describe(engine::TypeInfo<SwitchAimModeC>& t);
};

}  // namespace outrider
