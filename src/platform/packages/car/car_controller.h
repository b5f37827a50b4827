#pragma once
// A drivable car on a simulated rigid body. The object carries a Rigidbody (the car sets its
// `freezeRotation` at awake, so that only this component turns it) and one solid collider;
// gravity and the ground's contacts come from physics, the rest from here.
//
// Every fixed step, before physics steps, the car works out its new velocity from the one
// the body has now:
//   - forward speed: toward the throttle's target at `acceleration` (full throttle aims at
//     `maxSpeed`), down at `brakeDeceleration` while the input opposes the motion, backward
//     up to `reverseSpeed` once stopped, down at `coastDeceleration` with no input; the
//     handbrake brakes at `brakeDeceleration` whatever the throttle says;
//   - sideways speed: taken away at up to `grip` m/s2 (half that on the handbrake), so the
//     car does not slide like on ice; vertical speed is left to gravity;
//   - heading: a bicycle model, yaw rate = forwardSpeed * tan(steer) / wheelBase, the steering
//     angle eased toward the input at `steerSpeed` and limited at speed so that the turn
//     never asks for more than `grip` sideways.
// The ground's friction slows a sliding body during the step; the car adds back what the
// last step took along its motion (at most `frictionAllowance` m/s2), so it still reaches
// its top speed, and a stopped car asks for no speed, which the friction holds.
//
// Input, read only while `canControl` and (for the throttle) `engineRunning`: the throttle
// axis (w/s) plus the on-screen pedals, the steer axis (a/d), the handbrake button. Axis
// values set from code (Input::setAxis) drive it the same way. A controlled car whose engine
// is off starts it on any throttle input: it runs `engineStartTime` seconds later. A car
// that is not controlled brakes to a stop and stays there.
#include <string>

#include <glm/vec3.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/type_info.h"

namespace engine {

class Rigidbody;

class CarController : public Behaviour {
public:
    bool canControl = false;
    bool engineRunning = false;

    float maxSpeed = 22.f;           // m/s forward at full throttle
    float reverseSpeed = 6.f;        // m/s backward
    float acceleration = 7.f;        // m/s2 at full throttle
    float brakeDeceleration = 14.f;  // m/s2 braking (input against the motion, handbrake)
    float coastDeceleration = 1.5f;  // m/s2 with no input
    float maxSteerAngle = 35.f;      // degrees of the front wheels
    float steerSpeed = 120.f;        // degrees per second the wheels turn toward the input
    float wheelBase = 2.6f;          // m between the axles
    float grip = 12.f;               // m/s2 of sideways hold
    float frictionAllowance = 5.f;   // m/s2 of ground friction made up for at most
    float engineStartTime = 0.5f;    // seconds from the first throttle to a running engine

    std::string throttleAxis = "Vertical";
    std::string steerAxis = "Horizontal";
    std::string handbrakeButton = "Jump";
    std::string throttleButton = "Throttle";  // on-screen pedals: held counts as full input
    std::string brakeButton = "Brake";

    // The rigid body's speed, m/s (what "stopped" thresholds compare with).
    float speed() const;
    // The speed along the car's heading, m/s (negative backward).
    float forwardSpeed() const;
    float kmh() const { return speed() * 3.6f; }
    // The front wheels' angle now, degrees (positive to the right).
    float steerAngle() const { return steerAngle_; }
    // The throttle and steering the car read at its last fixed step (-1..1; 0 while not
    // controlled), and whether the handbrake was on.
    float throttleInput() const { return throttle_; }
    float steerInput() const { return steer_; }
    bool handbrakeOn() const { return handbrake_; }
    Rigidbody* body() const;

    void awake() override;
    void fixedUpdate() override;

    static void describe(TypeInfo<CarController>& t);

private:
    void readInput();
    float nextForwardSpeed(float current, float dt) const;

    Ref<Rigidbody> body_;
    float steerAngle_ = 0.f;
    float throttle_ = 0.f, steer_ = 0.f;
    bool handbrake_ = false;
    float starting_ = -1.f;   // seconds the engine has been starting; below 0: not starting
    glm::vec3 lastSet_{0.f};  // the horizontal velocity handed to the body at the last step
    bool haveLastSet_ = false;
};

}  // namespace engine
