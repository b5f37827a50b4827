/*
 * Sorts the scene's meshes into those that lie still, kept as items in lasting batches, and those
 * drawn one by one through the frame's draw list. update runs once a frame: it walks the scene
 * again only when its structure or the number of materials changes, then moves records in and out
 * of batches as they rest or change. A record knows its batch and slot, and batchRecords_ names
 * the record behind each slot; the two must agree at all times. Each join or leave raises the
 * batch's generation, which SceneryBuffers::sync compares, and marks its bounds for one recount at
 * the end of the update. batchShows then judges a whole batch for a given view.
 */
#include "client/world/scenery_cache.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "client/world/figure_motion.h"
#include "client/world/view_matrices.h"
#include "platform/anim/animation.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"

namespace client::world {
namespace {

bool isPart(const engine::GameObject& o) {
    return partRole(o.name()) != PartRole::None;
}

// A figure's body: what its parts hang from (figure_motion.h).
bool isBody(const engine::GameObject& o) {
    // Only direct children count, so an object whose parts hang deeper is not itself a body.
    const engine::Transform& t = o.transform();
    for (std::size_t i = 0; i < t.childCount(); ++i)
        if (isPart(t.child(i)->gameObject())) return true;
    return false;
}

// What moves a figure's whole body with it: a body, or an animated object holding one.
bool movesAsFigure(const engine::GameObject& o) {
    if (isPart(o) || isBody(o)) return true;
    // With "Leg Left" under a capsule under an animated object, that top object counts too,
    // because the animation can bob its other children. Without an animation only the capsule and
    // what hangs from it count.
    if (!o.getComponent<engine::Animator>() && !o.getComponent<engine::Animation>()) return false;
    const engine::Transform& t = o.transform();
    for (std::size_t i = 0; i < t.childCount(); ++i)
        if (isBody(t.child(i)->gameObject())) return true;
    return false;
}

// Null when no material is assigned. Otherwise the Materials service picks the texture, and the
// material's own one serves where there is no such service.
const engine::Texture* drawnTexture(const engine::Engine& engine,
                                    const engine::MeshRenderer& mesh) {
    if (!mesh.material.assigned()) return nullptr;
    const auto* materials = engine.findService<engine::Materials>();
    return materials ? &materials->mainTexture(mesh.material) : &mesh.material.mainTexture;
}

// update compares this with the count at the last walk, since another material may change which
// texture drawnTexture finds.
std::size_t materialCount(const engine::Engine& engine) {
    const auto* materials = engine.findService<engine::Materials>();
    return materials ? materials->size() : 0;
}

bool roundShape(Shape shape) {
    return shape == Shape::Sphere || shape == Shape::Capsule || shape == Shape::Cylinder;
}

}  // namespace

std::size_t BatchKeyHash::operator()(const BatchKey& k) const {
    std::size_t h = static_cast<std::size_t>(k.shape);
    const auto mix = [&h](std::size_t v) { h = h * 1000003u ^ v; };
    // Capsule ratios come in steps of an eighth, so eight times the ratio is whole: 1.5 gives 12.
    mix(static_cast<std::size_t>(k.capsuleRatio * 8.f));
    mix(static_cast<std::size_t>(k.twoSided) * 2u + static_cast<std::size_t>(k.mirrored));
    // Cells west or north of the origin are negative; going through 32 bits turns -1 into
    // 4294967295 before it is widened.
    mix(static_cast<std::size_t>(static_cast<std::uint32_t>(k.cellX)));
    mix(static_cast<std::size_t>(static_cast<std::uint32_t>(k.cellZ)));
    mix(static_cast<std::size_t>(static_cast<std::uint32_t>(k.sizeClass)));
    return h;
}

// The radius in pixels: radius 1 at distance 10, with a projection scale of 1 and a view 1000
// pixels high, gives 0.1 * 0.5 * 1000 = 50. The distance must not be 0.
float pixelsOnScreen(float radius, float distance, float projectionYScale, int viewHeightPixels) {
    return radius / distance * projectionYScale * 0.5f * static_cast<float>(viewHeightPixels);
}

BatchShows batchShows(const SceneryBatch& batch, const Frustum& frustum, glm::vec3 eye,
                      float projectionYScale, int viewHeightPixels) {
    if (batch.items.empty() || !frustum.mayShow(batch.bounds.center, batch.bounds.radius))
        return BatchShows::Hidden;
    const float toCentre = glm::distance(batch.bounds.center, eye);
    // Zero when the eye is inside the batch's sphere; largestNear is then false, which also keeps
    // this distance out of the division in pixels.
    const float nearest = std::max(0.f, toCentre - batch.bounds.radius);
    const float farthest = toCentre + batch.bounds.radius;
    const auto pixels = [&](float radius, float distance) {
        return pixelsOnScreen(radius, distance, projectionYScale, viewHeightPixels);
    };
    // Every item shows when even the smallest, farthest one covers enough; none does when even
    // the largest, nearest one is too small (each item's own test: listed_items_show).
    const bool smallestFar = farthest > batch.smallestRadius;
    const bool allShow = !smallestFar || pixels(batch.smallestRadius, farthest) >= kSmallestPixels;
    const bool largestNear = nearest > batch.largestRadius;
    if (largestNear && pixels(batch.largestRadius, nearest) < kSmallestPixels)
        return BatchShows::Hidden;
    // Some items may be too small and others not, so the caller has to test them one at a time.
    if (!allShow) return BatchShows::EachItem;
    // Only round shapes are ever given the coarse mesh, so others need no further test.
    if (!roundShape(batch.key.shape)) return BatchShows::Fine;
    if (!smallestFar || pixels(batch.smallestRadius, farthest) >= kCoarseBelowPixels)
        return BatchShows::Fine;
    if (largestNear && pixels(batch.largestRadius, nearest) < kCoarseBelowPixels)
        return BatchShows::Coarse;
    // The threshold between fine and coarse falls inside the batch, so each item has to choose its
    // own detail.
    return BatchShows::EachItem;
}

// Rebuilds records_ from the scene tree while keeping the batch and slot of meshes that were there
// before, so a structure change does not empty the batches. The new list is built beside the old
// one and swapped in only after the batches have been put in order.
void SceneryCache::walk(const engine::Engine& engine) {
    ++walks_;
    std::unordered_map<const engine::MeshRenderer*, std::size_t> before;
    before.reserve(records_.size());
    for (std::size_t i = 0; i < records_.size(); ++i) before.emplace(records_[i].mesh, i);
    // Where each record of the last walk is in this one (none: it is gone). The batches name
    // their records by index, so they are told of the new places only once the records that
    // leave them have left, while those indices still mean the last walk's list.
    constexpr std::size_t kGone = static_cast<std::size_t>(-1);
    std::vector<std::size_t> placeNow(records_.size(), kGone);
    std::vector<Record> fresh;
    fresh.reserve(records_.size());
    effects_.clear();
    walkers_.clear();

    const auto visit = [&](auto& self, const engine::GameObject& o, bool figure) -> void {
        // An inactive object or one being removed takes its whole subtree out of the walk.
        if (!o.activeInHierarchy() || o.removalPending()) return;
        // Once set, the flag holds for everything below, so a hat deep under a figure's body stays
        // out of the batches too.
        figure = figure || movesAsFigure(o);
        for (const auto& c : o.components()) {
            if (c->removalPending()) continue;
            const engine::Component* component = c.get();
            if (const auto* mesh = dynamic_cast<const engine::MeshRenderer*>(component)) {
                if (!mesh->isActiveAndEnabled()) continue;
                Record r;
                if (auto found = before.find(mesh); found != before.end()) {
                    r = records_[found->second];
                    placeNow[found->second] = fresh.size();
                } else {
                    r.mesh = mesh;
                    r.texture = drawnTexture(engine, *mesh);
                    // lookOf reads the mesh and the texture name, so both have to be set first.
                    r.look = lookOf(r);
                    r.quietFrames = 0;
                    r.batch = -1;
                }
                // A known record gets its texture looked up again but keeps its old look; sameLook
                // in update then notices a changed texture name and takes the record out of its
                // batch.
                r.texture = drawnTexture(engine, *mesh);
                r.transform = &mesh->transform();
                r.mayJoin = !figure;
                fresh.push_back(std::move(r));
            } else if (const auto* effect =
                           dynamic_cast<const engine::ParticleSystem*>(component)) {
                if (effect->isActiveAndEnabled()) effects_.push_back(effect);
            } else if (dynamic_cast<const engine::NavMeshAgent*>(component)) {
                walkers_.push_back(&o);
            }
        }
        const engine::Transform& t = o.transform();
        for (std::size_t i = 0; i < t.childCount(); ++i)
            self(self, t.child(i)->gameObject(), figure);
    };
    for (const auto* roots : {&engine.sceneRoots(), &engine.keptRoots()})
        for (const engine::GameObject* root : *roots) visit(visit, *root, false);

    // What is gone, or is now part of a figure, leaves its batch; then the batches name the
    // records that stay by their new places, which keep their batch and slot.
    for (std::size_t i = 0; i < records_.size(); ++i)
        if (placeNow[i] == kGone || !fresh[placeNow[i]].mayJoin) leave(records_[i]);
    // Every owner still listed has a new place, as the others left just above. Item order is
    // untouched, so no generation rises and nothing is uploaded again for this.
    for (std::vector<std::uint32_t>& owners : batchRecords_)
        for (std::uint32_t& owner : owners) owner = static_cast<std::uint32_t>(placeNow[owner]);
    // This runs after all the leaving, because leave may still change the slot of a record that
    // stays when it fills a gap.
    for (std::size_t i = 0; i < records_.size(); ++i)
        if (placeNow[i] != kGone) {
            fresh[placeNow[i]].batch = records_[i].batch;
            fresh[placeNow[i]].slot = records_[i].slot;
        }
    records_.swap(fresh);
    structureVersion_ = engine.structureVersion();
    materialCount_ = materialCount(engine);
}

SceneryCache::Look SceneryCache::lookOf(const Record& r) const {
    const engine::MeshRenderer& m = *r.mesh;
    Look look;
    look.kind = m.mesh;
    look.color = m.color;
    look.outline = m.outline;
    look.flash = m.flash;
    look.size = m.size;
    look.center = m.center;
    look.material = m.material.name;
    if (r.texture) look.texture = r.texture->name;
    return look;
}

// Compared field by field, so that a look that stayed costs no copies.
static bool sameLook(const engine::MeshRenderer& m, const engine::Texture* texture,
                     const auto& look) {
    // Without a texture its name is not compared; the material name still is.
    return m.mesh == look.kind && m.color == look.color && m.outline == look.outline &&
           m.flash == look.flash && m.size == look.size && m.center == look.center &&
           m.material.name == look.material && (!texture || texture->name == look.texture);
}

// Batches hold only fully opaque meshes with no outline or flash, outside any figure.
// FigureMotion's matrix for an object also carries the meshes of its children, hence the look at
// the parent as well.
bool SceneryCache::joinable(const Record& r, const FigureMotion* motion) const {
    if (!r.mayJoin || r.look.color.a < 1.f || r.look.outline.a > 0.f || r.look.flash.a > 0.f)
        return false;
    if (!motion) return true;
    const engine::GameObject* owner = &r.mesh->gameObject();
    if (motion->adjustment(owner)) return false;
    const engine::Transform* parent = r.transform->parent();
    return !(parent && motion->adjustment(&parent->gameObject()));
}

// Batches are only ever appended, even if they later run empty, so an index held by a record or by
// SceneryBuffers keeps its meaning. The three lists grow together, one entry per batch.
int SceneryCache::batchFor(const BatchKey& key) {
    if (auto found = batchIndex_.find(key); found != batchIndex_.end()) return found->second;
    batchIndex_.emplace(key, static_cast<int>(batches_.size()));
    batches_.push_back(SceneryBatch{key, {}, {}, 0.f, 0.f, 0});
    batchRecords_.emplace_back();
    reboundDue_.push_back(false);
    return static_cast<int>(batches_.size() - 1);
}

void SceneryCache::join(std::uint32_t recordIndex, const DrawItem& item) {
    BatchKey key;
    key.shape = item.shape;
    key.capsuleRatio = item.capsuleRatio;
    key.twoSided = item.twoSided;
    key.mirrored = item.mirrored;
    // floor keeps cells even across the origin, where a plain cast would merge the cells on both
    // sides of 0.
    key.cellX = static_cast<int>(std::floor(item.bounds.center.x / kBatchCellMetres));
    key.cellZ = static_cast<int>(std::floor(item.bounds.center.z / kBatchCellMetres));
    // One class spans a factor of four in radius, which keeps the smallest and largest item of a
    // batch close enough for batchShows to decide for all. Radius 1 up to 4 is class 0, radius 5
    // is class 1 (half of 2.32, rounded down) and 0.5 is class -1. The lower limit keeps a radius
    // of 0 out of the logarithm.
    key.sizeClass =
        static_cast<int>(std::floor(0.5f * std::log2(std::max(item.bounds.radius, 1e-3f))));
    const int b = batchFor(key);
    // Taken only after batchFor, whose push_back may move the batches in memory.
    SceneryBatch& batch = batches_[static_cast<std::size_t>(b)];
    Record& r = records_[recordIndex];
    r.batch = b;
    r.slot = static_cast<std::uint32_t>(batch.items.size());
    DrawItem kept = item;
    // The kept item stays for many frames, so it holds no pointer to its object.
    kept.owner = nullptr;
    batch.items.push_back(kept);
    batchRecords_[static_cast<std::size_t>(b)].push_back(recordIndex);
    ++batch.generation;
    reboundDue_[static_cast<std::size_t>(b)] = true;
}

// Fills the gap with the last item, so leaving costs the same at any batch size. With A, B, C in
// slots 0 to 2, A leaving puts C in slot 0 and sets C's record to slot 0. The owners must be
// indices into the current records_, which is why walk calls this before renumbering.
void SceneryCache::leave(Record& r) {
    if (r.batch < 0) return;
    const auto b = static_cast<std::size_t>(r.batch);
    SceneryBatch& batch = batches_[b];
    std::vector<std::uint32_t>& owners = batchRecords_[b];
    const std::uint32_t last = static_cast<std::uint32_t>(batch.items.size() - 1);
    if (r.slot != last) {
        batch.items[r.slot] = batch.items[last];
        owners[r.slot] = owners[last];
        records_[owners[r.slot]].slot = r.slot;
    }
    batch.items.pop_back();
    owners.pop_back();
    ++batch.generation;
    reboundDue_[b] = true;
    r.batch = -1;
    // The mesh has to lie still for the full count again before it can rejoin.
    r.quietFrames = 0;
}

void SceneryCache::rebound(SceneryBatch& batch) {
    if (batch.items.empty()) {
        batch.bounds = {};
        return;
    }
    glm::vec3 low(1e30f), high(-1e30f);
    float smallest = 1e30f, largest = 0.f;
    for (const DrawItem& item : batch.items) {
        low = glm::min(low, item.bounds.center - item.bounds.radius);
        high = glm::max(high, item.bounds.center + item.bounds.radius);
        smallest = std::min(smallest, item.bounds.radius);
        largest = std::max(largest, item.bounds.radius);
    }
    // The sphere goes round the box that holds every item's sphere. Two items of radius 1 at x = 0
    // and x = 4 give a box from -1 to 5 by 2 by 2, so the centre is at x = 2 and the radius about
    // 3.32.
    batch.bounds = {(low + high) * 0.5f, 0.5f * glm::distance(low, high)};
    batch.smallestRadius = smallest;
    batch.largestRadius = largest;
}

void SceneryCache::update(const engine::Engine& engine, DrawList& list, TextureColours* textures,
                          FigureMotion* motion) {
    if (textures != textures_) {
        // The colours of materials change with where textures are read from: all again.
        for (Record& r : records_) leave(r);
        textures_ = textures;
    }
    // This comes before the loop below, which follows the mesh and transform pointers in the
    // records; a changed structure may have ended some of them.
    if (engine.structureVersion() != structureVersion_ || materialCount(engine) != materialCount_)
        walk(engine);
    list.clear();
    const std::uint32_t since = poseEpoch_;
    for (std::uint32_t i = 0; i < records_.size(); ++i) {
        Record& r = records_[i];
        const bool moved = r.transform->poseWrittenSince(since);
        const bool same = sameLook(*r.mesh, r.texture, r.look);
        if (r.batch >= 0) {
            // A batched mesh that stayed put adds nothing to the list: its batch already draws it.
            if (!moved && same) continue;
            leave(r);
        }
        if (!same) r.look = lookOf(r);
        // Any move or change of look starts the count again, so a mesh that moves now and then
        // does not make its batch upload over and over.
        r.quietFrames = moved || !same ? 0 : r.quietFrames + 1;
        if (r.quietFrames >= kQuietFrames && joinable(r, motion)) {
            scratch_.clear();
            addMeshItems(scratch_, engine, *r.mesh, textures, nullptr);
            // A record has a single slot, so a mesh that yields several items, none, or a
            // see-through one stays in the per-frame list.
            if (scratch_.opaque.size() == 1 && scratch_.seeThrough.empty()) {
                join(i, scratch_.opaque.front());
                continue;
            }
        }
        addMeshItems(list, engine, *r.mesh, textures, motion);
    }
    for (const engine::ParticleSystem* effect : effects_)
        if (effect->isPlaying()) addBurstItems(list, *effect);
    if (motion)
        for (const engine::GameObject* walker : walkers_) motion->noteWalker(*walker);
    finishDrawList(engine, list, motion);
    // Bounds are measured once per changed batch, after all joins and leaves, however many there
    // were this frame.
    for (std::size_t b = 0; b < batches_.size(); ++b)
        if (reboundDue_[b]) {
            rebound(batches_[b]);
            reboundDue_[b] = false;
        }
    // Taken last, so that the next update asks about poses written after this one has read them.
    poseEpoch_ = engine::Transform::advancePoseEpoch();
}

}  // namespace client::world
