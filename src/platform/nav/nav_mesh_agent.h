#pragma once
// A walker on the navigation mesh, moved by the Navigation service's crowd (DetourCrowd): it
// finds its way to a destination around obstacles, steers around other agents, and its
// object's transform follows it once per frame, after `update`.
//
// - Joining: a live agent joins the crowd at the nearest mesh point to its position (its
//   transform is put there), at once when the mesh exists and otherwise at the next crowd
//   update after it appears. In a scene without a mesh it writes one error line and stays.
//   Disabling it (or its object) takes it out of the crowd; it forgets its destination.
// - Destinations: `setDestination` snaps the point onto the mesh and asks the crowd for a
//   path. `pathPending` is true from that call until the crowd has a valid path, so
//   "!pathPending() && remainingDistance() < d" never mistakes a fresh request for arrival.
// - Arrival: once the remaining distance is within `stoppingDistance` (or within 5 cm when it
//   is 0) the agent stops where it is: its velocity is 0 from that frame, `hasPath` stays
//   true and `remainingDistance` keeps reporting the straight distance to the destination.
//   With `autoBraking` it slows down before that point as its acceleration allows, so it
//   arrives without overshooting; without, it walks at full speed up to it and stops dead.
//   (The crowd always eases the last two radii before the destination itself.)
// - Moving it by code: a transform written since the last crowd update (by anything but the
//   crowd) warps the agent there, as `warp` does, keeping its destination.
// - Rotation: with `updateRotation` the object turns about the vertical axis toward its
//   velocity at up to `angularSpeed` degrees per second (pitch and roll are dropped).
// - The object's position is the crowd position raised by `baseOffset`.
// Changes to speed, acceleration, radius and height apply at the next crowd update.
#include <glm/vec3.hpp>

#include "platform/core/behaviour.h"

namespace engine {

class Navigation;

class NavMeshAgent final : public Behaviour {
public:
    float speed = 3.5f;          // metres per second
    float angularSpeed = 120.f;  // degrees per second
    float acceleration = 8.f;    // metres per second squared
    float stoppingDistance = 0.f;
    float radius = 0.5f;
    float height = 2.f;
    float baseOffset = 0.f;
    bool autoBraking = true;
    bool updateRotation = true;
    bool isStopped = false;  // holds the agent (it slows to a stop) without losing its path

    // Asks for a path to the mesh point nearest `target` (searched within 2 m across and 4 m
    // up or down). False when the agent is not on a mesh or no mesh point is near `target`;
    // the previous destination then stays.
    bool setDestination(glm::vec3 target);
    // The destination as snapped onto the mesh; the agent's own position when it has none.
    glm::vec3 destination() const;
    // A destination was asked for and the crowd has no valid path to it yet.
    bool pathPending() const;
    // Along the path: from the agent through the crowd's next corners (it looks at most four
    // ahead), then straight from the last corner to the destination, so it is exact on the
    // last stretch and a lower bound before. 0 with no path; straight to the destination
    // once arrived.
    float remainingDistance() const;
    // World metres per second, as the crowd moved the agent in the last update; 0 off the
    // mesh and once arrived.
    glm::vec3 velocity() const;
    // The agent is walking a path (complete or still being extended) or has arrived at the
    // end of one.
    bool hasPath() const;
    bool isOnNavMesh() const;
    // Moves the agent to the mesh point nearest `position` at once, keeping its destination.
    // False (and nothing moves) when there is no mesh or no mesh point near it.
    bool warp(glm::vec3 position);
    // Forgets the destination; the agent slows to a stop.
    void resetPath();

    void onEnable() override;
    void onDisable() override;

    static void describe(TypeInfo<NavMeshAgent>& t);

private:
    friend class Navigation;
    Navigation* navigation() const;

    // Bookkeeping of the Navigation service; meaningless outside it.
    int crowdIndex_ = -1;  // slot in the crowd; -1 while off the mesh
    int listIndex_ = -1;   // place in the service's list of live agents
    glm::vec3 destination_{0.f};
    glm::vec3 written_{0.f};  // world position the crowd last gave the transform
    bool hasDestination_ = false;
    bool arrived_ = false;
    bool stopApplied_ = false;  // the crowd holds the agent for isStopped
    bool reportedNoMesh_ = false;
    // Parameters as the crowd has them (the maximum speed possibly braked below `speed`).
    float appliedSpeed_ = -1.f, appliedAcceleration_ = -1.f, appliedRadius_ = -1.f,
          appliedHeight_ = -1.f;
};

}  // namespace engine
