// The retained draw list (scenery_cache.h), read without a GPU: still meshes settle into
// batches and leave the frame's list, what is drawn (batches and list together) stays what
// collectDrawList would list, and a mesh switched off, moved, recoloured or outlined is drawn
// as it is now. Also how a view treats a batch (all at once, coarse, item by item, not at all).
#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "client/world/draw_list.h"
#include "client/world/scenery_cache.h"
#include "client/world/view_matrices.h"
#include "platform/render/mesh_renderer.h"
#include "test_world.h"

namespace {

using client::world::BatchShows;
using client::world::DrawItem;
using client::world::DrawList;
using client::world::SceneryBatch;
using client::world::SceneryCache;
using client::world::Shape;
using engine::GameObject;
using engine::MeshKind;
using engine::MeshRenderer;

// Pairs a world with a cache and the list that the cache fills each frame. Tests change the world,
// run frame() or settle(), then compare everything() with asListed(). Members are destroyed in
// reverse order, so the cache goes before the world it has read.
struct World {
    testworld::TestWorld w;
    SceneryCache cache;
    DrawList list;

    // The default colour is opaque, which lets a mesh join a batch; an alpha below 1 keeps it in
    // the see-through list. The returned reference lets a test change the mesh later.
    MeshRenderer& mesh(const std::string& name, MeshKind kind, glm::vec3 at,
                       glm::vec4 color = {1, 0, 0, 1}, GameObject* parent = nullptr) {
        GameObject& o = w.make(name, parent);
        o.transform().setPosition(at);
        auto& m = o.addComponent<MeshRenderer>();
        m.mesh = kind;
        m.color = color;
        return m;
    }
    // Frames enough for what stands still to settle into batches.
    void settle() {
        // One frame more than kQuietFrames, so a mesh first seen in the opening frame still has
        // the full quiet time after it.
        for (int i = 0; i <= SceneryCache::kQuietFrames; ++i) frame();
    }
    // The step comes first, so that the cache reads the same state of the world that asListed()
    // will read afterwards.
    void frame() {
        w.step();
        cache.update(w.engine(), list, nullptr, nullptr);
    }
    std::size_t batched() const {
        std::size_t n = 0;
        for (const SceneryBatch& b : cache.batches()) n += b.items.size();
        return n;
    }
    // Everything drawn this frame, batched or listed, as shape, place and colour.
    using Drawn = std::tuple<int, float, float, float, float, float, float, float>;
    // The last column of a glm matrix is its translation, here the item's place in the world. The
    // floats are compared exactly, so both ways of listing must arrive at the very same values.
    static Drawn drawn(const DrawItem& i) {
        return {static_cast<int>(i.shape),
                i.model[3].x,
                i.model[3].y,
                i.model[3].z,
                i.color.r,
                i.color.g,
                i.color.b,
                i.color.a};
    }
    // Sorted because batches and lists hold items in different orders. Duplicates are kept, so a
    // mesh drawn from both its batch and the list makes the result longer than asListed().
    std::vector<Drawn> everything() const {
        std::vector<Drawn> out;
        for (const SceneryBatch& b : cache.batches())
            for (const DrawItem& i : b.items) out.push_back(drawn(i));
        for (const auto* items : {&list.opaque, &list.seeThrough})
            for (const DrawItem& i : *items) out.push_back(drawn(i));
        std::sort(out.begin(), out.end());
        return out;
    }
    // The reference to compare with: a new list collected from the whole world, which uses neither
    // the cache nor the list it fills.
    std::vector<Drawn> asListed() {
        DrawList all;
        client::world::collectDrawList(w.engine(), all);
        std::vector<Drawn> out;
        for (const auto* items : {&all.opaque, &all.seeThrough})
            for (const DrawItem& i : *items) out.push_back(drawn(i));
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST(WorldSceneryCache, StillMeshesSettleIntoBatchesAndDrawAsListed) {
    World s;
    s.mesh("Wall", MeshKind::Box, {0, 1, 0});
    s.mesh("Tree", MeshKind::Sphere, {2, 3, 0}, {0, 1, 0, 1});
    s.mesh("Ghost", MeshKind::Box, {0, 1, 4}, {0, 0, 1, 0.5f});  // see-through: listed
    GameObject& body = s.w.make("Guide");
    body.addComponent<MeshRenderer>().mesh = MeshKind::Capsule;
    s.mesh("Arm Left", MeshKind::Box, {0.4f, 1, 0}, {1, 1, 0, 1}, &body);  // a figure: listed

    s.frame();
    EXPECT_EQ(s.batched(), 0u) << "nothing joins before it has stood still a while";
    s.settle();
    EXPECT_EQ(s.batched(), 2u);
    EXPECT_EQ(s.list.opaque.size(), 2u);  // the guide and his arm
    EXPECT_EQ(s.list.seeThrough.size(), 1u);
    EXPECT_EQ(s.everything(), s.asListed());
    // The count is taken once everything has settled, so one more frame with no change must leave
    // it as it was.
    const std::uint64_t walks = s.cache.walks();
    s.frame();
    EXPECT_EQ(s.cache.walks(), walks) << "an unchanged world is not walked again";
}

// What takes a mesh out of the scenery, and how it is drawn the same frame.
struct ChangeCase {
    const char* name;
    std::function<void(World&, MeshRenderer&)> change;
    // Zero for a mesh that is no longer drawn, and two for an outlined one, whose outline adds an
    // item of its own.
    std::size_t listed;  // items listed for it after the change
    // False where the mesh is gone or off, and also where an outline or flash stays set, since
    // such a mesh remains in the list however still it is.
    bool settlesBack;    // whether, still again, it joins the scenery again
};

TEST(WorldSceneryCache, AChangedMeshLeavesItsBatchAndIsDrawnAsItIsNow) {
    const ChangeCase cases[] = {
        {"switched off", [](World&, MeshRenderer& m) { m.gameObject().setActive(false); }, 0,
         false},
        {"disabled", [](World&, MeshRenderer& m) { m.setEnabled(false); }, 0, false},
        {"destroyed", [](World& s, MeshRenderer& m) { s.w.engine().destroy(m.gameObject()); }, 0,
         false},
        {"moved",
         [](World&, MeshRenderer& m) {
             m.transform().setPosition({5, 1, 5});
         },
         1, true},
        {"its parent moved",
         [](World&, MeshRenderer& m) {
             // The crate's own local position is untouched, so the cache has to notice that its
             // place in the world has changed.
             m.transform().parent()->setPosition({0, 2, 0});
         },
         1, true},
        {"recoloured",
         [](World&, MeshRenderer& m) {
             // Still opaque, so the crate may join the scenery again once it has settled.
             m.color = {0, 0, 1, 1};
         },
         1, true},
        {"resized",
         [](World&, MeshRenderer& m) {
             m.size = {2, 2, 2};
         },
         1, true},
        {"outlined",
         [](World&, MeshRenderer& m) {
             m.outline = {1, 1, 0, 1};
         },
         2, false},
        {"flashing",
         [](World&, MeshRenderer& m) {
             m.flash = {1, 1, 1, 0.5f};
         },
         1, false},
    };
    // Each case starts from a new world. The wall never changes, so one item must stay batched
    // throughout, which shows that a change to the crate does not push its neighbour out.
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        World s;
        GameObject& yard = s.w.make("Yard");
        // The crate has a parent so that the parent case has something to move.
        MeshRenderer& crate = s.mesh("Crate", MeshKind::Box, {1, 0.5f, 1}, {1, 0, 0, 1}, &yard);
        s.mesh("Wall", MeshKind::Box, {0, 1, 0});
        s.settle();
        // Fatal, because the count of 1 below shows that the crate left only if both meshes were
        // batched before.
        ASSERT_EQ(s.batched(), 2u);
        c.change(s, crate);
        // A single frame must be enough: the change may not show late.
        s.frame();
        EXPECT_EQ(s.batched(), 1u);
        // The wall is in its batch, so whatever is listed here belongs to the crate.
        EXPECT_EQ(s.list.opaque.size() + s.list.seeThrough.size(), c.listed);
        EXPECT_EQ(s.everything(), s.asListed());
        s.settle();
        EXPECT_EQ(s.batched(), c.settlesBack ? 2u : 1u);
        EXPECT_EQ(s.everything(), s.asListed());
    }
}

TEST(WorldSceneryCache, MeshesMadeAfterTheStartJoinToo) {
    World s;
    s.mesh("Wall", MeshKind::Box, {0, 1, 0});
    s.settle();
    // Made when the wall is already batched. It must be drawn in its first frame, from the list,
    // and join a batch later.
    s.mesh("Fence", MeshKind::Box, {1, 1, 0});
    s.frame();
    EXPECT_EQ(s.everything(), s.asListed());
    s.settle();
    EXPECT_EQ(s.batched(), 2u);
    // Equal counts mean that both lists are empty and nothing is drawn outside the batches.
    EXPECT_EQ(s.batched(), s.everything().size());
}

TEST(WorldSceneryCache, BatchesHoldOneMeshOneFacingAndOnePlace) {
    World s;
    s.mesh("Wall A", MeshKind::Box, {0, 1, 0}, {1, 0, 0, 1});
    // The six meshes give five batches. Only the two near walls share one; the others differ from
    // them in shape, sidedness, mirroring or, for the far wall, place alone.
    s.mesh("Wall B", MeshKind::Box, {3, 1, 0}, {0, 1, 0, 1});  // its own colour, same batch
    s.mesh("Ball", MeshKind::Sphere, {0, 1, 3});
    s.mesh("Lawn", MeshKind::Plane, {0, 0, 0});  // two-sided
    s.mesh("Far Wall", MeshKind::Box, {500, 1, 0});
    s.mesh("Mirrored", MeshKind::Box, {1, 1, 1}).transform().setLocalScale({-1, 1, 1});
    s.settle();
    std::vector<std::size_t> sizes;
    // The cache may hold batches with no items, so these are left out of the sizes.
    for (const SceneryBatch& b : s.cache.batches())
        if (!b.items.empty()) sizes.push_back(b.items.size());
    std::sort(sizes.begin(), sizes.end());
    EXPECT_EQ(sizes, (std::vector<std::size_t>{1, 1, 1, 1, 2}));
    for (const SceneryBatch& b : s.cache.batches())
        for (const DrawItem& i : b.items) {
            EXPECT_EQ(i.shape, b.key.shape);
            EXPECT_EQ(i.twoSided, b.key.twoSided);
            EXPECT_EQ(i.mirrored, b.key.mirrored);
        }
    EXPECT_EQ(s.everything(), s.asListed());
}

TEST(WorldSceneryCache, AViewDrawsABatchWholeOnlyWhenItsItemsWouldAllBeDrawnAlike) {
    // A camera at the origin looking along +z, 720 pixels high.
    const glm::mat4 projection = glm::perspective(glm::radians(60.f), 16.f / 9.f, 0.3f, 1000.f);
    const glm::mat4 view = glm::lookAt(glm::vec3(0), glm::vec3(0, 0, -1), glm::vec3(0, 1, 0));
    const client::world::Frustum frustum(projection * view);
    // This is 1 / tan(30°), about 1.73. Times half of the 720 pixels and radius over distance, it
    // gives a radius on screen: 1 unit at 20 away is about 31 pixels.
    const float yScale = projection[1][1];
    // The two default items only make the batch non-empty. The cases differ in shape, bounds and
    // the range of item radii.
    const auto batch = [](Shape shape, glm::vec3 centre, float spread, float smallest,
                          float largest) {
        SceneryBatch b;
        b.key.shape = shape;
        b.items.resize(2);
        b.bounds = {centre, spread};
        b.smallestRadius = smallest;
        b.largestRadius = largest;
        return b;
    };
    struct Case {
        const char* name;
        SceneryBatch batch;
        BatchShows shows;
    };
    // (GL looks along -z: "ahead" is negative z here.)
    const Case cases[] = {
        {"behind", batch(Shape::Box, {0, 0, 50}, 2, 1, 1), BatchShows::Hidden},
        {"boxes ahead", batch(Shape::Box, {0, 0, -20}, 5, 0.5f, 1), BatchShows::Fine},
        {"near spheres", batch(Shape::Sphere, {0, 0, -5}, 2, 1, 1.5f), BatchShows::Fine},
        {"far spheres", batch(Shape::Sphere, {0, 0, -300}, 20, 1, 1.5f), BatchShows::Coarse},
        {"spheres across the detail step", batch(Shape::Sphere, {0, 0, -20}, 15, 1, 1.5f),
         BatchShows::EachItem},
        {"pebbles too far to see", batch(Shape::Box, {0, 0, -900}, 10, 0.01f, 0.02f),
         BatchShows::Hidden},
        {"some too small, some not", batch(Shape::Box, {0, 0, -200}, 100, 0.01f, 1),
         BatchShows::EachItem},
        {"the eye inside", batch(Shape::Cylinder, {0, 0, 0}, 30, 0.5f, 1), BatchShows::EachItem},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(client::world::batchShows(c.batch, frustum, glm::vec3(0), yScale, 720), c.shows);
    }
    // Placed in full view and large enough to see, so only the lack of items can make it hidden.
    SceneryBatch empty = batch(Shape::Box, {0, 0, -20}, 5, 1, 1);
    empty.items.clear();
    EXPECT_EQ(client::world::batchShows(empty, frustum, glm::vec3(0), yScale, 720),
              BatchShows::Hidden);
}

}  // namespace
