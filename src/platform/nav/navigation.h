#pragma once
// The Navigation service: the active scene's navigation mesh (Recast builds it, Detour walks
// it) and the crowd of agents on it (DetourCrowd). One per engine.
//
// The mesh is made when a NavMeshSurface wakes, from the static walkable geometry of the
// scene at that moment (see nav_geometry.h for which colliders count), and dropped when that
// surface goes. Where the scene has a baked mesh (nav_mesh_file.h) made from exactly that
// geometry and the surface's settings, it is loaded instead of built: the same mesh, without
// tracing it on the main thread. A baked file made from other inputs is passed over (the
// geometry changed since it was baked, or a rebuild after a gate opened), and a file that
// cannot be read is an error line naming it; either way the mesh is built as without one. Once per
// frame, after every `update` (`afterUpdate`), the crowd moves:
//   1. live agents waiting for a mesh join it (or, with none, say so once);
//   2. agents whose transform was moved by code since the last update are warped there, and
//      changed speeds, sizes and isStopped reach the crowd;
//   3. the crowd steps by the frame's scaled delta time (nothing moves while it is 0);
//   4. agents within their stopping distance stop, braking agents get their speed limit,
//      and every agent's transform takes its crowd position (and turns toward its velocity).
// Everything runs on the main thread, without clocks or randomness: the same frames give the
// same walks.
//
// Wiring: `engine.addService<engine::Navigation>(engine.log())`, and `registerNavigationTypes()`
// once, before scene files are read.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/service.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtCrowd;

namespace engine {

class Log;
class NavMeshAgent;
class NavMeshSurface;

// Frees Detour objects with Detour's own allocator.
struct DetourDeleter {
    void operator()(dtNavMesh* p) const;
    void operator()(dtNavMeshQuery* p) const;
    void operator()(dtCrowd* p) const;
};

// A scene's baked mesh file: where it is, and its name for messages
// ("assets/navmesh/MainScene.navmesh").
struct BakedNavMeshFile {
    std::filesystem::path path;
    std::string name;
};
// The baked mesh file of a scene, by the scene's name, or none.
using BakedNavMeshLookup = std::function<std::optional<BakedNavMeshFile>(std::string_view scene)>;

// What a surface's mesh is made from, as the last build saw it (tools compare baked files
// with it).
struct NavBuildInputs {
    std::uint64_t hash = 0;  // navInputHash of the geometry and the settings
    int colliders = 0;
    std::string surface;  // the name of the surface's object
};

class Navigation final : public Service {
public:
    explicit Navigation(Log& log);
    ~Navigation() override;
    Navigation(const Navigation&) = delete;
    Navigation& operator=(const Navigation&) = delete;

    bool hasMesh() const { return mesh_ != nullptr; }
    // The nearest point on the mesh within `maxDistance` of `near`; none without a mesh.
    std::optional<glm::vec3> samplePosition(glm::vec3 near, float maxDistance) const;
    std::size_t polygonCount() const { return polygons_; }
    // Agents walking on the mesh now (live agents waiting for one are not counted).
    std::size_t crowdSize() const;

    // Builds the mesh for `surface` from the scene's colliders, replacing the one it built
    // before. Refused (error line) when another live surface owns the mesh. For
    // NavMeshSurface; false when there is no mesh afterwards.
    bool build(Engine& engine, NavMeshSurface& surface);
    // Drops the mesh if `surface` built it; agents on it wait for the next one.
    void drop(const NavMeshSurface& surface);

    void afterUpdate(Engine& engine) override;
    void componentRemoving(Engine& engine, Component& component) override;

    // The Detour mesh, for tools and benchmarks that drive Detour directly; null without one.
    dtNavMesh* detourMesh() const { return mesh_.get(); }

    // Where baked meshes are looked up when a surface wakes (none by default: every mesh is
    // built). The program sets this from the content folder.
    void setBakedMeshes(BakedNavMeshLookup lookup) { bakedMeshes_ = std::move(lookup); }
    // Whether the mesh there is now came from a baked file.
    bool meshFromBakedFile() const { return mesh_ && fromBakedFile_; }
    // What the last surface to wake or rebuild asked for; none before that.
    const std::optional<NavBuildInputs>& lastBuildInputs() const { return lastInputs_; }
    // For tools that only need the inputs (the content check): surfaces note what they would
    // build from and make no mesh, and say nothing.
    void setInputsOnly(bool inputsOnly) { inputsOnly_ = inputsOnly; }

private:
    friend class NavMeshAgent;

    // For NavMeshAgent.
    void agentEnabled(NavMeshAgent& agent);
    void agentDisabled(NavMeshAgent& agent);
    bool setDestination(NavMeshAgent& agent, glm::vec3 target);
    bool pathPending(const NavMeshAgent& agent) const;
    bool hasPath(const NavMeshAgent& agent) const;
    float remainingDistance(const NavMeshAgent& agent) const;
    glm::vec3 velocity(const NavMeshAgent& agent) const;
    bool warp(NavMeshAgent& agent, glm::vec3 position);
    void resetPath(NavMeshAgent& agent);

    // Crowd membership and the frame's steps (navigation_crowd.cpp).
    struct Member {
        NavMeshAgent* agent;
        glm::vec3 position;  // on the mesh the crowd walked
    };
    std::size_t waiting() const { return agents_.size() - static_cast<std::size_t>(crowdCount_); }
    bool join(NavMeshAgent& agent);
    bool placeInCrowd(NavMeshAgent& agent, glm::vec3 meshPoint);
    void leave(NavMeshAgent& agent);
    std::vector<Member> takeMembers();
    void makeCrowd(int capacity);
    void rejoin(const std::vector<Member>& members);
    bool requestTarget(NavMeshAgent& agent);
    void applyParams(NavMeshAgent& agent, float maxSpeed);
    void reportOffMesh(NavMeshAgent& agent);
    void beforeStep(NavMeshAgent& agent);
    void afterStep(NavMeshAgent& agent, float dt);
    void dropMesh();
    // The scene's baked mesh, if it was made from `inputs`; an error line for one that cannot
    // be read.
    std::unique_ptr<dtNavMesh, DetourDeleter> loadBaked(Engine& engine, std::uint64_t inputs,
                                                        std::size_t& polygons);

    Log& log_;
    std::unique_ptr<dtNavMesh, DetourDeleter> mesh_;
    std::unique_ptr<dtNavMeshQuery, DetourDeleter> query_;
    std::unique_ptr<dtCrowd, DetourDeleter> crowd_;
    int crowdCapacity_ = 0;
    int crowdCount_ = 0;
    float crowdRadius_ = 0.5f;  // the surface's agent radius: sizes the crowd's search boxes
    std::size_t polygons_ = 0;
    Ref<NavMeshSurface> owner_;
    std::vector<Ref<NavMeshAgent>> agents_;  // every live agent, on the mesh or waiting
    BakedNavMeshLookup bakedMeshes_;
    bool fromBakedFile_ = false;
    bool inputsOnly_ = false;
    std::optional<NavBuildInputs> lastInputs_;
};

// Makes NavMeshSurface and NavMeshAgent findable by name. Idempotent.
void registerNavigationTypes();

}  // namespace engine
