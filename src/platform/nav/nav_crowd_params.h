#pragma once
// The crowd parameters an agent walks with, shared by the service and the benchmarks that
// drive DetourCrowd directly (so both measure the same steering work).
#include <DetourCrowd.h>

#include <algorithm>

namespace engine {

// Half extents of the box searched for the mesh point nearest an agent or a destination.
inline constexpr float kNearestAcross = 2.f, kNearestUp = 4.f;

inline dtCrowdAgentParams crowdParams(float radius, float height, float maxSpeed,
                                      float acceleration) {
    dtCrowdAgentParams p{};
    const float reach = std::max(radius, 0.1f);  // the ranges must stay above 0
    p.radius = std::max(radius, 0.f);
    p.height = std::max(height, 0.01f);
    p.maxAcceleration = std::max(acceleration, 0.f);
    p.maxSpeed = std::max(maxSpeed, 0.f);
    p.collisionQueryRange = reach * 12.f;
    p.pathOptimizationRange = reach * 30.f;
    p.separationWeight = 2.f;
    // No separation steering: it pushes apart every pair within the query range, so agents
    // with goals close together would never settle. Avoidance and the crowd's overlap
    // resolution keep them apart.
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE |
                    DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    p.userData = nullptr;
    return p;
}

}  // namespace engine
