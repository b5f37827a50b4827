#pragma once
// A navigation mesh baked ahead of play and kept as a file, so that a scene's surface loads it
// when it wakes instead of tracing it from the colliders on the main thread.
//
// The file holds Detour's own tile data, as the builder made it, behind a small header: what
// the mesh was built from (a hash of the walkable triangles and the build settings, see
// `navInputHash`), the tile grid, the polygon and collider counts the build logged, and a
// checksum of everything after it. A mesh made again from those tiles, added in the same order
// to a grid with the same parameters, is the builder's mesh byte for byte: the same polygon
// references, the same paths.
//
// Layout (little-endian, as every target of the game is):
//   "OUTRIDER-NAVMESH" (16 bytes), format version (u32), checksum of the rest (u64, FNV-1a),
//   input hash (u64), polygons (u64), colliders (u32), grid origin (3 f32), tile width and
//   height (2 f32), max tiles and max polygons per tile (2 i32), tile count (u32), then per
//   tile its size in bytes (u32) and Detour's tile data.
//
// Reading never trusts the file: a wrong magic, version or checksum, a size that does not add
// up, or tile data that Detour would misread is a clear error, never a crash.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/nav/nav_geometry.h"
#include "platform/nav/nav_mesh_builder.h"
#include "platform/nav/navigation.h"

namespace engine {

// The hash of everything a build reads: the triangles, the settings and the builder's own
// constants. Equal hashes mean the builder would make the same mesh again.
std::uint64_t navInputHash(const NavGeometry& geometry, const NavBuildSettings& settings);

// What the header says besides the tiles.
struct NavMeshFileInfo {
    std::uint64_t inputHash = 0;
    std::size_t polygons = 0;
    int colliders = 0;
};

// The file's bytes for `mesh`. `mesh` must hold tiles (a built mesh).
std::string encodeNavMeshFile(const dtNavMesh& mesh, const NavMeshFileInfo& info);

struct NavMeshFileRead {
    std::unique_ptr<dtNavMesh, DetourDeleter> mesh;  // null when the file cannot be used
    NavMeshFileInfo info;
    std::string error;  // why not: "truncated: 812 bytes, the header says 4096"
};

// The mesh back from a file's bytes.
NavMeshFileRead decodeNavMeshFile(std::string_view bytes);
// The same from a file on disk ("cannot read the file" when it cannot be read).
NavMeshFileRead readNavMeshFile(const std::filesystem::path& path);

}  // namespace engine
