// Where a MeshRenderer's unit shape ends up: its size read per shape, its centre and pose,
// normals that stay square to the surface under uneven scale, bounds that hold it all.
#include <cmath>
#include <string>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "client/world/mesh_placement.h"
#include "client/world/shape_meshes.h"

namespace {

using client::world::Pose;
using engine::MeshKind;

TEST(WorldMeshPlacement, SizeMeansWhatEachShapeSays) {
    struct Case {
        MeshKind kind;
        glm::vec3 size, scale;
    };
    const Case cases[] = {
        {MeshKind::Box, {1, 2, 3}, {1, 2, 3}},
        {MeshKind::Sphere, {1, 2, 3}, {3, 3, 3}},            // diameter: the largest side
        {MeshKind::Capsule, {0.8f, 2, 5}, {0.8f, 2, 0.8f}},  // size.x wide, size.y tall
        {MeshKind::Cylinder, {2, 0.5f, 9}, {2, 0.5f, 2}},
        {MeshKind::Plane, {10, 3, 20}, {10, 1, 20}},  // flat: size.y means nothing
    };
    for (const Case& c : cases)
        EXPECT_EQ(client::world::shapeScale(c.kind, c.size), c.scale) << static_cast<int>(c.kind);
}

TEST(WorldMeshPlacement, CentreIsLocalSoItTurnsAndScalesWithTheObject) {
    const Pose pose{{10, 0, 0}, glm::angleAxis(glm::radians(90.f), glm::vec3(0, 1, 0)), {2, 2, 2}};
    const glm::mat4 model = client::world::modelMatrix(pose, {0, 0, 1}, {1, 1, 1});
    // Local +z turned a quarter about y is world +x; the object's scale doubles the offset.
    const glm::vec3 centre(model * glm::vec4(0, 0, 0, 1));
    EXPECT_NEAR(glm::distance(centre, glm::vec3(12, 0, 0)), 0.f, 1e-5f);
    const glm::vec3 top(model * glm::vec4(0, 0.5f, 0, 1));
    EXPECT_NEAR(glm::distance(top, glm::vec3(12, 1, 0)), 0.f, 1e-5f);
}

TEST(WorldMeshPlacement, NormalsStaySquareToTheSurfaceUnderUnevenScale) {
    const Pose pose{{0, 0, 0}, glm::quat(glm::radians(glm::vec3(30, 40, 10))), {1, 3, 0.5f}};
    const glm::mat4 model = client::world::modelMatrix(pose, {0, 0, 0}, {2, 1, 4});
    const glm::mat3 normals = client::world::normalMatrix(model);
    const client::world::MeshData sphere = client::world::unitSphere(12, 8);
    for (std::size_t t = 0; t + 2 < sphere.indices.size(); t += 3) {
        const auto& a = sphere.vertices[sphere.indices[t]];
        const auto& b = sphere.vertices[sphere.indices[t + 1]];
        const glm::vec3 edge = glm::vec3(model * glm::vec4(b.position - a.position, 0));
        const glm::vec3 local = glm::normalize(a.normal + b.normal);
        const glm::vec3 n = glm::normalize(normals * local);
        // An edge between two vertices is square to their mean normal on the unit sphere; that
        // must survive the placement.
        EXPECT_NEAR(glm::dot(n, glm::normalize(edge)), 0.f, 1e-4f);
    }
}

TEST(WorldMeshPlacement, FlatObjectsStillGetFiniteNormals) {
    const Pose flat{{0, 0, 0}, glm::quat(1, 0, 0, 0), {1, 0, 1}};
    const glm::mat3 n =
        client::world::normalMatrix(client::world::modelMatrix(flat, {}, {1, 1, 1}));
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) EXPECT_TRUE(std::isfinite(n[c][r]));
    EXPECT_GT(glm::length(n * glm::vec3(0, 1, 0)), 0.f);
}

TEST(WorldMeshPlacement, BoundsHoldEveryCornerOfThePlacedShape) {
    const Pose pose{{5, -2, 7}, glm::quat(glm::radians(glm::vec3(15, 70, -25))), {2, 0.5f, 1}};
    const glm::mat4 model = client::world::modelMatrix(pose, {0.5f, 1, 0}, {3, 1, 2});
    const client::world::BoundingSphere b = client::world::boundsOf(model);
    float farthest = 0;
    for (const auto& v : client::world::unitBox().vertices)
        farthest = std::max(farthest,
                            glm::distance(glm::vec3(model * glm::vec4(v.position, 1)), b.center));
    EXPECT_LE(farthest, b.radius + 1e-4f);
    EXPECT_GE(farthest, b.radius - 1e-4f) << "the bounds should be tight for a box";
}

TEST(WorldMeshPlacement, CapsulesShareMeshesByRatioStep) {
    struct Case {
        glm::vec3 scale;
        float step;
    };
    const Case cases[] = {
        {{1, 2, 1}, 2.f},      {{0.5f, 1.03f, 0.5f}, 2.f},
        {{1, 1.3f, 1}, 1.25f}, {{2, 1, 2}, 1.f},  // shorter than wide: a sphere
        {{1, 100, 1}, 16.f},   {{0, 2, 0}, 1.f},
    };
    for (const Case& c : cases)
        EXPECT_EQ(client::world::capsuleRatioStep(c.scale), c.step) << c.scale.y / c.scale.x;
}

}  // namespace
