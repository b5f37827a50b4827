/*
 * Wraps Detour's nearest-polygon search and measures the walk left to an agent along its steering
 * corners.
 */
#include "platform/nav/nav_query.h"

#include <glm/geometric.hpp>

namespace engine {

bool nearestOnMesh(const dtNavMeshQuery& query, glm::vec3 p, glm::vec3 halfExtents, glm::vec3& out,
                   dtPolyRef* polyRef) {
    static const dtQueryFilter kFilter;  // every polygon that walks (flag 1), at cost 1
    dtPolyRef ref = 0;
    float nearest[3];
    // Detour also reports success when the box holds no polygon and then leaves the reference 0,
    // so both are tested. On failure the outputs stay untouched.
    if (dtStatusFailed(query.findNearestPoly(&p.x, &halfExtents.x, &kFilter, &ref, nearest)) ||
        ref == 0)
        return false;
    out = {nearest[0], nearest[1], nearest[2]};
    if (polyRef) *polyRef = ref;
    return true;
}

float distanceAlongCorners(const dtCrowdAgent& agent, glm::vec3 target) {
    glm::vec3 from(agent.npos[0], agent.npos[1], agent.npos[2]);
    float d = 0.f;
    // With no corners the loop adds nothing and the result is the straight distance to the target.
    for (int i = 0; i < agent.ncorners; ++i) {
        const glm::vec3 c(agent.cornerVerts[i * 3], agent.cornerVerts[i * 3 + 1],
                          agent.cornerVerts[i * 3 + 2]);
        d += glm::distance(from, c);
        from = c;
    }
    return d + glm::distance(from, target);
}

}  // namespace engine
