#pragma once
// The frame's draw list kept from frame to frame, so that what stands still costs next to
// nothing: the engine's objects are walked again only when its structure has changed (an
// object or component made, removed, switched on or off, moved in the hierarchy), and a mesh
// that has kept its pose and look for a while joins the scenery, batches of items of one mesh
// near one another that the renderer keeps on the GPU and draws a batch at a time. Each frame
// a scenery item is only checked (its transform and parents not written since the last frame,
// its mesh's fields as they were); one that moved or changed leaves its batch and is listed
// per frame again, like everything that moves. Figures' parts, their bodies, and what has an
// outline, a flash or see-through colour never join. Pure C++, no GL.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "client/world/draw_list.h"

namespace engine {
class Engine;
class MeshRenderer;
class ParticleSystem;
struct Texture;
class Transform;
}  // namespace engine

namespace client::world {

class Frustum;

// What items share a batch: one mesh, one way of facing, one place and size class.
struct BatchKey {
    Shape shape = Shape::Box;
    float capsuleRatio = 1.f;
    bool twoSided = false;
    bool mirrored = false;
    int cellX = 0, cellZ = 0;  // kBatchCellMetres squares of the ground
    int sizeClass = 0;         // the bounding radius's power of four
    friend bool operator==(const BatchKey&, const BatchKey&) = default;
};

struct BatchKeyHash {
    std::size_t operator()(const BatchKey& key) const;
};

struct SceneryBatch {
    BatchKey key;
    std::vector<DrawItem> items;  // owner is null: the objects may be gone by the time it is read
    BoundingSphere bounds{};      // holds every item's bounding sphere
    float smallestRadius = 0.f, largestRadius = 0.f;
    // Counts every change to `items`, so the GPU copy knows when to follow.
    std::uint64_t generation = 0;
};

// How one view draws a batch: not at all, all at once (with the fine or the coarse mesh), or
// item by item, when its items would not all be drawn alike (some under a pixel, some small
// enough for the coarse mesh and some not), so each is treated as if it were listed.
enum class BatchShows { Hidden, Fine, Coarse, EachItem };
BatchShows batchShows(const SceneryBatch& batch, const Frustum& frustum, glm::vec3 eye,
                      float projectionYScale, int viewHeightPixels);
// An item's bounding radius in pixels on such a view (distance above the radius).
float pixelsOnScreen(float radius, float distance, float projectionYScale, int viewHeightPixels);
// Under this many pixels of radius an item is left out, and a round one drawn coarse.
constexpr float kSmallestPixels = 0.6f;
constexpr float kCoarseBelowPixels = 40.f;

class SceneryCache {
public:
    static constexpr float kBatchCellMetres = 64.f;
    // A mesh joins the scenery after this many frames without moving or changing.
    static constexpr int kQuietFrames = 10;

    // Refills `list` with what is not scenery this frame and brings the batches up to date;
    // as collectDrawList, with the scenery drawn from `batches()` instead.
    void update(const engine::Engine& engine, DrawList& list, TextureColours* textures,
                FigureMotion* motion);

    // Batches may be empty (their items all gone); their places are kept.
    const std::vector<SceneryBatch>& batches() const { return batches_; }
    // How many times the objects were walked (for tests and measurements).
    std::uint64_t walks() const { return walks_; }

private:
    struct Look {
        engine::MeshKind kind = engine::MeshKind::Box;
        glm::vec4 color{0.f}, outline{0.f}, flash{0.f};
        glm::vec3 size{0.f}, center{0.f};
        std::string material, texture;
        friend bool operator==(const Look&, const Look&) = default;
    };
    struct Record {
        const engine::MeshRenderer* mesh = nullptr;
        const engine::Transform* transform = nullptr;
        const engine::Texture* texture = nullptr;  // what its material is drawn with now
        bool mayJoin = false;                      // not part of a figure
        int quietFrames = 0;
        int batch = -1;  // its batch while it is scenery
        std::uint32_t slot = 0;
        Look look;
    };

    void walk(const engine::Engine& engine);
    Look lookOf(const Record& record) const;
    bool joinable(const Record& record, const FigureMotion* motion) const;
    void join(std::uint32_t recordIndex, const DrawItem& item);
    void leave(Record& record);
    int batchFor(const BatchKey& key);
    static void rebound(SceneryBatch& batch);

    std::vector<Record> records_;
    std::vector<const engine::ParticleSystem*> effects_;
    std::vector<const engine::GameObject*> walkers_;
    std::vector<SceneryBatch> batches_;
    std::unordered_map<BatchKey, int, BatchKeyHash> batchIndex_;
    std::vector<std::vector<std::uint32_t>> batchRecords_;  // per batch, per slot: its record
    std::vector<bool> reboundDue_;
    DrawList scratch_;
    const TextureColours* textures_ = nullptr;
    std::uint64_t structureVersion_ = ~std::uint64_t{0};
    std::size_t materialCount_ = 0;
    std::uint32_t poseEpoch_ = 0;
    std::uint64_t walks_ = 0;
    bool walked_ = false;
};

}  // namespace client::world
