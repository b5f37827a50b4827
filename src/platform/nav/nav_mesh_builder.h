#pragma once
// Traces a Detour navigation mesh from a triangle soup with Recast.
//
// The mesh is made of square tiles of `kTileCells` × `kTileCells` voxel columns (25.6 m at the
// default 0.2 m cell), each built on its own with a border so that neighbours join up; a small
// scene is one tile. Per tile: rasterize the triangles (the walkable ones are those whose
// slope is within the agent's), drop spans the agent cannot stand on (ledges, low ceilings,
// steps above its climb), erode by the agent radius, split into watershed regions, trace
// contours, make convex polygons of up to 6 vertices and a height detail mesh. Tiles are built
// on up to 8 threads at once (the call returns when all are done); the result does not depend
// on how many.
//
// Limits: polygon references are 32 bits, of which 22 name a tile and a polygon in it, so a
// mesh of T tiles allows 2^(22 - ceil(log2 T)) polygons per tile (16384 per tile with 256
// tiles); at most 2^14 tiles (about 3.3 km square at the default cell size); a tile keeps up
// to 65535 vertices; heights span at most 8191 cells (819 m at the default cell height).
// Past these the build fails with an error that says which limit and what to change.
#include <memory>
#include <string>

#include "platform/nav/nav_geometry.h"
#include "platform/nav/navigation.h"

namespace engine {

inline constexpr int kTileCells = 128;

struct NavBuildSettings {
    float agentRadius = 0.5f, agentHeight = 2.f, agentMaxClimb = 0.4f, agentMaxSlope = 45.f;
    float cellSize = 0.2f, cellHeight = 0.1f;
};

struct NavBuildResult {
    std::unique_ptr<dtNavMesh, DetourDeleter> mesh;  // null when the build failed
    std::size_t polygons = 0;
    int tiles = 0;      // tiles with polygons
    std::string error;  // why there is no mesh
};

// A mesh with no polygons at all is a failure too ("nothing walkable").
NavBuildResult buildNavMesh(const NavGeometry& geometry, const NavBuildSettings& settings);

}  // namespace engine
