#pragma once
// The toolkit's follow camera, with its shake, and the registration of the player's main
// camera.
//
// With a target, in lateUpdate (after everything has moved), the camera sits `distance`
// behind the target along the target's heading (its facing on the ground plane) and `height`
// above it, looking at the target's position.
//
// Shake: `shake(strength, duration)` moves the camera by a fresh random offset every frame
// (up to `strength` metres along the camera's right and up axes, from the engine's seeded
// random source) for `duration` seconds of game time, and then leaves it at rest. A request
// while a shake runs is ignored.
//
// Without a target the camera is not placed, only shaken: each frame the last frame's offset
// is taken back before the new one is added, so the camera keeps the pose another rig gives
// it. When that rig has written the pose since (it placed the camera again), there is nothing
// to take back. A rig that moves the camera by steps from where it stands should run before
// this component (update, fixed update, or an earlier lateUpdate).
//
// The registered main camera: the camera object the toolkit made for the current player. It
// is one per engine, for its whole run (it travels with the player across scene loads); a
// removed camera reads as none.
#include <glm/vec3.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/type_info.h"

namespace engine {

class FollowCamera : public Behaviour {
public:
    Ref<Transform> target;
    float distance = 6;  // metres behind the target
    float height = 3;    // metres above it

    void setTarget(Transform& newTarget) { target = newTarget; }
    // Starts a shake unless one runs; a duration of 0 or less does nothing.
    void shake(float strength, float duration);
    bool isShaking() const { return shakeLeft_ > 0; }
    // The offset added this frame (zero at rest).
    glm::vec3 shakeOffset() const { return offset_; }

    // The camera made for the current player, one per engine; null when none was registered
    // or it has been removed.
    static GameObject* registeredMainCamera(const Engine& engine);
    static void registerMainCamera(Engine& engine, GameObject* camera);

    void lateUpdate() override;
    void onDisable() override;

    static void describe(TypeInfo<FollowCamera>& t);

private:
    // Takes this component's offset back off the camera if nothing moved it since.
    void takeBackOffset();

    float shakeStrength_ = 0;
    float shakeLeft_ = 0;    // seconds of shaking still to come
    glm::vec3 offset_{0.f};  // world offset added last
    glm::vec3 restAt_{0.f};  // local position before it was added
    glm::vec3 leftAt_{0.f};  // local position the camera was left at with it
};

}  // namespace engine
