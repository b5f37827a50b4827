/*
 * Owns one scene's navigation mesh together with the query and crowd that work on it, and answers
 * the agents that walk there. A surface triggers a build, which loads a baked mesh when its input
 * hash matches and traces a new one otherwise, then moves the agents across. Agents are held in a
 * list while enabled and have a crowd slot only while on a mesh, so listIndex_ and crowdIndex_ are
 * checked before the crowd is touched. The crowd and query point into the mesh and have to be
 * released before it.
 */
#include "platform/nav/navigation.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <glm/geometric.hpp>

#include "platform/core/engine.h"
#include "platform/nav/nav_crowd_params.h"
#include "platform/nav/nav_geometry.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_mesh_builder.h"
#include "platform/nav/nav_mesh_file.h"
#include "platform/nav/nav_mesh_surface.h"
#include "platform/nav/nav_query.h"

namespace engine {

void DetourDeleter::operator()(dtNavMesh* p) const {
    // Detour objects come from Detour's own allocator, so a plain delete would not match; each
    // type has its own free function.
    dtFreeNavMesh(p);
}
void DetourDeleter::operator()(dtNavMeshQuery* p) const {
    dtFreeNavMeshQuery(p);
}
void DetourDeleter::operator()(dtCrowd* p) const {
    dtFreeCrowd(p);
}

Navigation::Navigation(Log& log) : log_(log) {}

Navigation::~Navigation() {
    // The crowd and the query refer to the mesh: they go first.
    crowd_.reset();
    query_.reset();
    mesh_.reset();
}

std::size_t Navigation::crowdSize() const {
    return static_cast<std::size_t>(crowdCount_);
}

std::optional<glm::vec3> Navigation::samplePosition(glm::vec3 near, float maxDistance) const {
    // The negated test turns away NaN as well as negative distances.
    if (!query_ || !(maxDistance >= 0)) return std::nullopt;
    glm::vec3 p;
    if (!nearestOnMesh(*query_, near, glm::vec3(maxDistance), p)) return std::nullopt;
    // The search covers a box, whose corners lie farther out than maxDistance. With a limit of 2,
    // a point 1.5 away on both x and z is inside the box but 2.12 away, so it is dropped here.
    if (glm::distance(p, near) > maxDistance) return std::nullopt;
    return p;
}

// Everything that can fail for the new mesh is done before the old one is replaced. A failed trace
// or query setup drops the old mesh too, since it no longer matches the colliders; a surface that
// is not the owner changes nothing.
bool Navigation::build(Engine& engine, NavMeshSurface& surface) {
    if (const NavMeshSurface* other = owner_.get(); other && other != &surface) {
        log_.error("NavMeshSurface on '" + surface.name() +
                   "': the scene already has a navigation mesh, from '" + other->name() +
                   "'; this one is ignored");
        return false;
    }
    const NavGeometry geometry = collectWalkableGeometry(engine);
    NavBuildSettings settings;
    settings.agentRadius = surface.agentRadius;
    settings.agentHeight = surface.agentHeight;
    settings.agentMaxClimb = surface.agentMaxClimb;
    settings.agentMaxSlope = surface.agentMaxSlope;
    settings.cellSize = surface.cellSize;
    settings.cellHeight = surface.cellHeight;
    const std::uint64_t inputs = navInputHash(geometry, settings);
    // Recorded before the early return, so a run that wants only the inputs gets them without
    // loading or tracing, and the current mesh stays. The false returned then is no error.
    lastInputs_ = NavBuildInputs{inputs, geometry.colliders, surface.name()};
    if (inputsOnly_) return false;

    std::size_t polygons = 0;
    std::unique_ptr<dtNavMesh, DetourDeleter> mesh = loadBaked(engine, inputs, polygons);
    const bool baked = mesh != nullptr;
    if (!baked) {
        NavBuildResult built = buildNavMesh(geometry, settings);
        if (!built.mesh) {
            log_.error("NavMeshSurface on '" + surface.name() + "': " + built.error +
                       "; there is no navigation mesh");
            dropMesh();
            return false;
        }
        mesh = std::move(built.mesh);
        polygons = built.polygons;
    }
    auto query = std::unique_ptr<dtNavMeshQuery, DetourDeleter>(dtAllocNavMeshQuery());
    // 2048 is the size of the query's node pool, which limits how far one path search can spread.
    if (!query || dtStatusFailed(query->init(mesh.get(), 2048))) {
        log_.error("NavMeshSurface on '" + surface.name() +
                   "': out of memory for mesh queries; there is no navigation mesh");
        dropMesh();
        return false;
    }
    // Agents on the old mesh (a rebuild) move over to the new one where they stand.
    const std::vector<Member> members = takeMembers();
    // Crowd, then query, then mesh: each assignment frees the old object, and this order frees a
    // user before what it points to.
    crowd_.reset();
    query_ = std::move(query);
    mesh_ = std::move(mesh);
    polygons_ = polygons;
    fromBakedFile_ = baked;
    owner_ = &surface;
    crowdRadius_ = std::max(surface.agentRadius, 0.1f);
    // The first crowd has room for 32 agents; a rebuild asks for no less than the present
    // capacity, so a crowd that had 64 places gets 64 again.
    makeCrowd(std::max(crowdCapacity_, 32));
    // Needs the new mesh, query and crowd in place, so it comes last.
    rejoin(members);
    // The same line either way: a loaded mesh is the mesh a build would have made.
    log_.info("navigation mesh: " + std::to_string(polygons_) + " polygons from " +
              std::to_string(geometry.colliders) + " colliders");
    return true;
}

std::unique_ptr<dtNavMesh, DetourDeleter> Navigation::loadBaked(Engine& engine,
                                                                std::uint64_t inputs,
                                                                std::size_t& polygons) {
    // Having no lookup set, or no file for the scene, is normal and passes silently; an unusable
    // file is logged below. In each case null sends the caller on to trace the mesh, and polygons
    // is written only on success.
    if (!bakedMeshes_) return nullptr;
    const std::optional<BakedNavMeshFile> file = bakedMeshes_(engine.scenes().activeSceneName());
    if (!file) return nullptr;
    NavMeshFileRead read = readNavMeshFile(file->path);
    if (!read.mesh) {
        log_.error(file->name + ": " + read.error +
                   "; the navigation mesh is built instead (outrider bake-nav makes the file "
                   "again)");
        return nullptr;
    }
    // Made from other colliders or settings: the scene changed since (which `outrider check`
    // reports), or this is a rebuild after the colliders moved. The build below is right.
    if (read.info.inputHash != inputs) return nullptr;
    polygons = read.info.polygons;
    // The move has to be spelled out: read.mesh is a member of a local, which a return statement
    // does not move by itself.
    return std::move(read.mesh);
}

void Navigation::drop(const NavMeshSurface& surface) {
    // A second surface that was ignored owns nothing, so its removal leaves the mesh alone.
    // Calling this twice does no harm, as dropMesh clears the owner.
    if (owner_.get() == &surface) dropMesh();
}

void Navigation::dropMesh() {
    // Everyone on the mesh waits for the next one; destinations on this one mean nothing there.
    for (const Member& m : takeMembers()) {
        // listIndex_ is left as it is here: the agents remain enabled and can join a later mesh.
        m.agent->hasDestination_ = false;
        m.agent->arrived_ = false;
        m.agent->stopApplied_ = false;
        m.agent->reportedNoMesh_ = false;
    }
    crowd_.reset();
    query_.reset();
    mesh_.reset();
    // The next build starts again from the minimum capacity instead of the size this crowd had.
    crowdCapacity_ = 0;
    polygons_ = 0;
    fromBakedFile_ = false;
    owner_.reset();
}

void Navigation::componentRemoving(Engine&, Component& component) {
    // Hooks have already run (onDisable, onDestroy); this is what is left if one threw.
    if (auto* agent = dynamic_cast<NavMeshAgent*>(&component)) {
        // After a normal onDisable the index is already -1 and nothing happens.
        if (agent->listIndex_ >= 0) agentDisabled(*agent);
    } else if (auto* surface = dynamic_cast<NavMeshSurface*>(&component)) {
        drop(*surface);
    }
}

// ---- what agents ask ----

void Navigation::agentEnabled(NavMeshAgent& agent) {
    // A repeated call changes nothing, so an agent has one entry in the list at most.
    if (agent.listIndex_ >= 0) return;
    agent.listIndex_ = static_cast<int>(agents_.size());
    agents_.emplace_back(&agent);
    agent.crowdIndex_ = -1;
    agent.hasDestination_ = agent.arrived_ = agent.stopApplied_ = false;
    // Without a mesh the agent just waits in the list; with one, failing to join is reported.
    if (mesh_ && !join(agent)) reportOffMesh(agent);
}

void Navigation::agentDisabled(NavMeshAgent& agent) {
    if (agent.listIndex_ < 0) return;
    if (agent.crowdIndex_ >= 0) leave(agent);
    const auto i = static_cast<std::size_t>(agent.listIndex_);
    // The last entry fills the gap, so removal takes constant time but does not keep the order.
    // With five agents, removing index 1 moves the one at 4 to 1 and its listIndex_ must follow.
    // The moved handle may be empty, hence the test.
    if (i + 1 != agents_.size()) {
        agents_[i] = agents_.back();
        if (NavMeshAgent* moved = agents_[i].get()) moved->listIndex_ = static_cast<int>(i);
    }
    agents_.pop_back();
    agent.listIndex_ = -1;
    agent.hasDestination_ = agent.arrived_ = agent.stopApplied_ = false;
}

bool Navigation::setDestination(NavMeshAgent& agent, glm::vec3 target) {
    if (agent.listIndex_ < 0) return false;
    // An agent enabled before the mesh existed may not have joined yet, so it gets a try here.
    if (agent.crowdIndex_ < 0 && !(mesh_ && join(agent))) return false;
    glm::vec3 p;
    // Returns before the agent's fields are written, so a target off the mesh leaves the earlier
    // destination in force.
    if (!nearestOnMesh(*query_, target, glm::vec3(kNearestAcross, kNearestUp, kNearestAcross), p))
        return false;
    const dtCrowdAgent* ca = crowd_->getAgent(agent.crowdIndex_);
    // The same point again (a follower re-aiming every frame at a goal that stands still)
    // keeps the path, or the arrival, that it already has.
    if (agent.hasDestination_ && p == agent.destination_ &&
        ca->targetState != DT_CROWDAGENT_TARGET_FAILED)
        return true;
    agent.destination_ = p;
    agent.hasDestination_ = true;
    return requestTarget(agent);
}

bool Navigation::pathPending(const NavMeshAgent& agent) const {
    if (agent.crowdIndex_ < 0 || !agent.hasDestination_ || agent.arrived_) return false;
    const unsigned char s = crowd_->getAgent(agent.crowdIndex_)->targetState;
    return s == DT_CROWDAGENT_TARGET_REQUESTING || s == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           s == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

bool Navigation::hasPath(const NavMeshAgent& agent) const {
    if (agent.crowdIndex_ < 0 || !agent.hasDestination_) return false;
    // For an arrived or held agent the flags answer, whatever target state the crowd has for it.
    if (agent.arrived_ || agent.stopApplied_) return true;
    const unsigned char s = crowd_->getAgent(agent.crowdIndex_)->targetState;
    // REQUESTING is missing here but counts in pathPending, while the two waiting states are in
    // both, so an agent can have a path and a pending one together.
    return s == DT_CROWDAGENT_TARGET_VALID || s == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           s == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

float Navigation::remainingDistance(const NavMeshAgent& agent) const {
    // Also 0 while a request is still in its first state, so a caller has to look at pathPending
    // before taking 0 for arrival.
    if (!hasPath(agent)) return 0.f;
    const dtCrowdAgent* ca = crowd_->getAgent(agent.crowdIndex_);
    // Straight line, ignoring walls: from (0, 0, 0) to (3, 0, 4) it gives 5 even if the path goes
    // round a building.
    if (agent.arrived_ || agent.stopApplied_)
        return glm::distance(glm::vec3(ca->npos[0], ca->npos[1], ca->npos[2]), agent.destination_);
    return distanceAlongCorners(*ca, agent.destination_);
}

glm::vec3 Navigation::velocity(const NavMeshAgent& agent) const {
    if (agent.crowdIndex_ < 0) return glm::vec3(0.f);
    const dtCrowdAgent* ca = crowd_->getAgent(agent.crowdIndex_);
    return {ca->vel[0], ca->vel[1], ca->vel[2]};
}

bool Navigation::warp(NavMeshAgent& agent, glm::vec3 position) {
    if (agent.listIndex_ < 0 || !mesh_) return false;
    glm::vec3 p;
    // The position given is the object's, which stands baseOffset above the mesh: at height 3 with
    // an offset of 1 the search starts from 2.
    const glm::vec3 feet = position - glm::vec3(0.f, agent.baseOffset, 0.f);
    if (!nearestOnMesh(*query_, feet, glm::vec3(kNearestAcross, kNearestUp, kNearestAcross), p))
        return false;
    // The mesh point was found first, so a position off the mesh leaves the agent in its slot.
    if (agent.crowdIndex_ >= 0) leave(agent);
    if (!placeInCrowd(agent, p)) return false;
    // The agent was placed anew, so its target is asked for again. A held agent gets none, or the
    // warp would set it walking.
    if (agent.hasDestination_ && !agent.stopApplied_) requestTarget(agent);
    return true;
}

void Navigation::resetPath(NavMeshAgent& agent) {
    if (agent.crowdIndex_ >= 0) crowd_->resetMoveTarget(agent.crowdIndex_);
    // Cleared even for an agent without a crowd slot, so it does not set off for an old
    // destination when it joins later.
    agent.hasDestination_ = agent.arrived_ = agent.stopApplied_ = false;
}

void registerNavigationTypes() {
    TypeRegistry::global().add<NavMeshSurface>();
    TypeRegistry::global().add<NavMeshAgent>();
}

}  // namespace engine
