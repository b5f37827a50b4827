#pragma once
// The cameras of cutscenes and scripted events: the cutscene rig a Cutscene checkpoint wakes,
// and the orbiting event camera. How each moves is in the folder's README ("Cutscenes and
// event cameras").
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/field_codec.h"
#include "platform/render/camera.h"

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

// LevelStartCutscene: a cutscene camera rig placed in a level. It aims at `Target` every frame
// and moves toward it, away from it or around it in one of six styles (CutSceneType). The rig
// carries a Camera on the same object and, for `Animated`, an Animator that drives it. Nothing
// in it ends the cutscene: switching it off or removing its object does.
//
// While it runs it is the whole screen: the gameplay HUD canvas and the inset cameras (the
// minimap) are switched off when it is enabled and back on when it goes (only what it
// switched off itself), and with
// `IsSkipAble` the HUD's CutSceneSkip button shows; a press switches the rig and its camera
// off, which gives the view back. Except for `Animated` rigs, the camera is kept out of solid
// colliders (trees, walls) between it and its Target: the style moves a path point, and the
// camera is shown at the path point or, when something stands in between, just in front of
// it, so an orbit that sweeps behind a tree comes back out on its own round.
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
    void onEnable() override;
    void onDisable() override;
    // The skip button: ends this cutscene's camera work.
    void skip();

    static void describe(engine::TypeInfo<LevelStartCutscene>& t);

private:
    // Where the style puts the camera, when the camera is shown nearer (runtime state).
    glm::vec3 pathPosition_{0.f};
    bool pulledIn_ = false;
    bool hidHud_ = false;
    bool listening_ = false;
    std::vector<engine::Ref<engine::Camera>> hiddenInsets_;
};

// The fraction of the remaining way the lerp styles cover in one frame of `dt` seconds.
inline float cutsceneLerpFactor(float speed, float dt) {
    return speed * 0.1f * dt;
}

// EventCamera: a simple orbit camera. It circles the point `Offset` away from its Target about
// the vertical axis through that point, `RotateSpeed` degrees per frame at time scale 1 (an
// amount per frame, scaled by the time scale and not by the frame time, so a paused game at
// scale 0.001 leaves it nearly still), and keeps looking at that point.
//
// At start it takes StartPoint's position and rotation when StartPoint is set. Without a
// Target it stays where it is.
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
