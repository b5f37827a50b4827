// The crowd side of the Navigation service: agents joining and leaving, and the per-frame
// update (see navigation.h for its steps).
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vector_relational.hpp>

#include "platform/core/engine.h"
#include "platform/nav/nav_crowd_params.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_query.h"
#include "platform/nav/navigation.h"

namespace engine {

namespace {

// An agent this close to its destination (with no stopping distance) has arrived.
constexpr float kArrivalTolerance = 0.05f;
// A transform further than this from where the crowd put it was moved by code.
constexpr float kMovedByCode = 1e-3f;
// Braking never asks for less than this, so the agent still covers the last centimetres.
constexpr float kCreepSpeed = 0.2f;
constexpr float kPi = 3.14159265358979f;

const glm::vec3 kNearestBox(kNearestAcross, kNearestUp, kNearestAcross);

glm::vec3 positionOf(const dtCrowdAgent& a) {
    return {a.npos[0], a.npos[1], a.npos[2]};
}

float straightDistance2(const dtCrowdAgent& a, glm::vec3 target) {
    const glm::vec3 d = positionOf(a) - target;
    return glm::dot(d, d);
}

// Turns `t` about the vertical toward `velocity`, by at most `maxRadians`.
void turnToward(Transform& t, glm::vec3 velocity, float maxRadians) {
    if (velocity.x * velocity.x + velocity.z * velocity.z < 1e-4f) return;
    const glm::vec3 f = t.forward();
    const float current = std::atan2(f.x, f.z);
    float delta = std::atan2(velocity.x, velocity.z) - current;
    if (delta > kPi) delta -= 2.f * kPi;
    if (delta < -kPi) delta += 2.f * kPi;
    delta = std::clamp(delta, -maxRadians, maxRadians);
    t.setRotation(glm::angleAxis(current + delta, glm::vec3(0.f, 1.f, 0.f)));
}

std::string describePoint(glm::vec3 p) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", static_cast<double>(p.x),
                  static_cast<double>(p.y), static_cast<double>(p.z));
    return text;
}

}  // namespace

// ---- membership ----

bool Navigation::join(NavMeshAgent& agent) {
    const glm::vec3 feet = agent.transform().position() - glm::vec3(0.f, agent.baseOffset, 0.f);
    glm::vec3 p;
    return nearestOnMesh(*query_, feet, kNearestBox, p) && placeInCrowd(agent, p);
}

bool Navigation::placeInCrowd(NavMeshAgent& agent, glm::vec3 meshPoint) {
    if (!crowd_) return false;
    if (crowdCount_ >= crowdCapacity_) {
        makeCrowd(crowdCapacity_ * 2);
        if (!crowd_) return false;
    }
    const dtCrowdAgentParams params =
        crowdParams(agent.radius, agent.height, agent.speed, agent.acceleration);
    const int index = crowd_->addAgent(&meshPoint.x, &params);
    if (index < 0) return false;
    agent.crowdIndex_ = index;
    ++crowdCount_;
    agent.appliedSpeed_ = agent.speed;
    agent.appliedAcceleration_ = agent.acceleration;
    agent.appliedRadius_ = agent.radius;
    agent.appliedHeight_ = agent.height;
    agent.reportedNoMesh_ = false;
    Transform& t = agent.transform();
    t.setPosition(meshPoint + glm::vec3(0.f, agent.baseOffset, 0.f));
    agent.written_ = t.position();
    return true;
}

void Navigation::leave(NavMeshAgent& agent) {
    crowd_->removeAgent(agent.crowdIndex_);
    agent.crowdIndex_ = -1;
    --crowdCount_;
}

std::vector<Navigation::Member> Navigation::takeMembers() {
    std::vector<Member> members;
    if (!crowd_) return members;
    for (const Ref<NavMeshAgent>& r : agents_) {
        NavMeshAgent* a = r.get();
        if (!a || a->crowdIndex_ < 0) continue;
        members.push_back({a, positionOf(*crowd_->getAgent(a->crowdIndex_))});
        a->crowdIndex_ = -1;
    }
    crowdCount_ = 0;
    return members;
}

