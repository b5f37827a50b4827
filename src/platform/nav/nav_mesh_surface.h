#pragma once
// Marks a scene as walkable. When the surface wakes (awake comes after the whole scene tree is
// built, so every collider of the scene exists by then) the Navigation service makes the
// scene's navigation mesh from its static solid colliders (loading the scene's baked mesh when
// it was made from exactly those, see navigation.h); when the surface goes (onDestroy,
// with its scene) the mesh goes with it. One surface per scene: a second one is reported by
// the content checker and ignored at run time.
//
// The agent sizes describe the walker the mesh is made for: the mesh keeps `agentRadius` away
// from walls, leaves out places lower than `agentHeight`, climbs steps up to `agentMaxClimb`
// metres and slopes up to `agentMaxSlope` degrees. `cellSize` (metres, across) and
// `cellHeight` (metres, up) are the resolution of the voxel grid the mesh is traced from:
// smaller is more exact and slower to build.
#include "platform/core/behaviour.h"

namespace engine {

class NavMeshSurface final : public Behaviour {
public:
    float agentRadius = 0.5f;
    float agentHeight = 2.f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.f;  // degrees
    float cellSize = 0.2f;
    float cellHeight = 0.1f;

    // Builds the mesh again from the colliders as they are now (after a gate opened, say).
    // Agents on the old mesh move to the nearest point of the new one and keep their
    // destinations. False (with an error line) when there is no mesh afterwards.
    bool buildNavMesh();

    void awake() override;
    void onDestroy() override;

    static void describe(TypeInfo<NavMeshSurface>& t);
};

}  // namespace engine
