#include "client/world/figure_motion.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>

#include "platform/anim/animation.h"
#include "platform/anim/animator.h"
#include "platform/anim/figure_pose.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/packages/car/car_controller.h"
#include "platform/packages/riding/mount.h"
#include "platform/packages/riding/rider.h"
#include "platform/packages/rpg/character_status.h"
#include "platform/packages/rpg/enemy_ai.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics.h"
#include "platform/render/mesh_renderer.h"

namespace client::world {
namespace {

constexpr std::array<std::string_view, 4> kPersonParts = {"Arm Left", "Arm Right", "Leg Left",
                                                          "Leg Right"};
constexpr std::array<std::string_view, 4> kFourLegs = {"Leg Front Left", "Leg Front Right",
                                                       "Leg Back Left", "Leg Back Right"};
constexpr std::array<std::string_view, 4> kCarWheels = {"Wheel Front Left", "Wheel Front Right",
                                                        "Wheel Back Left", "Wheel Back Right"};

// Just over the highest ground layer (paving at 3 cm), under anything standing on it.
constexpr float kShadowLift = 0.035f;
constexpr float kShadowSpread = 1.25f;  // a shadow a little wider than what casts it
constexpr float kShadowProbeUp = 0.3f;  // where the ray down starts, over the feet
constexpr float kShadowReach = 4.f;     // how far down the ground may be
// A navmesh lies up to about a cell height over the ground it was traced from, and its
// walkers stand on it: within this height they are drawn on the ground instead.
constexpr float kNavMeshHover = 0.3f;

float planarSpeed(glm::vec3 v) {
    return std::sqrt(v.x * v.x + v.z * v.z);
}

const engine::GameObject* parentOf(const engine::GameObject& o) {
    const engine::Transform* p = o.transform().parent();
    return p ? &p->gameObject() : nullptr;
}

bool live(const engine::Behaviour* b) {
    return b && b->isActiveAndEnabled();
}

// Moves a figure's body about its feet, in world space.
glm::mat4 bodyMove(const glm::mat4& world, glm::vec3 offset, const glm::quat& tilt) {
    const glm::mat4 local = glm::translate(glm::mat4(1.f), offset) * glm::mat4_cast(tilt);
    return world * local * glm::inverse(world);
}

// The clip of a legacy Animation that shows most now: the playing state of the most weight.
const engine::AnimationState* leadingClip(const engine::Animation* animation) {
    if (!live(animation)) return nullptr;
    const engine::AnimationState* best = nullptr;
    for (const engine::AnimationState& s : animation->states())
        if (s.enabled && s.weight > 0.f && (!best || s.weight > best->weight)) best = &s;
    return best;
}

// The Animation on `body`, else on its parent.
const engine::Animation* clipsOf(const engine::GameObject& body) {
    if (const auto* a = body.getComponent<engine::Animation>()) return a;
    const engine::GameObject* parent = parentOf(body);
    return parent ? parent->getComponent<engine::Animation>() : nullptr;
}

// Down onto `ground` from the height a navmesh walker at `feet` stands on; none otherwise.
glm::mat4 settle(bool onNavMesh, glm::vec3 feet, const std::optional<glm::vec3>& ground) {
    if (!onNavMesh || !ground) return glm::mat4(1.f);
    const float gap = feet.y - ground->y;
    if (!(gap > 0.f && gap <= kNavMeshHover)) return glm::mat4(1.f);
    return glm::translate(glm::mat4(1.f), glm::vec3(0.f, -gap, 0.f));
}

bool isIdentity(glm::vec3 offset, const glm::quat& tilt) {
    return glm::dot(offset, offset) < 1e-10f && std::abs(tilt.w) > 1.f - 1e-7f;
}

}  // namespace

PartRole partRole(std::string_view name) {
    if (name.size() < 8) return PartRole::None;
    for (std::string_view n : kPersonParts)
        if (name == n) return PartRole::PersonPart;
    for (std::string_view n : kFourLegs)
        if (name == n) return PartRole::FourLeg;
    for (std::string_view n : kCarWheels)
        if (name == n) return PartRole::CarWheel;
    return PartRole::None;
}

void FigureMotion::notePart(const engine::GameObject& object, PartRole role) {
    noted_.push_back({&object, role});
}

const glm::mat4* FigureMotion::adjustment(const engine::GameObject* object) const {
    if (adjustments_.empty() || !object) return nullptr;
    const auto found = adjustments_.find(object);
    return found == adjustments_.end() ? nullptr : &found->second;
}

void FigureMotion::finishFrame(const engine::Engine& engine) {
    adjustments_.clear();
    shadows_.clear();
    physics_ = engine.findService<engine::Physics>();
    for (auto& [object, gait] : gaits_) gait.seen = false;
    const float dt = engine.time().deltaTime();
    const auto clock = static_cast<float>(std::fmod(engine.time().time(), 3600.0));

    // Each figure once, however many of its parts were seen.
    figures_.clear();
    for (const Noted& n : noted_) {
        const engine::GameObject* figure = parentOf(*n.part);
        if (!figure || std::find(figures_.begin(), figures_.end(), figure) != figures_.end())
            continue;
        figures_.push_back(figure);
        switch (n.role) {
            case PartRole::PersonPart:
                posePerson(*figure, dt, clock);
                break;
            case PartRole::FourLeg:
                poseFourLegs(*figure, dt);
                break;
            case PartRole::CarWheel:
                poseCar(*figure, dt);
                break;
            case PartRole::None:
                break;
        }
    }
    noted_.clear();

    // Creatures that walk the navmesh without parts of their own (wolves, the dog) have a
    // shadow too.
    for (const engine::GameObject* o : walkers_)
        if (std::find(figures_.begin(), figures_.end(), o) == figures_.end())
            if (const auto ground = groundUnder(*o)) addShadow(*o, *o, *ground);
    walkers_.clear();

    std::erase_if(gaits_, [](const auto& entry) { return !entry.second.seen; });
}

void FigureMotion::setPart(const engine::GameObject& figure, const glm::mat4& figureMove,
                           std::string_view name, const glm::quat& turn) {
    const engine::Transform* part = figure.transform().find(name);
    if (!part) return;
    const glm::mat4 world = figure.transform().localToWorldMatrix();
    const glm::mat4 toFigure = glm::inverse(world);
    const glm::vec3 pivot = glm::vec3(toFigure * glm::vec4(part->position(), 1.f));
    const glm::mat4 local = glm::translate(glm::mat4(1.f), pivot) * glm::mat4_cast(turn) *
                            glm::translate(glm::mat4(1.f), -pivot);
    adjustments_[&part->gameObject()] = figureMove * world * local * toFigure;
}

void FigureMotion::posePerson(const engine::GameObject& body, float dt, float clock) {
    // The animator and what moves the figure sit on the body or on the object it belongs to.
    const engine::GameObject* root = &body;
    const engine::Animator* animator = body.getComponent<engine::Animator>();
    if (!animator)
        if (const engine::GameObject* parent = parentOf(body))
            if ((animator = parent->getComponent<engine::Animator>())) root = parent;
    const auto* controller = root->getComponent<engine::CharacterController>();
    const auto* agent = root->getComponent<engine::NavMeshAgent>();
    const auto* rider = root->getComponent<engine::Rider>();

    engine::PersonMotion m;
    if (live(controller))
        m.speed = planarSpeed(controller->velocity());
    else if (live(agent))
        m.speed = planarSpeed(agent->velocity());
    if (animator) {
        // A gesture of the upper body wins over what the legs do.
        const engine::PersonAction gesture =
            animator->layerCount() > 1 ? engine::personAction("", animator->currentState(1))
                                       : engine::PersonAction::None;
        const int layer = gesture != engine::PersonAction::None ? 1 : 0;
        m.action = layer ? gesture : engine::personAction(animator->currentState(0), "");
        m.actionTime = animator->stateTime(layer);
    }
    const engine::Animation* clips = animator ? nullptr : clipsOf(body);
    if (const engine::AnimationState* clip = leadingClip(clips)) {
        const engine::ClipMeaning meaning = engine::clipMeaning(clip->name);
        m.action = meaning.person;
        m.actionTime = clip->time;
        // Like an animal's: by name only when nothing moves the figure.
        if (!live(controller) && !live(agent)) m.speed = meaning.speed;
    }
    const bool riding = rider && rider->isOnMount();
    if (riding && m.action != engine::PersonAction::Wave && m.action != engine::PersonAction::Point)
        m.action = engine::PersonAction::Ride;
    m.greets = !animator && !clips && !controller && !agent;
    // Bystanders standing apart greet at their own moments, not all at once.
    const glm::vec3 where = root->transform().position();
    m.clock = clock + std::abs(0.37f * where.x + 0.61f * where.z);

    Gait& gait = gaits_[root];
    gait.seen = true;
    gait.phase = std::fmod(gait.phase + m.speed * dt / engine::personStrideLength(m.speed), 1.f);
    m.gaitPhase = gait.phase;

    const engine::PersonPose pose = engine::personPose(m);
    const glm::mat4 world = root->transform().localToWorldMatrix();
    const std::optional<glm::vec3> ground = groundUnder(*root);
    const glm::mat4 down = settle(!live(controller) && live(agent), where, ground);
    const glm::mat4 move = down * bodyMove(world, pose.bodyOffset, pose.bodyTilt);
    if (!isIdentity(pose.bodyOffset, pose.bodyTilt) || down != glm::mat4(1.f)) {
        // What is part of the body (the eyes) moves with it; what floats over its head (the
        // guide arrow) keeps still.
        const auto* shape = body.getComponent<engine::MeshRenderer>();
        const float top = shape ? shape->center.y + 0.5f * shape->size.y : 2.f;
        adjustments_[root] = move;
        for (std::size_t i = 0; i < root->transform().childCount(); ++i) {
            const engine::Transform* child = root->transform().child(i);
            if (&child->gameObject() == &body || child->localPosition().y <= top)
                adjustments_[&child->gameObject()] = move;
        }
    }
    // The limbs turn about their joints in the body's axes, after the body's own move.
    const glm::quat turns[4] = {pose.armLeft, pose.armRight, pose.legLeft, pose.legRight};
    for (std::size_t i = 0; i < kPersonParts.size(); ++i)
        setPart(body, move, kPersonParts[i], turns[i]);
    if (!riding && ground) addShadow(*root, body, *ground);
    if (root != &body) figures_.push_back(root);
}

void FigureMotion::poseFourLegs(const engine::GameObject& body, float dt) {
    Gait& gait = gaits_[&body];
    gait.seen = true;
    const auto* mount = body.getComponent<engine::Mount>();
    if (!mount) return poseBeast(body, gait, dt);
    float speed = 0;
    if (live(mount))
        speed = mount->speed();
    else if (const auto* cc = body.getComponent<engine::CharacterController>(); live(cc))
        speed = planarSpeed(cc->velocity());
    gait.phase =
        std::fmod(gait.phase + std::abs(speed) * dt / engine::horseStrideLength(speed), 1.f);
    placeFourLegs(body, engine::horsePose(speed, gait.phase), false);
}

void FigureMotion::poseBeast(const engine::GameObject& body, Gait& gait, float dt) {
    engine::BeastMotion m;
    const auto* agent = body.getComponent<engine::NavMeshAgent>();
    const auto* controller = body.getComponent<engine::CharacterController>();
    if (live(agent))
        m.speed = planarSpeed(agent->velocity());
    else if (live(controller))
        m.speed = planarSpeed(controller->velocity());
    // What it does: its animator's state or its leading clip by name, an enemy's attack. A
    // walk or run by name moves the legs only when nothing moves the animal itself: one that
    // is moved walks by its own speed, whatever state its animator was left in.
    const bool moved = live(agent) || live(controller);
    const auto* animator = body.getComponent<engine::Animator>();
    if (animator && animator->layerCount() > 0) {
        const engine::ClipMeaning meaning = engine::clipMeaning(animator->currentState(0));
        m.action = meaning.beast;
        m.actionTime = animator->stateTime(0);
        if (!moved) m.speed = meaning.speed;
    } else if (const engine::AnimationState* clip = leadingClip(clipsOf(body))) {
        const engine::ClipMeaning meaning = engine::clipMeaning(clip->name);
        m.action = meaning.beast;
        m.actionTime = clip->time;
        if (!moved) m.speed = meaning.speed;
    }
    const auto* enemy = body.getComponent<engine::EnemyAI>();
    if (live(enemy) && enemy->state() == engine::AiState::Attacking && !enemy->modes.empty()) {
        // Each attack bites once after its cast and waits its delay, then goes again: the
        // lunge keeps to that rhythm from the moment the attacking began.
        const engine::AiModeSet& mode = enemy->modes.front();
        const float cycle = std::max(mode.attackCast + mode.attackDelay, 0.2f);
        gait.attacking = gait.attacking < 0.f ? 0.f : std::fmod(gait.attacking + dt, cycle);
        m.action = engine::BeastAction::Attack;
        m.actionTime = gait.attacking;
        m.strikeAt = mode.attackCast;
    } else {
        gait.attacking = -1.f;
    }
    if (const auto* status = body.getComponent<engine::CharacterStatus>(); status && status->dead)
        m.action = engine::BeastAction::Dead;
    const auto* shape = body.getComponent<engine::MeshRenderer>();
    if (shape)
        m.height = (shape->center.y + 0.5f * shape->size.y) * body.transform().lossyScale().y;

    gait.phase = std::fmod(gait.phase + m.speed * dt / engine::beastStrideLength(m.speed), 1.f);
    m.gaitPhase = gait.phase;
    placeFourLegs(body, engine::beastPose(m), live(agent));
}

void FigureMotion::placeFourLegs(const engine::GameObject& body, const engine::FourLeggedPose& pose,
                                 bool onNavMesh) {
    const glm::mat4 world = body.transform().localToWorldMatrix();
    const std::optional<glm::vec3> ground = groundUnder(body);
    const glm::mat4 down = settle(onNavMesh, body.transform().position(), ground);
    const glm::mat4 move = down * bodyMove(world, pose.bodyOffset, pose.bodyTilt);
    if (!isIdentity(pose.bodyOffset, pose.bodyTilt) || down != glm::mat4(1.f)) {
        adjustments_[&body] = move;
        for (std::size_t i = 0; i < body.transform().childCount(); ++i)
            adjustments_[&body.transform().child(i)->gameObject()] = move;
    }
    for (std::size_t i = 0; i < kFourLegs.size(); ++i)
        setPart(body, move, kFourLegs[i], pose.legs[i]);
    if (ground) addShadow(body, body, *ground);
}

void FigureMotion::poseCar(const engine::GameObject& car, float dt) {
    const auto* controller = car.getComponent<engine::CarController>();
    const float forward = live(controller) ? controller->forwardSpeed() : 0.f;
    const float steer = controller ? controller->steerAngle() : 0.f;
    Gait& gait = gaits_[&car];
    gait.seen = true;
    // Kept within a few turns' worth, so the angle stays exact however far the car goes.
    gait.rolled = std::fmod(gait.rolled + forward * dt, 1000.f);
    const glm::mat4 none(1.f);
    for (std::size_t i = 0; i < kCarWheels.size(); ++i) {
        const engine::Transform* wheel = car.transform().find(kCarWheels[i]);
        if (!wheel) continue;
        const auto* mesh = wheel->gameObject().getComponent<engine::MeshRenderer>();
        const float radius = mesh ? 0.5f * mesh->size.x * wheel->lossyScale().y : 0.3f;
        const bool front = i < 2;
        setPart(car, none, kCarWheels[i],
                engine::wheelTurn(gait.rolled, radius, front ? steer : 0.f));
    }
    if (const auto ground = groundUnder(car)) addShadow(car, car, *ground);
}

std::optional<glm::vec3> FigureMotion::groundUnder(const engine::GameObject& at) const {
    // Not at its origin, which may sink into the ground or leave it in a jump: a ray from a
    // little above its feet, starting inside its own collider and so passing it.
    const glm::vec3 feet = at.transform().position();
    if (!physics_) return feet;
    const auto hit =
        physics_->raycast(feet + glm::vec3(0.f, kShadowProbeUp, 0.f), glm::vec3(0.f, -1.f, 0.f),
                          kShadowReach, engine::QueryTriggers::Ignore);
    if (!hit) return std::nullopt;
    return hit->point;
}

void FigureMotion::addShadow(const engine::GameObject& at, const engine::GameObject& shape,
                             glm::vec3 ground) {
    // The footprint of the mesh that gives the figure its shape, else a person's.
    glm::vec2 footprint(0.8f);
    if (const auto* mesh = shape.getComponent<engine::MeshRenderer>()) {
        const glm::vec3 scale = shape.transform().lossyScale();
        const bool long_ =
            mesh->mesh == engine::MeshKind::Box || mesh->mesh == engine::MeshKind::Plane;
        footprint = {mesh->size.x * scale.x, (long_ ? mesh->size.z : mesh->size.x) * scale.z};
    }
    BlobShadow s;
    s.center = ground + glm::vec3(0.f, kShadowLift, 0.f);
    const glm::vec3 forward = at.transform().transformDirection(glm::vec3(0, 0, 1));
    s.yawDegrees = glm::degrees(std::atan2(forward.x, forward.z));
    s.width = footprint.x * kShadowSpread;
    s.length = footprint.y * kShadowSpread;
    shadows_.push_back(s);
}

}  // namespace client::world
