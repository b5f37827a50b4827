/*
 * Builds a tiled Detour navigation mesh from the shapes in a geometry. The settings are checked
 * first, then the tile grid is sized and every triangle is marked walkable or not by its slope.
 * Worker threads then run the Recast steps for one tile at a time: solid voxels, filters, regions,
 * contours, polygons and packed tile data. The calling thread adds the finished tiles to the mesh
 * once all workers are done. The result carries either a mesh with at least one polygon or an
 * error text and no mesh.
 */
#include "platform/nav/nav_mesh_builder.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

namespace engine {

namespace {

// Keeps the first error Recast reports, to say why a step failed.
class BuildContext final : public rcContext {
public:
    // Logging stays on because `doLog` needs it; timing is switched off as nothing reads it.
    BuildContext() : rcContext(true) { enableTimer(false); }
    std::string firstError;

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        // Warnings and progress lines are ignored. Later errors are dropped too, since they tend
        // to follow from the first.
        if (category == RC_LOG_ERROR && firstError.empty())
            firstError.assign(msg, static_cast<std::size_t>(len));
    }
};

// The free function is a template argument, so the deleter has no state and the pointers below
// stay the size of a raw one. They release each Recast object on every early return.
template <class T, void (*Free)(T*)>
struct RecastFree {
    void operator()(T* p) const { Free(p); }
};
using Heightfield = std::unique_ptr<rcHeightfield, RecastFree<rcHeightfield, rcFreeHeightField>>;
using Compact = std::unique_ptr<rcCompactHeightfield,
                                RecastFree<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using Contours = std::unique_ptr<rcContourSet, RecastFree<rcContourSet, rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, RecastFree<rcPolyMesh, rcFreePolyMesh>>;
using Detail =
    std::unique_ptr<rcPolyMeshDetail, RecastFree<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

constexpr unsigned short kWalkFlag =
    1;  // every polygon walks; the default query filter wants a flag

// Does not free its data itself. `data` comes from Detour's allocator and must end up either owned
// by the mesh or passed to `dtFree`.
struct Tile {
    unsigned char* data = nullptr;  // Detour tile data, or null for a tile with nothing walkable
    int size = 0;
    int polygons = 0;
};

// The number of bits that can number v different things: 1 gives 0, 5 gives 3 and 8 gives 3.
int ceilLog2(unsigned v) {
    int bits = 0;
    while ((1u << bits) < v) ++bits;
    return bits;
}

// Builds tiles one after another for a single thread. The configuration apart from the bounds is
// fixed in the constructor, and `build` sets the bounds for each tile. The Recast context and
// `error` are changed while building, so two threads must not share a builder.
class TileBuilder {
public:
    // `areas` says which triangles are walkable; shared by every builder of one mesh.
    TileBuilder(const NavGeometry& g, const NavBuildSettings& s,
                const std::vector<unsigned char>& areas, const float* bmin, const float* bmax,
                int maxPolys)
        : g_(g), s_(s), areas_(areas), maxPolys_(maxPolys) {
        rcVcopy(bmin_, bmin);
        rcVcopy(bmax_, bmax);

        cfg_.cs = s.cellSize;
        cfg_.ch = s.cellHeight;
        cfg_.walkableSlopeAngle = s.agentMaxSlope;
        // Recast wants whole cells, and each value is rounded to the strict side: height and
        // radius up, climb down. A height of 1.8 with cells of 0.5 needs 4 cells of headroom, and
        // a climb of 0.4 with cells of 0.25 allows a step of 1 cell.
        cfg_.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
        cfg_.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
        cfg_.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
        // Edges are split at about 12 world units whatever the cell size; cells of 0.5 give 24.
        cfg_.maxEdgeLen = static_cast<int>(12.f / s.cellSize);
        cfg_.maxSimplificationError = 1.3f;
        cfg_.minRegionArea = 8 * 8;
        cfg_.mergeRegionArea = 20 * 20;
        cfg_.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
        cfg_.tileSize = kTileCells;
        // Each tile is built with a margin of its neighbours' geometry, so erosion by the agent
        // radius and the region step see what lies past the edge and adjoining tiles match there.
        // A radius of 0.5 with cells of 0.25 gives 2 + 3 = 5 cells on every side, so the grid is
        // 10 cells wider than the tile.
        cfg_.borderSize = cfg_.walkableRadius + 3;
        cfg_.width = cfg_.tileSize + cfg_.borderSize * 2;
        cfg_.height = cfg_.width;
        cfg_.detailSampleDist = s.cellSize * 6.f;
        cfg_.detailSampleMaxError = s.cellHeight;
    }

