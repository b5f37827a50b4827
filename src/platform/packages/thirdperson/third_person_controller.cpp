#include "platform/packages/thirdperson/third_person_controller.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/motion.h"
#include "platform/packages/thirdperson/planar_yaw.h"
#include "platform/packages/thirdperson/third_person_input.h"
#include "platform/physics/character_controller.h"

namespace engine {

using thirdperson::headingDirection;
using thirdperson::planarYaw;
using thirdperson::wrapAngle;
using thirdperson::yawRotation;

namespace {
// A position further than this from where the last move left it was set by code.
constexpr float kTeleportDistance = 0.01f;
}  // namespace

void ThirdPersonController::describe(TypeInfo<ThirdPersonController>& t) {
    t.name("ThirdPersonController")
        .field("runSpeed", &ThirdPersonController::runSpeed)
        .field("sprintSpeed", &ThirdPersonController::sprintSpeed)
        .field("crouchSpeed", &ThirdPersonController::crouchSpeed)
        .field("walkSpeed", &ThirdPersonController::walkSpeed)
        .field("turnSpeed", &ThirdPersonController::turnSpeed)
        .field("jumpSpeed", &ThirdPersonController::jumpSpeed)
        .field("gravity", &ThirdPersonController::gravity)
        .field("cameraTransform", &ThirdPersonController::cameraTransform)
        .field("animator", &ThirdPersonController::animator);
}

void ThirdPersonController::awake() {
    character_ = getComponent<CharacterController>();
    input_ = getComponent<ThirdPersonInput>();
}

bool ThirdPersonController::isGrounded() const {
    const CharacterController* cc = character_.get();
    return cc && cc->isGrounded();
}

const Transform* ThirdPersonController::camera() {
    if (const Transform* t = cameraTransform.get()) return t;
    const Transform* found = foundCamera_.get();
    if (found && found->gameObject().activeInHierarchy() &&
        found->gameObject().compareTag("MainCamera"))
        return found;
    GameObject* tagged = engine().findWithTag("MainCamera");
    foundCamera_ = tagged ? &tagged->transform() : nullptr;
    return foundCamera_.get();
}

void ThirdPersonController::update() {
    if (!character_) character_ = getComponent<CharacterController>();
    if (!input_) input_ = getComponent<ThirdPersonInput>();
    CharacterController* cc = character_.get();
    if (!cc || !cc->isActiveAndEnabled()) {
        // Taken over (riding, driving): nothing moves, and no fall is carried back.
        velocity_ = glm::vec3(0.f);
        verticalSpeed_ = 0.f;
        moved_ = false;
        return;
    }
    const float dt = engine().time().deltaTime();
    if (!(dt > 0)) return;
    Transform& self = transform();
    // Set somewhere new by code: start there afresh, at rest, not knowing the ground yet.
    const bool teleported =
        moved_ && glm::length(self.position() - lastPosition_) > kTeleportDistance;
    if (teleported) verticalSpeed_ = 0.f;

    const ThirdPersonInput* in = input_.get();
    const glm::vec2 stick = in ? in->moveInput() : glm::vec2(0.f);
    const float amount = std::min(glm::length(stick), 1.f);
    const Transform* cam = camera();
    const float viewYaw = cam ? planarYaw(cam->rotation()) : 0.f;

    glm::vec3 planar(0.f), dir(0.f);
    if (amount > 1e-4f) {
        // The stick's direction turned by the view's heading only.
        const glm::vec3 forward = headingDirection(viewYaw);
        const glm::vec3 right(forward.z, 0.f, -forward.x);
        dir = glm::normalize(right * stick.x + forward * stick.y);
        float speed = runSpeed;
        if (in && in->crouching)
            speed = crouchSpeed;
        else if (in && in->sprinting())
            speed = sprintSpeed;
        else if (in && in->walking)
            speed = walkSpeed;
        planar = dir * (amount * speed);
    }

    // Vertical: at rest on the ground, else under gravity from this frame's starting speed.
    // The frame's drop uses the mean of its speeds at both ends, so a fall or a jump follows
    // the exact parabola whatever the frame rate.
    bool airborne = teleported || !cc->isGrounded();
    if (!airborne) {
        verticalSpeed_ = 0.f;
        if (in && in->jumpPressed()) {
            verticalSpeed_ = jumpSpeed;
            airborne = true;
        }
    }
    float rise = 0.f;
    if (airborne) {
        const float before = verticalSpeed_;
        verticalSpeed_ -= gravity * dt;
        rise = (before + verticalSpeed_) * 0.5f * dt;
    }
    velocity_ = planar + glm::vec3(0.f, verticalSpeed_, 0.f);
    const glm::vec3 motion = planar * dt + glm::vec3(0.f, rise, 0.f);
    const std::uint8_t flags = cc->move(motion);
    if ((flags & kCollidedAbove) && verticalSpeed_ > 0) verticalSpeed_ = 0.f;  // head hit
    lastPosition_ = self.position();
    moved_ = true;

    // Turn toward where it moves (or, strafing or aiming, toward where the view looks).
    const bool faceView = in && (in->strafing || in->aiming) && cam;
    if (faceView || amount > 1e-4f) {
        const float current = planarYaw(self.rotation());
        const float goal = faceView ? viewYaw : planarYaw(lookRotation(dir));
        const float turn = moveTowards(0.f, wrapAngle(goal - current), turnSpeed * dt);
        if (turn != 0.f) self.setRotation(yawRotation(current + turn));
    }

    if (Animator* a = animator.get()) {
        if (a->controller.parameterIndex("Speed") >= 0) {
            const glm::vec3 v = cc->velocity();
            a->setFloat("Speed", glm::length(glm::vec2(v.x, v.z)));
        }
    }
}

void ThirdPersonController::onDisable() {
    velocity_ = glm::vec3(0.f);
    verticalSpeed_ = 0.f;
    moved_ = false;
}

}  // namespace engine
