#pragma once
// MovingLookingEvent: one step of an event sequence that walks an object (a character, say)
// to a destination and turns it toward something, on every physics step once it is switched
// on: `StartMoving()` / `StartLooking()` (by name, so a sequencer's CallAndAwait step can
// start it) or the fields `onMoving` / `onLooking`. Turning, moving and what an arrival does
// are in the folder's README ("Cutscenes and event cameras").
#include <glm/vec3.hpp>
#include <string>

#include "platform/core/behaviour.h"

namespace engine {
class EventSequencer;
}  // namespace engine

namespace outrider {

class MovingLookingEvent : public engine::Behaviour {
public:
    // Where to move; overwritten from destinationObject when that is set.
    glm::vec3 destinationPosition{0.f};
    // A moving destination, followed on every step.
    engine::Ref<engine::Transform> destinationObject;
    // Units per second.
    float moveSpeed = 5.f;
    // Level content; nothing reads it.
    glm::vec3 lookToRotation{0.f};
    // What to turn toward.
    engine::Ref<engine::Transform> lookAtObject;
    // Turning rate factor.
    float lookSpeed = 5.f;
    bool onMoving = false;
    bool onLooking = false;
    // Move through the object's CharacterController instead of setting its position.
    bool useCharacterController = false;
    // Turn about the vertical axis only.
    bool lockYAngle = false;
    // Arrival distance.
    float reachDistance = 0.1f;
    // Message sent to the object itself on arrival; "" sends none.
    std::string sendMsgWhenReact;
    // Switch moving and turning off on arrival.
    bool stopWhenReach = false;
    // Runtime state: set once the sequence has been told; it blocks further notices.
    bool stopSending = false;
    // The event sequence to advance on arrival.
    engine::Ref<engine::EventSequencer> source;

    // Switches moving on for a new move (onMoving set, stopSending cleared).
    void StartMoving();
    // Switches turning on.
    void StartLooking();

    void fixedUpdate() override;

    static void describe(engine::TypeInfo<MovingLookingEvent>& t);

private:
    void turn(float dt);
    void move(float dt);
    void arrive();
};

}  // namespace outrider