    // False on a failure (see `error`); a tile with nothing walkable succeeds with no data.
    bool build(int tx, int ty, Tile& out) {
        const float tileWidth = static_cast<float>(kTileCells) * cfg_.cs;
        const float border = static_cast<float>(cfg_.borderSize) * cfg_.cs;
        // The height range stays that of the whole scene; only x and z are narrowed to the tile
        // and its margin. The tile's y index runs along world z.
        rcVcopy(cfg_.bmin, bmin_);
        rcVcopy(cfg_.bmax, bmax_);
        cfg_.bmin[0] = bmin_[0] + static_cast<float>(tx) * tileWidth - border;
        cfg_.bmin[2] = bmin_[2] + static_cast<float>(ty) * tileWidth - border;
        cfg_.bmax[0] = bmin_[0] + static_cast<float>(tx + 1) * tileWidth + border;
        cfg_.bmax[2] = bmin_[2] + static_cast<float>(ty + 1) * tileWidth + border;

        Heightfield hf(rcAllocHeightfield());
        if (!hf || !rcCreateHeightfield(&ctx_, *hf, cfg_.width, cfg_.height, cfg_.bmin, cfg_.bmax,
                                        cfg_.cs, cfg_.ch))
            return fail("out of memory for the voxel grid");
        for (const NavGeometry::Shape& shape : g_.shapes)
            if (!rasterizeSolid(shape, *hf)) return fail("rasterizing failed");
        // The order matters: this filter can make a span walkable again when it is a low step
        // above a walkable one, which would undo the ledge filter if it ran later.
        rcFilterLowHangingWalkableObstacles(&ctx_, cfg_.walkableClimb, *hf);
        rcFilterLedgeSpans(&ctx_, cfg_.walkableHeight, cfg_.walkableClimb, *hf);
        rcFilterWalkableLowHeightSpans(&ctx_, cfg_.walkableHeight, *hf);

        Compact chf(rcAllocCompactHeightfield());
        if (!chf ||
            !rcBuildCompactHeightfield(&ctx_, cfg_.walkableHeight, cfg_.walkableClimb, *hf, *chf))
            return fail("compacting the voxel grid failed");
        // The compact grid holds all that the later steps need, so the voxel grid is freed early
        // to keep the memory of several workers down.
        hf.reset();
        // An empty tile is a success, here and at the two similar returns below: `out` keeps its
        // null data and the caller skips it.
        if (chf->spanCount == 0) return true;
        // The steps depend on each other: erosion shrinks the walkable area by the agent radius,
        // the distance field measures what is left, and regions grow from that field.
        if (!rcErodeWalkableArea(&ctx_, cfg_.walkableRadius, *chf) ||
            !rcBuildDistanceField(&ctx_, *chf) ||
            !rcBuildRegions(&ctx_, *chf, cfg_.borderSize, cfg_.minRegionArea, cfg_.mergeRegionArea))
            return fail("building regions failed");

        Contours cset(rcAllocContourSet());
        if (!cset ||
            !rcBuildContours(&ctx_, *chf, cfg_.maxSimplificationError, cfg_.maxEdgeLen, *cset))
            return fail("tracing contours failed");
        if (cset->nconts == 0) return true;
        PolyMesh pmesh(rcAllocPolyMesh());
        if (!pmesh || !rcBuildPolyMesh(&ctx_, *cset, cfg_.maxVertsPerPoly, *pmesh))
            return fail(
                "making polygons failed (a tile holds at most 65535 vertices: make "
                "cellSize larger)");
        Detail dmesh(rcAllocPolyMeshDetail());
        if (!dmesh || !rcBuildPolyMeshDetail(&ctx_, *pmesh, *chf, cfg_.detailSampleDist,
                                             cfg_.detailSampleMaxError, *dmesh))
            return fail("making the height detail failed");
        if (pmesh->npolys == 0) return true;
        // `maxPolys_` is the limit the mesh was set up with, so a fuller tile could not be
        // addressed. Testing here gives a message that says what to change.
        if (pmesh->npolys > maxPolys_)
            return fail("a tile has " + std::to_string(pmesh->npolys) + " polygons, more than " +
                        std::to_string(maxPolys_) + " this many tiles allow: make cellSize larger");

        for (int i = 0; i < pmesh->npolys; ++i) {
            // The flag must be set before the next line replaces the area it tests. Walkable
            // polygons move from Recast's area number to Detour area 0, and others get no flag, so
            // the default filter rejects them.
            pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;
            if (pmesh->areas[i] == RC_WALKABLE_AREA) pmesh->areas[i] = 0;
        }
        dtNavMeshCreateParams p;
        // Zeroing leaves the fields not set below, such as those for off-mesh connections, empty
        // with a count of 0.
        std::memset(&p, 0, sizeof p);
        p.verts = pmesh->verts;
        p.vertCount = pmesh->nverts;
        p.polys = pmesh->polys;
        p.polyAreas = pmesh->areas;
        p.polyFlags = pmesh->flags;
        p.polyCount = pmesh->npolys;
        p.nvp = pmesh->nvp;
        p.detailMeshes = dmesh->meshes;
        p.detailVerts = dmesh->verts;
        p.detailVertsCount = dmesh->nverts;
        p.detailTris = dmesh->tris;
        p.detailTriCount = dmesh->ntris;
        p.tileX = tx;
        p.tileY = ty;
        rcVcopy(p.bmin, pmesh->bmin);
        rcVcopy(p.bmax, pmesh->bmax);
        // These three are in world units, unlike the cell counts in `cfg_`.
        p.walkableHeight = s_.agentHeight;
        p.walkableRadius = s_.agentRadius;
        p.walkableClimb = s_.agentMaxClimb;
        p.cs = cfg_.cs;
        p.ch = cfg_.ch;
        // The bounding volume tree lets Detour find the polygons near a point without testing the
        // whole tile.
        p.buildBvTree = true;
        // On success the new block belongs to the caller through `out.data`. Detour copies the
        // arrays into it, so the Recast objects can be freed on return.
        if (!dtCreateNavMeshData(&p, &out.data, &out.size)) return fail("packing the tile failed");
        out.polygons = pmesh->npolys;
        return true;
    }

