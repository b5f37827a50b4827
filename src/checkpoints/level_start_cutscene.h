#pragma once
// LevelStartCutscene: a cutscene camera rig placed in a level. It aims at `Target` every frame
// and moves toward it, away from it or around it in one of six styles (CutSceneType). The rig
// carries a Camera on the same object and, for `Animated`, an Animator that drives it. Nothing
// in it ends the cutscene: switching it off or removing its object does. How a Cutscene
// checkpoint wakes it, its start-up and the moves are in the folder's README ("Cutscenes and
// event cameras").
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/field_codec.h"

namespace outrider {

// The movement style of a LevelStartCutscene (numbers as stored in scene files).
enum class CutSceneType : std::int32_t {
    none = 0,
    lerpFwd = 1,
    lerpBwd = 2,
    slerp = 3,
    rotateAround = 4,
    Animated = 5
};

}  // namespace outrider

namespace engine {
template <>
struct EnumNames<outrider::CutSceneType> {
    static constexpr std::string_view names[] = {"none",  "lerpFwd",      "lerpBwd",
                                                 "slerp", "rotateAround", "Animated"};
};
}  // namespace engine

namespace outrider {

class LevelStartCutscene : public engine::Behaviour {
public:
    CutSceneType cutSceneType = CutSceneType::none;
    // What the camera looks at and moves relative to.
    engine::Ref<engine::Transform> Target;
    // Speed factor of the movement.
    float Speed = 1.f;
    // lerpFwd and slerp stop once the camera is this close to Target.
    float StopDistance = 0.f;
    // Use the object tagged "Player" as Target (taken at start-up).
    bool UsePlayerTarget = false;
    // With UsePlayerTarget: shift the player by `offset` at start-up (the camera stays).
    bool UseLookAt = false;
    // Level content; nothing reads it.
    bool IsSkipAble = false;
    glm::vec3 offset{0.f};

    // Start-up: the player target and its shift, and the animator for Animated.
    void start() override;
    // Every frame: look at Target, then move by cutSceneType.
    void update() override;

    static void describe(engine::TypeInfo<LevelStartCutscene>& t);
};

// The fraction of the remaining way the lerp styles cover in one frame of `dt` seconds.
inline float cutsceneLerpFactor(float speed, float dt) {
    return speed * 0.1f * dt;
}

}  // namespace outrider
