#pragma once
// The third-person camera rig: an object with a Camera that follows `target` from behind, in
// the camera state its ThirdPersonInput chooses (distance, height, side offset and field of
// view per state).
//
// In lateUpdate (after the character has moved):
// - Yaw is the rig's own transform's yaw plus the horizontal look input times
//   `lookSensitivity`, so a script that turns the rig turns the view, and with it the
//   direction the controller walks. Pitch is kept here (taken from the rig's rotation when it
//   wakes), moved by the vertical look input (input up looks up) and clamped to
//   [minPitch, maxPitch] (degrees, positive looks down).
// - The pivot is the target's position plus the state's height. The rig sits `distance`
//   behind the pivot along its view and `sideOffset` to its right, looking along its yaw and
//   pitch (with no side offset, straight at the pivot; with one, over the shoulder).
// - When the chosen state changes, distance, height, side offset and field of view move from
//   where they are to the new state's values over `stateBlendSeconds`, eased at both ends.
// - A sphere of `collisionRadius` cast from the pivot toward the rig (triggers and the target's
//   own hierarchy left out) that meets something pulls the rig to where the sphere stopped,
//   less `wallMargin`: the camera, and the near plane around it, stay out of walls, the horse
//   and the car.
// - While a focus is set (`focusOn`, for the speaker of a quest panel or a dialogue), look input
//   is ignored: the yaw turns at `focusTurnSpeed` until the line from the target to the speaker
//   runs `focusAngle` to the right of the view, so that over the shoulder both are in sight
//   and the speaker is not behind the target; the pitch eases to `focusPitch`. `clearFocus`
//   gives the view back where it is. A removed speaker ends the focus.
// - With `recenterSpeed` above 0, while the target moves the yaw turns toward the target's
//   facing at that many degrees a second.
// - It sets the field of view of the Camera on its own object, when there is one.
// A chosen state missing from `states` uses "Default" (or the first entry); the states
// default to the five the game uses. Without a target it does nothing.
#include <glm/vec3.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/type_info.h"

namespace engine {

class Camera;
class ThirdPersonInput;

struct CameraStateSettings {
    std::string name;
    float distance = 4.f;      // m behind the pivot
    float height = 1.6f;       // m of the pivot above the target's position
    float sideOffset = 0.f;    // m to the right
    float fieldOfView = 60.f;  // vertical, degrees

    static void describe(TypeInfo<CameraStateSettings>& t);
};

// "Default", "Crouch", "Riding", "Strafing", "Aiming".
std::vector<CameraStateSettings> defaultCameraStates();

class ThirdPersonCamera : public Behaviour {
public:
    Ref<Transform> target;
    Ref<ThirdPersonInput> input;  // empty: the one on the target's object (or a parent)
    std::vector<CameraStateSettings> states = defaultCameraStates();
    float lookSensitivity = 2.f;  // degrees per unit of look input
    float minPitch = -30.f;
    float maxPitch = 70.f;
    float recenterSpeed = 0.f;  // deg/s toward the target's facing while it moves; 0 never
    float stateBlendSeconds = 0.3f;
    float wallMargin = 0.1f;       // m kept in front of where the pull-in sphere stopped
    float collisionRadius = 0.3f;  // m: the pull-in sphere, a little more than the near plane
    float focusAngle = 60.f;       // degrees the speaker's line runs right of the view
    float focusPitch = 8.f;        // degrees down while focused
    float focusTurnSpeed = 240.f;  // deg/s toward the focused view

    // The state whose values the rig uses or is moving to ("" before its first lateUpdate).
    std::string_view currentState() const { return current_; }
    float pitch() const { return pitch_; }
    void setPitch(float degrees);
    // The values in use this frame (between two states' while blending).
    const CameraStateSettings& applied() const { return applied_; }

    // Turns the view toward `speaker` until `clearFocus` (see above).
    void focusOn(Transform& speaker) { focus_ = speaker; }
    void clearFocus() { focus_ = Ref<Transform>(); }
    bool focused() const { return static_cast<bool>(focus_); }
    const Transform* focus() const { return focus_.get(); }

    void awake() override;
    void lateUpdate() override;

    // The rig on the active object tagged "MainCamera", or null: the view that speakers turn.
    static ThirdPersonCamera* main(Engine& engine);

    static void describe(TypeInfo<ThirdPersonCamera>& t);

private:
    const CameraStateSettings& settingsFor(std::string_view name) const;
    ThirdPersonInput* resolveInput();
    // How far from the pivot along `dir` the rig may sit, up to `reach`.
    float pulledIn(Transform& followed, glm::vec3 pivot, glm::vec3 dir, float reach) const;

    std::string current_;
    CameraStateSettings from_, to_, applied_;
    float blend_ = 1.f;  // 0..1 along from_ -> to_
    float pitch_ = 10.f;
    glm::vec3 lastTargetPosition_{0.f};
    bool placed_ = false;
    Ref<Transform> focus_;
};

}  // namespace engine
