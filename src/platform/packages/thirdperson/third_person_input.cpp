#include "platform/packages/thirdperson/third_person_input.h"

#include <glm/geometric.hpp>

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/packages/thirdperson/camera_state.h"

namespace engine {

void ThirdPersonInput::describe(TypeInfo<ThirdPersonInput>& t) {
    t.name("ThirdPersonInput")
        .field("riding", &ThirdPersonInput::riding)
        .field("horizontalAxis", &ThirdPersonInput::horizontalAxis)
        .field("verticalAxis", &ThirdPersonInput::verticalAxis)
        .field("lookXAxis", &ThirdPersonInput::lookXAxis)
        .field("lookYAxis", &ThirdPersonInput::lookYAxis)
        .field("sprintButton", &ThirdPersonInput::sprintButton)
        .field("crouchKey", &ThirdPersonInput::crouchKey)
        .field("strafeKey", &ThirdPersonInput::strafeKey)
        .field("aimButton", &ThirdPersonInput::aimButton)
        .field("jumpButton", &ThirdPersonInput::jumpButton)
        .field("hasShootingWeapon", &ThirdPersonInput::hasShootingWeapon)
        .method("requestCameraState", &ThirdPersonInput::requestCameraState)
        .method("clearCameraState", &ThirdPersonInput::clearCameraState)
        .method("setWalking", &ThirdPersonInput::setWalking);
}

void ThirdPersonInput::awake() {
    input_ = engine().findService<Input>();
    // Buttons a scene names that Input does not know yet get defined with no keys, so that
    // reading them is not an unknown name before an on-screen button first presses them.
    if (input_)
        for (const std::string* b : {&aimButton, &jumpButton, &sprintButton})
            if (!b->empty() && !input_->hasButton(*b)) input_->defineButton(*b, {});
}

glm::vec2 ThirdPersonInput::moveInput() const {
    poll();
    return move_;
}

glm::vec2 ThirdPersonInput::lookInput() const {
    poll();
    return look_;
}

bool ThirdPersonInput::sprinting() const {
    poll();
    return sprint_;
}

bool ThirdPersonInput::jumpPressed() const {
    poll();
    return jump_;
}

void ThirdPersonInput::poll() const {
    if (!isActiveAndEnabled() || !input_) {
        move_ = look_ = glm::vec2(0.f);
        sprint_ = jump_ = false;
        return;
    }
    const std::uint64_t frame = engine().time().frameCount();
    if (polledFrame_ == frame) return;
    polledFrame_ = frame;
    const Input& in = *input_;
    move_ = {in.getAxis(horizontalAxis), in.getAxis(verticalAxis)};
    const float length = glm::length(move_);
    if (length > 1.f) move_ /= length;
    look_ = {in.getAxis(lookXAxis), in.getAxis(lookYAxis)};
    sprint_ = in.getButton(sprintButton);
    jump_ = in.getButtonDown(jumpButton);
    // The toggles and the held aim change on edges only, so code may set the flags too. The
    // reading happens once a frame, which keeps each edge to one toggle.
    auto& self = const_cast<ThirdPersonInput&>(*this);
    if (in.getKeyDown(crouchKey)) self.crouching = !crouching;
    if (in.getKeyDown(strafeKey)) self.strafing = !strafing;
    if (in.getButtonDown(aimButton)) self.aiming = true;
    if (in.getButtonUp(aimButton)) self.aiming = false;
}

void ThirdPersonInput::update() {
    poll();
    chosenState_ =
        chooseCameraState({customState_, crouching, riding, strafing, aiming, hasShootingWeapon});
}

void ThirdPersonInput::onDisable() {
    move_ = look_ = glm::vec2(0.f);
    sprint_ = jump_ = false;
    polledFrame_ = 0;
}

}  // namespace engine