    std::string error;

private:
    // Fills every column `shape` covers from its lowest to its highest surface. Recast
    // rasterizes surfaces only; a closed shell would leave its inside open, so the shell goes
    // into a scratch grid over the shape's footprint first, and each of its columns becomes one
    // span of the tile (walkable when its top surface is).
    bool rasterizeSolid(const NavGeometry::Shape& shape, rcHeightfield& hf) {
        const float cs = cfg_.cs;
        // The footprint in cells, clipped to the tile's grid. With cells of 0.5 and a grid
        // starting at 0, a shape from x = 1.2 to 2.6 covers cells 2 to 5. A shape wholly to one
        // side ends with x0 above x1, because only one end of each range is clipped on each side.
        const int x0 = std::max(0, static_cast<int>(std::floor((shape.min.x - cfg_.bmin[0]) / cs)));
        const int z0 = std::max(0, static_cast<int>(std::floor((shape.min.z - cfg_.bmin[2]) / cs)));
        const int x1 = std::min(cfg_.width - 1,
                                static_cast<int>(std::floor((shape.max.x - cfg_.bmin[0]) / cs)));
        const int z1 = std::min(cfg_.height - 1,
                                static_cast<int>(std::floor((shape.max.z - cfg_.bmin[2]) / cs)));
        if (x0 > x1 || z0 > z1) return true;  // not in this tile
        const int w = x1 - x0 + 1, h = z1 - z0 + 1;
        // The scratch grid starts on a cell border of the tile and has the same floor and cell
        // height, so its span heights can be copied over without conversion.
        const float smin[3] = {cfg_.bmin[0] + static_cast<float>(x0) * cs, cfg_.bmin[1],
                               cfg_.bmin[2] + static_cast<float>(z0) * cs};
        const float smax[3] = {cfg_.bmin[0] + static_cast<float>(x1 + 1) * cs, cfg_.bmax[1],
                               cfg_.bmin[2] + static_cast<float>(z1 + 1) * cs};
        Heightfield scratch(rcAllocHeightfield());
        if (!scratch || !rcCreateHeightfield(&ctx_, *scratch, w, h, smin, smax, cs, cfg_.ch))
            return false;
        const std::size_t first = static_cast<std::size_t>(shape.firstTriangle);
        if (!rcRasterizeTriangles(&ctx_, g_.verts.data(), g_.vertexCount(),
                                  g_.tris.data() + first * 3, areas_.data() + first,
                                  shape.triangleCount, *scratch, cfg_.walkableClimb))
            return false;
        for (int z = 0; z < h; ++z) {
            for (int x = 0; x < w; ++x) {
                const rcSpan* s = scratch->spans[x + z * w];
                if (!s) continue;
                // Spans in a column are linked from low to high, so the first gives the bottom and
                // the last gives the top and its area. A hollow box with spans 0 to 1 and 19 to 20
                // becomes one span from 0 to 20.
                const unsigned bottom = s->smin;
                while (s->next) s = s->next;
                // Adding the span merges it with those of other shapes it touches in that column,
                // so overlapping colliders join into one solid.
                if (!rcAddSpan(&ctx_, hf, x0 + x, z0 + z, static_cast<unsigned short>(bottom),
                               static_cast<unsigned short>(s->smax),
                               static_cast<unsigned char>(s->area), cfg_.walkableClimb))
                    return false;
            }
        }
        return true;
    }

