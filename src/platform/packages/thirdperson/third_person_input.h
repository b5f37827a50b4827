#pragma once
// The third-person character's input: reads the Input service's axes, keys and buttons once a
// frame and keeps what the controller and the camera rig need, and chooses the camera state
// (camera_state.h) every frame.
//
// - Move: the two movement axes as (x right, y forward), cut to length 1 so a diagonal is
//   no faster than straight on. Look: the two look axes, raw (pointer movement).
// - Sprint is held (`sprintButton`), aim is held (`aimButton`: pressing sets `aiming`,
//   releasing clears it), crouch and strafe toggle on each press of their keys. The three
//   flags are public so that game code (an aim button on screen, a cutscene) can set them too;
//   a key or button edge then changes them again. `walking` has no key: an on-screen walk
//   toggle sets it (`setWalking`, wired to the toggle's value).
// - Jump: `jumpPressed()` is true in the frame the jump button went down.
// - `riding` is set by game code while the character rides a mount; only the camera state
//   choice reads it (nothing here stops walking: the rider takes the controller over).
//
// The frame's values are read the first time anyone asks in a frame (this component's own
// update, or the controller's, whichever runs first), so the order in which behaviours run
// never makes the controller a frame late. Disabled (or on an inactive object) it reads as
// no input at all; the flags keep their values.
#include <cstdint>
#include <glm/vec2.hpp>
#include <string>
#include <string_view>

#include "platform/core/behaviour.h"
#include "platform/core/type_info.h"

namespace engine {

class Input;

class ThirdPersonInput : public Behaviour {
public:
    bool riding = false;
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    std::string lookXAxis = "Mouse X";
    std::string lookYAxis = "Mouse Y";
    std::string sprintButton = "Sprint";  // held: "left shift", or an on-screen run button
    std::string crouchKey = "c";          // toggles
    std::string strafeKey = "tab";        // toggles
    std::string aimButton = "Fire2";      // held
    std::string jumpButton = "Jump";
    bool hasShootingWeapon = false;

    // Runtime state, settable by code.
    bool crouching = false;
    bool strafing = false;
    bool aiming = false;
    // The walk-mode toggle's choice: a slow, careful gait instead of the run.
    bool walking = false;
    void setWalking(bool on) { walking = on; }

    glm::vec2 moveInput() const;
    glm::vec2 lookInput() const;
    bool sprinting() const;
    bool jumpPressed() const;

    // A custom camera state wins over every other until cleared.
    void requestCameraState(std::string name) { customState_ = std::move(name); }
    void clearCameraState() { customState_.clear(); }
    const std::string& requestedCameraState() const { return customState_; }
    // The state chosen this frame (chosen again in every update; "Default" before the first).
    std::string_view cameraState() const { return chosenState_; }

    void awake() override;
    void update() override;
    void onDisable() override;

    static void describe(TypeInfo<ThirdPersonInput>& t);

private:
    // Reads this frame's input once; later calls in the same frame do nothing.
    void poll() const;

    Input* input_ = nullptr;
    std::string customState_;
    std::string chosenState_ = "Default";
    // This frame's reading (mutable: filled lazily by the const readers).
    mutable glm::vec2 move_{0.f};
    mutable glm::vec2 look_{0.f};
    mutable bool sprint_ = false;
    mutable bool jump_ = false;
    mutable std::uint64_t polledFrame_ = 0;
};

}  // namespace engine
