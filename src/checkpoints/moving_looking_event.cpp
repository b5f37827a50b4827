/*
 * Drives an object toward a destination and turns it toward a target, one increment per physics
 * step. Each step turns first and then moves, each behind its own switch. Moving goes through the
 * character controller or sets the position directly, and both ways end in the same arrival
 * handling. Arrival can clear the switches, message the object and advance the event sequence; a
 * flag keeps the sequence from being advanced again until StartMoving clears it.
 */
#include "checkpoints/moving_looking_event.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "checkpoints/cutscene_cameras.h"
#include "platform/core/engine.h"
#include "platform/core/motion.h"
#include "platform/packages/rpg/event_sequencer.h"
#include "platform/physics/character_controller.h"

namespace outrider {

namespace {

// Content rule: a mover told to walk through its character controller has one.
void checkMover(const MovingLookingEvent& self, engine::RuleReport& report) {
    // Only a warning, because move() falls back to setting the position when it finds no
    // controller.
    if (self.useCharacterController && !self.getComponent<engine::CharacterController>())
        report.warning("useCharacterController",
                       "MovingLookingEvent on '" + self.gameObject().name() +
                           "' has no CharacterController: it moves by setting its position");
}

}  // namespace

void MovingLookingEvent::describe(engine::TypeInfo<MovingLookingEvent>& t) {
    t.name("MovingLookingEvent")
        .field("destinationPosition", &MovingLookingEvent::destinationPosition)
        .field("destinationObject", &MovingLookingEvent::destinationObject)
        .field("moveSpeed", &MovingLookingEvent::moveSpeed)
        .field("lookToRotation", &MovingLookingEvent::lookToRotation)
        .field("lookAtObject", &MovingLookingEvent::lookAtObject)
        .field("lookSpeed", &MovingLookingEvent::lookSpeed)
        .field("onMoving", &MovingLookingEvent::onMoving)
        .field("onLooking", &MovingLookingEvent::onLooking)
        .field("useCharacterController", &MovingLookingEvent::useCharacterController)
        .field("lockYAngle", &MovingLookingEvent::lockYAngle)
        .field("reachDistance", &MovingLookingEvent::reachDistance)
        .field("sendMsgWhenReact", &MovingLookingEvent::sendMsgWhenReact)
        .field("stopWhenReach", &MovingLookingEvent::stopWhenReach)
        .field("stopSending", &MovingLookingEvent::stopSending)
        .field("source", &MovingLookingEvent::source)
        .method("StartMoving", &MovingLookingEvent::StartMoving)
        .method("StartLooking", &MovingLookingEvent::StartLooking)
        .rule(checkMover);
}

void MovingLookingEvent::StartMoving() {
    onMoving = true;
    // Lets the next arrival advance the sequence again; setting onMoving directly does not do
    // this.
    stopSending = false;
}

void MovingLookingEvent::StartLooking() {
    onLooking = true;
}

void MovingLookingEvent::fixedUpdate() {
    const float dt = engine().time().deltaTime();  // the physics step here
    // Turning comes first, so it uses the position before this step's move and still happens on
    // the step whose arrival clears onLooking.
    if (onLooking) turn(dt);
    if (onMoving) move(dt);
}

void MovingLookingEvent::turn(float dt) {
    engine::Transform* lookAt = lookAtObject.get();
    if (!lookAt) return;
    engine::Transform& self = transform();
    glm::vec3 d = lookAt->position() - self.position();
    if (lockYAngle) d.y = 0.f;
    // A near-zero vector gives no usable direction, so the current rotation is kept.
    if (glm::length(d) < 1e-6f) return;  // straight above or below with lockYAngle, or on it
    const glm::quat facing = engine::lookRotation(d);
    // Covers a fraction of the remaining angle, so the turn slows as it closes in: with dt 0.02
    // and lookSpeed 5, a tenth per step. The clamp keeps a large product from turning past the
    // target.
    self.setRotation(glm::slerp(self.rotation(), facing, std::clamp(dt * lookSpeed, 0.f, 1.f)));
}

void MovingLookingEvent::move(float dt) {
    // Overwrites the field, so if the reference later becomes empty, the move continues to the
    // last position copied.
    if (engine::Transform* destination = destinationObject.get())
        destinationPosition = destination->position();
    engine::Transform& self = transform();
    engine::CharacterController* controller =
        useCharacterController ? getComponent<engine::CharacterController>() : nullptr;
    // A controller step either moves or arrives, never both, so coming within reach is noticed on
    // the following step. The distance includes height.
    if (controller) {
        const glm::vec3 v = destinationPosition - self.position();
        if (glm::length(v) > reachDistance)
            controller->move(glm::normalize(v) * moveSpeed * dt);
        else
            arrive();
        return;
    }
    // Measured before moving: at exactly reachDistance the step both moves and arrives.
    const float r = glm::distance(self.position(), destinationPosition);
    if (r >= reachDistance)
        self.setPosition(engine::moveTowards(self.position(), destinationPosition, moveSpeed * dt));
    // Uses the distance from before the move: with reachDistance 0.1, a step from 0.15 to 0.05
    // away arrives only on the next one.
    if (r <= reachDistance) arrive();
}

void MovingLookingEvent::arrive() {
    // Without stopWhenReach, onMoving stays set, so this runs again on each step within reach and
    // repeats the message. The switches are cleared before anything is notified, so a StartMoving
    // call made in response is not undone.
    if (stopWhenReach) {
        onMoving = false;
        onLooking = false;
    }
    if (!sendMsgWhenReact.empty())
        engine().sendMessage(gameObject(), sendMsgWhenReact, {},
                             engine::SendOptions::DontRequireReceiver);
    if (source && !stopSending) {
        // Set before the call for the same reason: a StartMoving triggered by NextEvent must leave
        // the flag cleared.
        stopSending = true;
        source->NextEvent();
    }
}

}  // namespace outrider