    bool fail(std::string what) {
        error = std::move(what);
        if (!ctx_.firstError.empty()) error += " (" + ctx_.firstError + ")";
        return false;
    }

    // The references are not owned: geometry, settings and areas must outlive the builder and stay
    // unchanged while workers read them.
    const NavGeometry& g_;
    const NavBuildSettings& s_;
    const std::vector<unsigned char>& areas_;
    int maxPolys_;
    float bmin_[3], bmax_[3];
    rcConfig cfg_{};
    BuildContext ctx_;
};

}  // namespace

NavBuildResult buildNavMesh(const NavGeometry& geometry, const NavBuildSettings& s) {
    NavBuildResult r;
    // Written as negated comparisons so that a value that is not a number is refused as well.
    if (!(s.cellSize > 0) || !(s.cellHeight > 0) || !(s.agentRadius >= 0) || !(s.agentHeight > 0) ||
        !(s.agentMaxClimb >= 0) || !(s.agentMaxSlope > 0)) {
        r.error =
            "cell sizes and agent height and slope must be above 0, agent radius and "
            "climb not below 0";
        return r;
    }
    if (geometry.triangleCount() == 0) {
        r.error =
            "no walkable geometry (no static solid BoxCollider, SphereCollider or "
            "CapsuleCollider in the scene)";
        return r;
    }
    float bmin[3], bmax[3];
    rcCalcBounds(geometry.verts.data(), geometry.vertexCount(), bmin, bmax);
    int gw = 0, gh = 0;
    rcCalcGridSize(bmin, bmax, s.cellSize, &gw, &gh);
    // Rounds up, so one cell beyond two full tiles makes a third.
    const int tw = (gw + kTileCells - 1) / kTileCells, th = (gh + kTileCells - 1) / kTileCells;
    // Multiplied in 64 bits, since a huge scene with tiny cells could overflow an int before the
    // limit is tested.
    const long long tileCount = static_cast<long long>(tw) * th;
    if (tileCount > (1 << 14)) {
        r.error = "the scene spans " + std::to_string(tw) + " x " + std::to_string(th) +
                  " tiles, more than 16384: make cellSize larger";
        return r;
    }
    // Tile and polygon numbers share 22 bits of a 32-bit Detour reference, which leaves the 10
    // bits Detour needs at least for its salt. Six tiles take 3 bits and leave 2^19 = 524288
    // polygons per tile; the most tiles allowed, 16384, take 14 bits and leave 256. This is why
    // smaller cells can bring up the polygon limit.
    const int tileBits = ceilLog2(static_cast<unsigned>(tileCount));
    const int maxPolys = 1 << (22 - tileBits);

    r.mesh.reset(dtAllocNavMesh());
    dtNavMeshParams params;
    rcVcopy(params.orig, bmin);
    params.tileWidth = params.tileHeight = static_cast<float>(kTileCells) * s.cellSize;
    params.maxTiles = static_cast<int>(tileCount);
    params.maxPolys = maxPolys;
    if (!r.mesh || dtStatusFailed(r.mesh->init(&params))) {
        r.mesh.reset();
        r.error = "the tile grid could not be made";
        return r;
    }
    // All triangles start as not walkable, because the marking step only changes those flat
    // enough. Steep ones are still rasterized and so still block the way.
    std::vector<unsigned char> areas(static_cast<std::size_t>(geometry.triangleCount()),
                                     RC_NULL_AREA);
    rcContext quiet(false);
    rcMarkWalkableTriangles(&quiet, s.agentMaxSlope, geometry.verts.data(), geometry.vertexCount(),
                            geometry.tris.data(), geometry.triangleCount(), areas.data());

    // Tiles are independent: workers build them, each with its own builder, taking the next
    // unbuilt tile in turn; they are added (and a failure reported) in tile order afterwards,
    // so the mesh and the first error are the same however the work was shared.
    const int total = static_cast<int>(tileCount);
    std::vector<Tile> tiles(static_cast<std::size_t>(total));
    std::vector<std::string> errors(static_cast<std::size_t>(total));
    std::atomic<int> next{0};
    auto work = [&] {
        TileBuilder builder(geometry, s, areas, bmin, bmax, maxPolys);
        // The atomic counter gives each index to one worker, and each worker writes only the
        // entries at its own index, so the vectors need no lock. They are sized beforehand and
        // must not grow here. With 3 tiles per row, index 7 is column 1, row 2.
        for (int i = next++; i < total; i = next++) {
            if (!builder.build(i % tw, i / tw, tiles[static_cast<std::size_t>(i)]))
                errors[static_cast<std::size_t>(i)] = builder.error;
        }
    };
    const int workers =
        std::min(total, std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 8));
    {
        // The calling thread works too, so one thread fewer is started. Leaving the block joins
        // the threads, and only then are `tiles` and `errors` complete to read.
        std::vector<std::jthread> pool;
        for (int i = 1; i < workers; ++i) pool.emplace_back(work);
        work();
    }
    for (int i = 0; i < total; ++i) {
        Tile& tile = tiles[static_cast<std::size_t>(i)];
        if (r.error.empty() && !errors[static_cast<std::size_t>(i)].empty())
            r.error = errors[static_cast<std::size_t>(i)];
        if (!tile.data) continue;
        // The loop goes on after an error so that the remaining tile data is freed. The mesh takes
        // ownership only when adding succeeds, so data it refused is freed here as well.
        if (!r.error.empty() ||
            dtStatusFailed(r.mesh->addTile(tile.data, tile.size, DT_TILE_FREE_DATA, 0, nullptr))) {
            dtFree(tile.data);
            if (r.error.empty()) r.error = "a tile could not be added";
            continue;
        }
        r.polygons += static_cast<std::size_t>(tile.polygons);
        ++r.tiles;
    }
    if (!r.error.empty()) {
        // Dropping the mesh also frees the tiles it already took, and the counts go back to 0 so
        // that no partial result is reported.
        r.mesh.reset();
        r.polygons = 0;
        r.tiles = 0;
        return r;
    }
    // Every tile can succeed and still be empty, for example when all surfaces are too steep. That
    // is reported as an error and not as an empty mesh.
    if (r.polygons == 0) {
        r.mesh.reset();
        r.error =
            "nothing walkable: no surface is flat enough, wide enough and high enough "
            "for the agent";
    }
    return r;
}

}  // namespace engine
