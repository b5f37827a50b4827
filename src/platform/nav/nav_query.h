#pragma once
// Small Detour queries the service and its agents share.
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <glm/vec3.hpp>

namespace engine {

// The mesh point nearest `p` among the polygons inside the box of `halfExtents` around it.
bool nearestOnMesh(const dtNavMeshQuery& query, glm::vec3 p, glm::vec3 halfExtents, glm::vec3& out,
                   dtPolyRef* polyRef = nullptr);

// From the agent through its steering corners, then straight on to `target`.
float distanceAlongCorners(const dtCrowdAgent& agent, glm::vec3 target);

}  // namespace engine