void Navigation::makeCrowd(int capacity) {
    // A crowd has a fixed number of slots; a full one is replaced by one twice the size, and
    // its agents come back where they stood, asking again for their paths.
    const std::vector<Member> members = takeMembers();
    crowd_.reset(dtAllocCrowd());
    crowdCapacity_ = capacity;
    if (!crowd_ || !crowd_->init(capacity, crowdRadius_ * 2.f, mesh_.get())) {
        crowd_.reset();
        crowdCapacity_ = 0;
        log_.error("navigation: out of memory for a crowd of " + std::to_string(capacity) +
                   " agents; agents stay where they are");
        return;
    }
    rejoin(members);
}

void Navigation::rejoin(const std::vector<Member>& members) {
    for (const Member& m : members) {
        NavMeshAgent& a = *m.agent;
        glm::vec3 p;
        if (!crowd_ || !nearestOnMesh(*query_, m.position, kNearestBox, p) || !placeInCrowd(a, p)) {
            a.hasDestination_ = a.arrived_ = a.stopApplied_ = false;
            continue;  // waiting again: the next update tries from its transform
        }
        if (!a.hasDestination_) continue;
        // The destination snaps onto this mesh afresh (it may have been rebuilt).
        glm::vec3 d;
        if (!nearestOnMesh(*query_, a.destination_, kNearestBox, d)) {
            a.hasDestination_ = a.arrived_ = a.stopApplied_ = false;
            continue;
        }
        a.destination_ = d;
        if (!a.arrived_ && !a.stopApplied_) requestTarget(a);
    }
}

bool Navigation::requestTarget(NavMeshAgent& agent) {
    dtPolyRef ref = 0;
    glm::vec3 p;
    agent.arrived_ = false;
    agent.stopApplied_ = false;
    if (!nearestOnMesh(*query_, agent.destination_, glm::vec3(0.1f), p, &ref) ||
        !crowd_->requestMoveTarget(agent.crowdIndex_, ref, &p.x)) {
        agent.hasDestination_ = false;
        return false;
    }
    return true;
}

void Navigation::applyParams(NavMeshAgent& agent, float maxSpeed) {
    const dtCrowdAgentParams params =
        crowdParams(agent.radius, agent.height, maxSpeed, agent.acceleration);
    crowd_->updateAgentParameters(agent.crowdIndex_, &params);
    agent.appliedSpeed_ = maxSpeed;
    agent.appliedAcceleration_ = agent.acceleration;
    agent.appliedRadius_ = agent.radius;
    agent.appliedHeight_ = agent.height;
}

void Navigation::reportOffMesh(NavMeshAgent& agent) {
    if (agent.reportedNoMesh_) return;
    agent.reportedNoMesh_ = true;
    if (!mesh_)
        log_.error("NavMeshAgent on '" + agent.name() +
                   "': the scene has no navigation mesh; it stays where it is");
    else
        log_.error("NavMeshAgent on '" + agent.name() + "': no point of the navigation mesh near " +
                   describePoint(agent.transform().position()) + "; it stays where it is");
}

// ---- the frame ----

void Navigation::afterUpdate(Engine& engine) {
    if (waiting() > 0) {
        // By index: joining may remake the crowd but never changes this list.
        for (std::size_t i = 0; i < agents_.size(); ++i) {
            NavMeshAgent* a = agents_[i].get();
            if (!a || a->crowdIndex_ >= 0) continue;
            if (!mesh_ || !join(*a)) reportOffMesh(*a);
        }
    }
    const float dt = engine.time().deltaTime();
    if (!crowd_ || crowdCount_ == 0 || !(dt > 0)) return;
    for (std::size_t i = 0; i < agents_.size(); ++i)
        if (NavMeshAgent* a = agents_[i].get(); a && a->crowdIndex_ >= 0) beforeStep(*a);
    crowd_->update(dt, nullptr);
    for (std::size_t i = 0; i < agents_.size(); ++i)
        if (NavMeshAgent* a = agents_[i].get(); a && a->crowdIndex_ >= 0) afterStep(*a, dt);
}

