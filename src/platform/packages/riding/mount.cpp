#include "platform/packages/riding/mount.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/packages/riding/rider.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics.h"

namespace engine {

namespace {

constexpr float kArrivalDistance = 1.5f;  // a called mount stops this close (horizontally)
constexpr float kSeatHeight = 1.4f;       // the seat made when the mount has none
// How fast it turns at full gallop, as a share of `turnSpeed` (it is 1 up to a trot).
constexpr float kGallopTurnShare = 0.75f;

float stepTowards(float from, float to, float maxStep) {
    if (std::abs(to - from) <= maxStep) return to;
    return from + std::copysign(maxStep, to - from);
}

// Degrees in (-180, 180].
float wrapDegrees(float d) {
    d = std::fmod(d, 360.f);
    if (d > 180.f) d -= 360.f;
    if (d <= -180.f) d += 360.f;
    return d;
}

}  // namespace

void Mount::describe(TypeInfo<Mount>& t) {
    t.name("Mount")
        .field("walkSpeed", &Mount::walkSpeed)
        .field("trotSpeed", &Mount::trotSpeed)
        .field("gallopSpeed", &Mount::gallopSpeed)
        .field("acceleration", &Mount::acceleration)
        .field("turnSpeed", &Mount::turnSpeed)
        .field("seat", &Mount::seat)
        .field("allowDismount", &Mount::allowDismount)
        .field("comeSpeed", &Mount::comeSpeed)
        .field("throttleAxis", &Mount::throttleAxis)
        .field("steerAxis", &Mount::steerAxis)
        .field("sprintButton", &Mount::sprintButton)
        .field("animator", &Mount::animator)
        .method("DestroySelf", &Mount::destroySelf);
}

const std::vector<Mount*>& Mount::liveMounts(Engine& engine) {
    return LiveListing<Mount>::of(engine);
}

Mount::~Mount() {
    live_.leave(*this);
}

void Mount::awake() {
    controller_ = getComponent<CharacterController>();
    if (!controller_)
        engine().reportError(this, "awake",
                             "a mount needs a CharacterController on its object; it will move "
                             "without colliding or falling");
    if (!animator) animator = gameObject().getComponentInChildren<Animator>();
    if (!seat) {
        if (Transform* s = transform().find("Seat")) {
            seat = s;
        } else {
            GameObject& made = engine().createObject("Seat", &transform());
            made.transform().setLocalPosition({0.f, kSeatHeight, 0.f});
            seat = &made.transform();
        }
    }
}

void Mount::onEnable() {
    live_.join(*this);
}

void Mount::onDisable() {
    live_.leave(*this);
    coming_ = false;
}

void Mount::onDestroy() {
    // Only the Mount is going, or the rider is not on the mount's tree: it gets off. A rider
    // seated on a mount whose whole object is being removed goes with it (the rider watches
    // for that and gets off before the removal, see rider.h).
    if (Rider* r = rider_.get(); r && !r->gameObject().removalPending()) r->dropOff();
}

Transform* Mount::seatTransform() const {
    if (Transform* s = seat.get()) return s;
    return &transform();
}

void Mount::callTo(glm::vec3 where) {
    if (isRidden()) return;
    callPoint_ = where;
    coming_ = true;
}

void Mount::destroySelf() {
    if (Rider* r = rider_.get()) r->dropOff();
    engine().destroy(gameObject());
}

void Mount::update() {
    const float dt = engine().time().deltaTime();
    if (!(dt > 0)) return;
    float target = 0, turn = 0;
    if (const Rider* r = rider_.get()) {
        if (r->isMounted()) ridden(dt, target, turn);
    } else if (coming_) {
        coming(dt, target, turn);
    }
    if (turn != 0) transform().rotate({0.f, turn, 0.f}, true);
    speed_ = stepTowards(speed_, target, std::max(acceleration, 0.f) * dt);
    move(dt);
    if (Animator* a = animator.get(); a && a->controller.parameterIndex("Speed") >= 0)
        a->setFloat("Speed", speed_);
}

void Mount::ridden(float dt, float& targetSpeed, float& turn) const {
    const Input* input = engine().findService<Input>();
    if (!input) return;
    const float throttle = std::clamp(input->getAxis(throttleAxis), -1.f, 1.f);
    const float steer = std::clamp(input->getAxis(steerAxis), -1.f, 1.f);
    if (throttle > 0)
        targetSpeed = throttle * (input->getButton(sprintButton) ? gallopSpeed : trotSpeed);
    else if (throttle < 0)
        targetSpeed = throttle * walkSpeed;
    // Turning tightens up to a trot and eases off toward a full gallop.
    float gallop = 0;
    if (gallopSpeed > trotSpeed)
        gallop = std::clamp((std::abs(speed_) - trotSpeed) / (gallopSpeed - trotSpeed), 0.f, 1.f);
    turn = steer * turnSpeed * (1.f - (1.f - kGallopTurnShare) * gallop) * dt;
}

void Mount::coming(float dt, float& targetSpeed, float& turn) {
    glm::vec3 to = callPoint_ - transform().position();
    to.y = 0;
    const float distance = glm::length(to);
    if (distance <= kArrivalDistance) {
        coming_ = false;
        speed_ = 0;  // it arrives at a walk and stops there
        return;
    }
    const glm::vec3 f = groundHeading(transform());
    const float off = wrapDegrees(glm::degrees(std::atan2(to.x, to.z) - std::atan2(f.x, f.z)));
    const float maxTurn = std::max(turnSpeed, 0.f) * dt;
    turn = std::clamp(off, -maxTurn, maxTurn);
    // Slow enough to stop at the arrival distance, no slower than a walk; standing while it
    // turns toward a point behind it, so it never circles a point inside its turn.
    const float braking =
        std::sqrt(2.f * std::max(acceleration, 0.f) * (distance - kArrivalDistance));
    const float approach = std::min(comeSpeed, std::max(walkSpeed, braking));
    targetSpeed = approach * std::max(std::cos(glm::radians(off)), 0.f);
}

void Mount::move(float dt) {
    const glm::vec3 forward = groundHeading(transform());
    const glm::vec3 horizontal = forward * (speed_ * dt);
    CharacterController* cc = controller_.get();
    if (!cc) {
        transform().setPosition(transform().position() + horizontal);
        return;
    }
    if (!cc->isActiveAndEnabled()) return;
    const Physics* physics = engine().findService<Physics>();
    const float gravity = physics ? -physics->gravity().y : 9.81f;
    verticalSpeed_ -= gravity * dt;
    const std::uint8_t flags = cc->move(horizontal + glm::vec3(0.f, verticalSpeed_ * dt, 0.f));
    if (cc->isGrounded() && verticalSpeed_ < 0) verticalSpeed_ = 0;
    if ((flags & kCollidedAbove) && verticalSpeed_ > 0) verticalSpeed_ = 0;
    // Against a wall it goes only as fast as the wall lets it.
    if (flags & kCollidedSides) {
        const float achieved = glm::dot(cc->velocity(), forward);
        if (std::abs(achieved) < std::abs(speed_)) speed_ = achieved;
    }
}

}  // namespace engine
