// CarController: the car's velocity and heading worked out every fixed step, handed to its
// rigid body before physics steps.
#include "platform/packages/car/car_controller.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/physics/rigidbody.h"

namespace engine {

namespace {

// Below this forward speed (m/s) the car counts as stopped: an input either way drives it.
constexpr float kStopped = 0.05f;
// Inputs smaller than this read as none.
constexpr float kDeadZone = 0.01f;

float towards(float from, float to, float maxStep) {
    if (std::abs(to - from) <= maxStep) return to;
    return from + std::copysign(maxStep, to - from);
}

// The right axis of a ground heading.
glm::vec3 rightOf(glm::vec3 flatFwd) {
    return {flatFwd.z, 0.f, -flatFwd.x};
}

}  // namespace

Rigidbody* CarController::body() const {
    return body_.get();
}

float CarController::speed() const {
    const Rigidbody* rb = body_.get();
    return rb ? rb->speed() : 0.f;
}

float CarController::forwardSpeed() const {
    const Rigidbody* rb = body_.get();
    return rb ? glm::dot(rb->velocity(), groundHeading(transform())) : 0.f;
}

void CarController::awake() {
    body_ = gameObject().getComponent<Rigidbody>();
    if (!body_) {
        engine().log().warning("CarController on '" + name() +
                               "' has no Rigidbody; add one (and a solid collider) to drive it");
        return;
    }
    body_->freezeRotation = true;
    // The pedals are on-screen buttons with no keys of their own; defining them here (when
    // nothing has yet) lets the car read them before the first touch has pressed them.
    if (Input* in = engine().findService<Input>()) {
        for (const std::string* pedal : {&throttleButton, &brakeButton})
            if (!pedal->empty() && !in->hasButton(*pedal)) in->defineButton(*pedal, {});
    }
}

void CarController::readInput() {
    throttle_ = steer_ = 0.f;
    handbrake_ = false;
    const Input* in = canControl ? engine().findService<Input>() : nullptr;
    if (!in) return;
    float throttle = throttleAxis.empty() ? 0.f : in->getAxis(throttleAxis);
    if (!throttleButton.empty() && in->getButton(throttleButton)) throttle += 1.f;
    if (!brakeButton.empty() && in->getButton(brakeButton)) throttle -= 1.f;
    throttle = std::clamp(throttle, -1.f, 1.f);
    const float steer = steerAxis.empty() ? 0.f : std::clamp(in->getAxis(steerAxis), -1.f, 1.f);
    throttle_ = std::abs(throttle) < kDeadZone ? 0.f : throttle;
    steer_ = std::abs(steer) < kDeadZone ? 0.f : steer;
    handbrake_ = !handbrakeButton.empty() && in->getButton(handbrakeButton);
}

float CarController::nextForwardSpeed(float s, float dt) const {
    if (!canControl || handbrake_) return towards(s, 0.f, brakeDeceleration * dt);
    const float t = throttle_;
    // Input against the motion brakes, engine or not.
    if ((t > 0 && s < -kStopped) || (t < 0 && s > kStopped))
        return towards(s, 0.f, brakeDeceleration * std::abs(t) * dt);
    if (t == 0 || !engineRunning) return towards(s, 0.f, coastDeceleration * dt);
    const float target = t > 0 ? t * maxSpeed : t * reverseSpeed;
    // Slower than the throttle asks: accelerate; faster (a lighter throttle, or downhill):
    // slow down as when coasting, never below what is asked.
    if (std::abs(s) < std::abs(target) || s * target < 0)
        return towards(s, target, acceleration * std::abs(t) * dt);
    return towards(s, target, coastDeceleration * dt);
}

void CarController::fixedUpdate() {
    Rigidbody* rb = body_.get();
    if (!rb) return;
    const float dt = engine().time().deltaTime();
    if (!(dt > 0)) return;
    readInput();

    // The engine: a controlled car starts it on throttle; losing control stops the start.
    if (!canControl) {
        starting_ = -1.f;
    } else if (!engineRunning) {
        if (starting_ < 0 && throttle_ != 0) starting_ = 0.f;
        if (starting_ >= 0) {
            starting_ += dt;
            if (starting_ >= engineStartTime) {
                engineRunning = true;
                starting_ = -1.f;
            }
        }
    }

    Transform& t = transform();
    const glm::vec3 v = rb->velocity();
    const glm::vec3 flatV(v.x, 0.f, v.z);

    // What the ground's friction took along the motion during the last step.
    float friction = 0.f;
    if (haveLastSet_) {
        const float setSpeed = glm::length(lastSet_);
        if (setSpeed > 1e-4f) {
            const float lost = glm::dot(lastSet_ - flatV, lastSet_ / setSpeed);
            friction = std::clamp(lost, 0.f, frictionAllowance * dt);
        }
    }

    const glm::vec3 f0 = groundHeading(t);
    const float fs = glm::dot(flatV, f0);
    const float ss = glm::dot(flatV, rightOf(f0));

    // Steering: eased toward the input, limited so that the turn asks for at most `grip`
    // sideways (v^2 / R with R = wheelBase / tan(angle)).
    float limit = maxSteerAngle;
    if (fs * fs > 1e-4f && grip > 0)
        limit = std::min(limit, glm::degrees(std::atan(wheelBase * grip / (fs * fs))));
    steerAngle_ = towards(steerAngle_, steer_ * limit, steerSpeed * dt);
    steerAngle_ = std::clamp(steerAngle_, -limit, limit);
    if (steerAngle_ != 0 && wheelBase > 0) {
        const float yawRate = fs * std::tan(glm::radians(steerAngle_)) / wheelBase;
        t.setRotation(glm::angleAxis(yawRate * dt, glm::vec3(0.f, 1.f, 0.f)) * t.rotation());
    }

    // The new velocity, along the new heading: the tyres carry the motion round the turn.
    const glm::vec3 f1 = groundHeading(t);
    const float newForward = nextForwardSpeed(fs, dt);
    const float sideGrip = (handbrake_ ? 0.5f : 1.f) * std::max(grip, 0.f);
    const float newSide = towards(ss, 0.f, sideGrip * dt);
    glm::vec3 h = f1 * newForward + rightOf(f1) * newSide;
    const float hs = glm::length(h);
    if (hs > 1e-4f && friction > 0) h += h / hs * friction;
    rb->setVelocity({h.x, v.y, h.z});
    lastSet_ = h;
    haveLastSet_ = true;
}

void CarController::describe(TypeInfo<CarController>& t) {
    t.name("CarController")
        .field("canControl", &CarController::canControl)
        .field("engineRunning", &CarController::engineRunning)
        .field("maxSpeed", &CarController::maxSpeed)
        .field("reverseSpeed", &CarController::reverseSpeed)
        .field("acceleration", &CarController::acceleration)
        .field("brakeDeceleration", &CarController::brakeDeceleration)
        .field("coastDeceleration", &CarController::coastDeceleration)
        .field("maxSteerAngle", &CarController::maxSteerAngle)
        .field("steerSpeed", &CarController::steerSpeed)
        .field("wheelBase", &CarController::wheelBase)
        .field("grip", &CarController::grip)
        .field("frictionAllowance", &CarController::frictionAllowance)
        .field("engineStartTime", &CarController::engineStartTime)
        .field("throttleAxis", &CarController::throttleAxis)
        .field("steerAxis", &CarController::steerAxis)
        .field("handbrakeButton", &CarController::handbrakeButton)
        .field("throttleButton", &CarController::throttleButton)
        .field("brakeButton", &CarController::brakeButton);
}

}  // namespace engine