void Navigation::beforeStep(NavMeshAgent& agent) {
    const glm::vec3 now = agent.transform().position();
    if (glm::any(glm::greaterThan(glm::abs(now - agent.written_), glm::vec3(kMovedByCode)))) {
        if (!warp(agent, now)) {
            // Moved off the mesh: it waits, and joins again once it is back near it.
            if (agent.crowdIndex_ >= 0) leave(agent);
            agent.hasDestination_ = agent.arrived_ = agent.stopApplied_ = false;
            reportOffMesh(agent);
            return;
        }
    }
    const int index = agent.crowdIndex_;
    const dtCrowdAgent* ca = crowd_->getAgent(index);

    if (agent.isStopped && !agent.stopApplied_ && agent.hasDestination_ && !agent.arrived_) {
        const float zero[3] = {0.f, 0.f, 0.f};
        crowd_->requestMoveVelocity(index, zero);
        agent.stopApplied_ = true;
    } else if (!agent.isStopped && agent.stopApplied_) {
        agent.stopApplied_ = false;
        if (agent.hasDestination_) requestTarget(agent);
    }

    // Braking: no faster than what still stops at the stopping point at this acceleration.
    // The straight distance is a lower bound of the path's, so most frames skip the corners.
    float maxSpeed = agent.speed;
    if (agent.autoBraking && agent.hasDestination_ && !agent.arrived_ &&
        ca->targetState == DT_CROWDAGENT_TARGET_VALID && agent.acceleration > 0) {
        const float stopAt = std::max(agent.stoppingDistance, kArrivalTolerance);
        const float reach = stopAt + agent.speed * agent.speed / (2.f * agent.acceleration);
        if (straightDistance2(*ca, agent.destination_) < reach * reach) {
            const float left = distanceAlongCorners(*ca, agent.destination_) - stopAt;
            const float brake = std::sqrt(2.f * agent.acceleration * std::max(left, 0.f));
            maxSpeed = std::min(agent.speed, std::max(brake, kCreepSpeed));
        }
    }
    if (maxSpeed != agent.appliedSpeed_ || agent.acceleration != agent.appliedAcceleration_ ||
        agent.radius != agent.appliedRadius_ || agent.height != agent.appliedHeight_)
        applyParams(agent, maxSpeed);
}

void Navigation::afterStep(NavMeshAgent& agent, float dt) {
    const int index = agent.crowdIndex_;
    const dtCrowdAgent* ca = crowd_->getAgent(index);
    const float stopAt = std::max(agent.stoppingDistance, kArrivalTolerance);
    if (agent.hasDestination_ && !agent.arrived_ && !agent.stopApplied_ &&
        ca->targetState == DT_CROWDAGENT_TARGET_VALID &&
        straightDistance2(*ca, agent.destination_) <= stopAt * stopAt &&
        distanceAlongCorners(*ca, agent.destination_) <= stopAt) {
        // Arrived: it stands still from now on, holding its destination.
        const float zero[3] = {0.f, 0.f, 0.f};
        crowd_->requestMoveVelocity(index, zero);
        dtCrowdAgent* editable = crowd_->getEditableAgent(index);
        std::fill(editable->vel, editable->vel + 3, 0.f);
        std::fill(editable->nvel, editable->nvel + 3, 0.f);
        std::fill(editable->dvel, editable->dvel + 3, 0.f);
        agent.arrived_ = true;
    }
    Transform& t = agent.transform();
    t.setPosition(positionOf(*ca) + glm::vec3(0.f, agent.baseOffset, 0.f));
    agent.written_ = t.position();
    if (agent.updateRotation && agent.angularSpeed > 0)
        turnToward(t, glm::vec3(ca->vel[0], ca->vel[1], ca->vel[2]),
                   agent.angularSpeed * kPi / 180.f * dt);
}

}  // namespace engine
