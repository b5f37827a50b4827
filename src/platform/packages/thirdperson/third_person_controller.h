#pragma once
// The third-person character controller: walks, runs and turns the character from its
// ThirdPersonInput, on its CharacterController, relative to where the camera looks.
//
// Every update, by the frame's delta time:
// - The stick (moveInput, x right, y forward) is turned by the camera's yaw only, so a
//   camera pitched down walks as fast as a level one. The camera is `cameraTransform`, or
//   when that is empty the active object tagged "MainCamera"; with neither, the world axes
//   (forward +z).
// - Planar speed is the stick's length (at most 1) times `runSpeed`, `sprintSpeed` while
//   the sprint key is held, `walkSpeed` in walk mode, or `crouchSpeed` while crouching
//   (crouching wins, then sprinting: holding run overrides walk mode).
// - The character turns toward where it moves at `turnSpeed` degrees a second (the short
//   way round); while strafing or aiming it turns to face the camera's yaw instead.
// - Gravity adds up while the character is in the air and is reset once it stands on the
//   ground; the jump button on the ground sets the upward speed to `jumpSpeed`.
// - With an `animator` whose controller has a float parameter "Speed", that parameter is
//   set to the planar speed achieved.
//
// Nothing moves and nothing turns while the CharacterController is disabled or the object is
// inactive: a rider or a car takes the character over that way, and the fall speed is
// dropped so the character does not come back falling. Code may teleport the character by
// setting its position: the next move starts from there, and a fall in progress is dropped.
#include <glm/vec3.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/type_info.h"

namespace engine {

class Animator;
class CharacterController;
class ThirdPersonInput;

class ThirdPersonController : public Behaviour {
public:
    float runSpeed = 4.5f;           // m/s at full stick
    float sprintSpeed = 6.5f;        // m/s while the sprint key is held
    float crouchSpeed = 1.5f;        // m/s while crouching
    float walkSpeed = 2.f;           // m/s in walk mode (ThirdPersonInput::walking)
    float turnSpeed = 720.f;         // deg/s
    float jumpSpeed = 5.f;           // m/s upward
    float gravity = 20.f;            // m/s2
    Ref<Transform> cameraTransform;  // empty: the object tagged "MainCamera"
    Ref<Animator> animator;          // optional

    // The velocity the character was given in the last update (planar from the input plus
    // the vertical speed), m/s.
    glm::vec3 velocity() const { return velocity_; }
    bool isGrounded() const;

    void awake() override;
    void update() override;
    void onDisable() override;

    static void describe(TypeInfo<ThirdPersonController>& t);

private:
    const Transform* camera();

    Ref<CharacterController> character_;
    Ref<ThirdPersonInput> input_;
    Ref<Transform> foundCamera_;  // the tagged camera, while cameraTransform is empty
    glm::vec3 velocity_{0.f};
    float verticalSpeed_ = 0.f;
    glm::vec3 lastPosition_{0.f};  // where the last move left it (teleports show up against it)
    bool moved_ = false;
};

}  // namespace engine
