// What the world would draw, read from the engine without a GPU: live meshes at their world
// pose, see-through ones apart, particle bursts while their effect plays, and a material's
// main texture (as game code last set it) as a colour. Poses and shadows:
// world_figure_motion_test.cpp.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "client/world/draw_list.h"
#include "client/world/particle_burst.h"
#include "client/world/texture_colours.h"
#include "platform/content/asset_kinds.h"
#include "platform/content/content_index.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "test_world.h"

namespace {

using client::world::DrawItem;
using client::world::DrawList;
using client::world::Shape;
using engine::GameObject;
using engine::MeshKind;
using engine::MeshRenderer;

// A test world with a single draw list that every collect refills. The reference collect returns
// shows the latest frame only, so a test comparing two moments must copy the items first.
struct World {
    testworld::TestWorld w;
    DrawList list;

    // Opaque red unless told otherwise. The alpha decides where the mesh ends up: 1 goes to
    // `opaque`, a value between 0 and 1 to `seeThrough`, and 0 to neither.
    MeshRenderer& mesh(const std::string& name, MeshKind kind, glm::vec4 color = {1, 0, 0, 1},
                       GameObject* parent = nullptr) {
        auto& m = w.make(name, parent).addComponent<MeshRenderer>();
        m.mesh = kind;
        m.color = color;
        return m;
    }
    const DrawList& collect() {
        client::world::collectDrawList(w.engine(), list);
        return list;
    }
};

// glm matrices are stored by column, and the fourth column holds the translation.
glm::vec3 centreOf(const DrawItem& item) {
    return glm::vec3(item.model[3]);
}

TEST(WorldDrawList, LiveMeshesAtTheirWorldPoseSolidAndSeeThroughApart) {
    World s;
    GameObject& parent = s.w.make("Rig");
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setLocalScale({2, 2, 2});
    MeshRenderer& box = s.mesh("Box", MeshKind::Box, {1, 0, 0, 1}, &parent);
    box.transform().setLocalPosition({0, 1, 0});
    box.center = {0, 0.5f, 0};
    s.mesh("Ghost", MeshKind::Sphere, {0, 0, 1, 0.4f});
    s.mesh("Invisible", MeshKind::Box, {0, 1, 0, 0});
    s.mesh("Switched off", MeshKind::Box).setEnabled(false);
    s.mesh("Hidden", MeshKind::Box).gameObject().setActive(false);
    MeshRenderer& mirrored = s.mesh("Mirrored", MeshKind::Cylinder);
    // A negative scale on one axis makes the matrix's determinant negative and reverses the
    // winding of the triangles, so the item has to carry a flag for it.
    mirrored.transform().setLocalScale({-1, 1, 1});
    s.mesh("Ground", MeshKind::Plane);
    s.w.step();

    const DrawList& list = s.collect();
    // Of the seven meshes made, three are left out: the one with alpha 0, the one with its
    // renderer disabled and the one on an inactive object.
    ASSERT_EQ(list.opaque.size(), 3u);
    ASSERT_EQ(list.seeThrough.size(), 1u);
    // Solid items come grouped by mesh: box, cylinder, plane.
    EXPECT_EQ(list.opaque[0].shape, Shape::Box);
    EXPECT_EQ(list.opaque[1].shape, Shape::Cylinder);
    EXPECT_EQ(list.opaque[2].shape, Shape::Plane);
    // Parent (10, 0, 0) scaled 2: the box's own (0, 1, 0) and its centre (0, 0.5, 0) double.
    EXPECT_NEAR(glm::distance(centreOf(list.opaque[0]), glm::vec3(10, 3, 0)), 0.f, 1e-5f);
    // The length of the first column is the scale along x, here the 2 inherited from the parent.
    EXPECT_NEAR(glm::length(glm::vec3(list.opaque[0].model[0])), 2.f, 1e-5f);
    EXPECT_FALSE(list.opaque[0].mirrored);
    EXPECT_TRUE(list.opaque[1].mirrored);
    EXPECT_TRUE(list.opaque[2].twoSided);
    EXPECT_FALSE(list.opaque[0].twoSided);
    EXPECT_EQ(list.seeThrough[0].shape, Shape::Sphere);
    EXPECT_EQ(list.seeThrough[0].color, glm::vec4(0, 0, 1, 0.4f));
}

// The feedback looks: an outline is a second, grown, unlit item drawn inside out; a flash
// blends the shape's colour toward it; a ring lies flat and shows from both sides, and
// flat things get no outline.
TEST(WorldDrawList, OutlinesFlashesAndRings) {
    World s;
    MeshRenderer& wolf = s.mesh("Wolf", MeshKind::Capsule, {0.5f, 0.5f, 0.5f, 1});
    wolf.size = {0.8f, 1.2f, 0.8f};
    wolf.outline = {1, 0.8f, 0.1f, 1};
    wolf.flash = {1, 1, 1, 0.5f};
    MeshRenderer& ring = s.mesh("Checkpoint", MeshKind::Ring, {0.7f, 1, 0.25f, 1});
    ring.size = {3, 0, 3};
    ring.outline = {1, 1, 1, 1};
    s.w.step();

    const DrawList& list = s.collect();
    ASSERT_EQ(list.opaque.size(), 3u);
    const DrawItem* body = nullptr;
    const DrawItem* rim = nullptr;
    const DrawItem* flat = nullptr;
    for (const DrawItem& item : list.opaque)
        (item.shape == Shape::Ring ? flat : item.insideOut ? rim : body) = &item;
    ASSERT_TRUE(body && rim && flat);
    EXPECT_EQ(body->color, glm::vec4(0.75f, 0.75f, 0.75f, 1));
    EXPECT_FALSE(body->insideOut);
    EXPECT_TRUE(rim->unlit);
    EXPECT_EQ(rim->color, glm::vec4(1, 0.8f, 0.1f, 1));
    EXPECT_EQ(rim->capsuleRatio, body->capsuleRatio);
    // Grown by the same few centimetres on every side.
    const float bodyWidth = glm::length(glm::vec3(body->model[0]));
    const float rimWidth = glm::length(glm::vec3(rim->model[0]));
    const float rimHeight = glm::length(glm::vec3(rim->model[1]));
    EXPECT_GT(rimWidth, bodyWidth);
    EXPECT_NEAR(rimWidth - bodyWidth, rimHeight - glm::length(glm::vec3(body->model[1])), 1e-5f);
    EXPECT_TRUE(flat->twoSided);
    EXPECT_NEAR(glm::length(glm::vec3(flat->model[0])), 3.f, 1e-5f);
}

TEST(WorldDrawList, ParticleEffectsBurstWhilePlayingGrowingAndFading) {
    World s;
    GameObject& spark = s.w.make("Spark");
    spark.transform().setPosition({0, 2, 5});
    auto& effect = spark.addComponent<engine::ParticleSystem>();
    effect.duration = 1.f;
    s.w.step();
    ASSERT_TRUE(effect.isPlaying());

    // Returns a copy, since the lambda's return type drops the reference; `early` therefore
    // survives the collect that fills `late`.
    const auto sparks = [&] { return s.collect().seeThrough; };
    const std::vector<DrawItem> early = sparks();
    ASSERT_EQ(early.size(), static_cast<std::size_t>(client::world::kSparksPerBurst));
    // 0.6 seconds stays inside the one-second duration, so both samples show the same burst at two
    // ages.
    s.w.advance(0.6);
    const std::vector<DrawItem> late = sparks();
    ASSERT_EQ(late.size(), early.size());
    // Items are paired by index, which relies on the sparks keeping their order from one collect
    // to the next.
    for (std::size_t i = 0; i < early.size(); ++i) {
        EXPECT_EQ(early[i].shape, Shape::Spark);
        EXPECT_TRUE(early[i].unlit);
        const float nearBefore = glm::distance(centreOf(early[i]), glm::vec3(0, 2, 5));
        const float nearAfter = glm::distance(centreOf(late[i]), glm::vec3(0, 2, 5));
        EXPECT_LT(nearBefore, 0.5f);
        EXPECT_GT(nearAfter, nearBefore);
        EXPECT_GT(late[i].bounds.radius, early[i].bounds.radius);
        EXPECT_LT(late[i].color.a, early[i].color.a);
    }

    effect.stop();
    EXPECT_TRUE(sparks().empty());
    // Playing again first makes the disabled component the only reason for the empty list.
    effect.play();
    effect.setEnabled(false);
    EXPECT_TRUE(sparks().empty());
}

// Progress runs from 0 to 1 and is held at the end, so 7 gives the same offsets as 1.
// burstProgress divides time by duration, 0.5 / 2 = 0.25, and gives 0 for a zero duration, where a
// division would have no usable result.
TEST(WorldParticleBurst, FadesOutOverTheCycle) {
    EXPECT_GT(client::world::particleBurst(0.f)[0].color.a, 0.5f);
    EXPECT_EQ(client::world::particleBurst(1.f)[0].color.a, 0.f);
    EXPECT_EQ(client::world::particleBurst(7.f)[0].offset,
              client::world::particleBurst(1.f)[0].offset);
    EXPECT_EQ(client::world::burstProgress(0.5f, 2.f), 0.25f);
    EXPECT_EQ(client::world::burstProgress(0.5f, 0.f), 0.f);
}

// The player's material in the game's content: each character's texture gives the player's
// shape a colour of its own, far apart from the others, and a change of the material's
// texture shows on the next frame. A texture that cannot be read is said once and tints
// nothing.
TEST(WorldMaterialColour, TheMaterialsTextureAsDrawnNowColoursTheShape) {
    World s;
    engine::content::registerEngineAssetKinds();
    std::vector<std::string> reports;
    client::world::TextureColours textures(
        std::make_shared<const engine::content::ContentIndex>(
            engine::content::ContentIndex::scan(OUTRIDER_REPOSITORY_CONTENT)),
        [&](const std::string& line) { reports.push_back(line); });
    const engine::Material player{"materials/player", {"textures/rider"}};
    MeshRenderer& model = s.mesh("Model", MeshKind::Capsule, {1, 1, 1, 1});
    model.material = player;
    s.mesh("Plain", MeshKind::Box, {0.2f, 0.4f, 0.6f, 1});
    const auto colours = [&] {
        client::world::collectDrawList(s.w.engine(), s.list, &textures);
        std::vector<glm::vec4> out;
        for (const DrawItem& item : s.list.opaque) out.push_back(item.color);
        return out;  // the capsule after the box: grouped by mesh
    };
    auto* materials = s.w.engine().findService<engine::Materials>();
    ASSERT_NE(materials, nullptr);

    std::vector<glm::vec4> looks;
    for (const char* texture : {"textures/rider", "textures/ranger", "textures/outlaw"}) {
        SCOPED_TRACE(texture);
        materials->setMainTexture(player, {texture});
        const std::vector<glm::vec4> drawn = colours();
        ASSERT_EQ(drawn.size(), 2u);
        EXPECT_EQ(drawn[0], glm::vec4(0.2f, 0.4f, 0.6f, 1));  // no material: its colour alone
        EXPECT_EQ(drawn[1].a, 1.f);
        looks.push_back(drawn[1]);
    }
    for (std::size_t a = 0; a < looks.size(); ++a)
        for (std::size_t b = a + 1; b < looks.size(); ++b)
            EXPECT_GT(glm::distance(glm::vec3(looks[a]), glm::vec3(looks[b])), 0.4f) << a << b;
    EXPECT_GT(looks[0].b, looks[0].r);  // the rider's blue coat
    EXPECT_GT(looks[2].r, looks[2].g);  // the outlaw's crimson
    // The shape's own colour tints the texture.
    model.color = {0.5f, 0.5f, 0.5f, 1};
    EXPECT_NEAR(colours()[1].r, looks[2].r * 0.5f, 1e-5f);
    EXPECT_TRUE(reports.empty());

    materials->setMainTexture(player, {"textures/lost"});
    model.color = {1, 1, 1, 1};
    EXPECT_EQ(colours()[1], glm::vec4(1, 1, 1, 1));
    EXPECT_EQ(colours()[1], glm::vec4(1, 1, 1, 1));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("texture 'textures/lost' shows no colour: "), std::string::npos)
        << reports[0];
}

}  // namespace
