// The unit shapes the world is drawn with: well-formed, closed where they should be, facing
// out, and the right size (their volume), so lighting, culling and scaling come out right.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <string>
#include <tuple>
#include <utility>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "client/world/shape_meshes.h"

namespace {

using client::world::MeshData;
using client::world::MeshVertex;

constexpr float kPi = std::numbers::pi_v<float>;

glm::vec3 corner(const MeshData& m, std::size_t triangle, int k) {
    return m.vertices[m.indices[triangle * 3 + static_cast<std::size_t>(k)]].position;
}

std::size_t triangles(const MeshData& m) {
    return m.indices.size() / 3;
}

// Edges by place, so seam and pole copies of a vertex count as one.
using Place = std::tuple<long, long, long>;
Place placeOf(glm::vec3 p) {
    return {std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
}

// A closed surface, wound consistently, uses every edge once in each direction.
bool closed(const MeshData& m, std::string* fault) {
    std::map<std::pair<Place, Place>, int> directed;
    for (std::size_t t = 0; t < triangles(m); ++t)
        for (int k = 0; k < 3; ++k)
            ++directed[{placeOf(corner(m, t, k)), placeOf(corner(m, t, (k + 1) % 3))}];
    for (const auto& [edge, count] : directed) {
        const auto back = directed.find({edge.second, edge.first});
        if (count != 1 || back == directed.end() || back->second != 1) {
            *fault = "an edge is used " + std::to_string(count) + " time(s) one way and " +
                     std::to_string(back == directed.end() ? 0 : back->second) + " the other";
            return false;
        }
    }
    return true;
}

// Volume by the divergence theorem: positive only when the triangles face out.
float volume(const MeshData& m) {
    float v = 0;
    for (std::size_t t = 0; t < triangles(m); ++t)
        v += glm::dot(corner(m, t, 0), glm::cross(corner(m, t, 1), corner(m, t, 2))) / 6.f;
    return v;
}

struct ShapeCase {
    std::string name;
    std::function<MeshData()> build;
    bool closed;
    float expectedVolume;  // closed shapes; the tolerance allows for facets
    float volumeTolerance;
    std::size_t expectedTriangles;
};

float capsuleVolume(float heightOverWidth) {
    // Width 1: a cylinder of the straight part plus one whole sphere, squeezed into height 1.
    const float r = 0.5f;
    return (kPi * r * r * (heightOverWidth - 1.f) + 4.f / 3.f * kPi * r * r * r) / heightOverWidth;
}

const ShapeCase kShapes[] = {
    {"box", [] { return client::world::unitBox(); }, true, 1.f, 1e-5f, 12},
    {"sphere", [] { return client::world::unitSphere(24, 12); }, true, kPi / 6.f, 0.035f,
     2 * 24 * 11},
    {"coarse sphere", [] { return client::world::unitSphere(8, 5); }, true, kPi / 6.f, 0.2f,
     2 * 8 * 4},
    {"cylinder", [] { return client::world::unitCylinder(24); }, true, kPi / 4.f, 0.02f, 24 * 4},
    {"capsule 1:1", [] { return client::world::unitCapsule(1.f, 24, 12); }, true, kPi / 6.f, 0.035f,
     2 * 24 * 11},
    {"capsule 2:1", [] { return client::world::unitCapsule(2.f, 24, 12); }, true,
     capsuleVolume(2.f), 0.02f, 2 * 24 * 12},
    {"capsule 3.5:1", [] { return client::world::unitCapsule(3.5f, 24, 12); }, true,
     capsuleVolume(3.5f), 0.02f, 2 * 24 * 12},
    {"plane", [] { return client::world::unitPlane(); }, false, 0.f, 0.f, 2},
    {"ring", [] { return client::world::unitRing(48); }, false, 0.f, 0.f, 2 * 48},
    {"disc", [] { return client::world::unitDisc(12); }, false, 0.f, 0.f, 12},
};

TEST(WorldShapeMeshes, AreWellFormedFaceOutAndHaveTheirVolume) {
    for (const ShapeCase& c : kShapes) {
        SCOPED_TRACE(c.name);
        const MeshData mesh = c.build();
        ASSERT_EQ(mesh.indices.size() % 3, 0u);
        EXPECT_EQ(triangles(mesh), c.expectedTriangles);
        for (std::uint16_t i : mesh.indices) ASSERT_LT(i, mesh.vertices.size());
        for (const MeshVertex& v : mesh.vertices) {
            EXPECT_NEAR(glm::length(v.normal), 1.f, 1e-5f);
            for (int axis = 0; axis < 3; ++axis)
                EXPECT_LE(std::abs(v.position[axis]), 0.5f + 1e-5f) << "outside the unit cube";
        }
        // Each triangle winds the way its corners' normals face, and has an area.
        for (std::size_t t = 0; t < triangles(mesh); ++t) {
            const glm::vec3 face = glm::cross(corner(mesh, t, 1) - corner(mesh, t, 0),
                                              corner(mesh, t, 2) - corner(mesh, t, 0));
            ASSERT_GT(glm::length(face), 0.f) << "triangle " << t << " has no area";
            for (int k = 0; k < 3; ++k)
                EXPECT_GT(glm::dot(face, mesh.vertices[mesh.indices[t * 3 + k]].normal), 0.f)
                    << "triangle " << t << " winds against its normals";
        }
        if (c.closed) {
            std::string fault;
            EXPECT_TRUE(closed(mesh, &fault)) << fault;
            EXPECT_NEAR(volume(mesh), c.expectedVolume, c.expectedVolume * c.volumeTolerance);
        }
    }
}

TEST(WorldShapeMeshes, PlaneLiesFlatAndFacesUp) {
    const MeshData plane = client::world::unitPlane();
    for (const MeshVertex& v : plane.vertices) {
        EXPECT_EQ(v.position.y, 0.f);
        EXPECT_EQ(v.normal, glm::vec3(0, 1, 0));
        EXPECT_EQ(std::abs(v.position.x), 0.5f);
        EXPECT_EQ(std::abs(v.position.z), 0.5f);
    }
}

// The checkpoint ring: flat, facing up, every vertex on the outer rim or the inner edge, so
// it shows a band and leaves the middle open.
TEST(WorldShapeMeshes, RingLiesFlatAsABandRoundTheRim) {
    const MeshData ring = client::world::unitRing(32, 0.8f);
    for (const MeshVertex& v : ring.vertices) {
        EXPECT_EQ(v.position.y, 0.f);
        EXPECT_EQ(v.normal, glm::vec3(0, 1, 0));
        const float r = glm::length(glm::vec2(v.position.x, v.position.z));
        EXPECT_TRUE(std::abs(r - 0.5f) < 1e-5f || std::abs(r - 0.4f) < 1e-5f) << r;
    }
}

// Stretched back to its real height, the squeezed capsule is a true capsule: every point half
// its width from the axis segment, and every normal pointing straight away from it.
TEST(WorldShapeMeshes, CapsuleStretchedToItsHeightHasRoundEndsAndTrueNormals) {
    for (const float ratio : {1.f, 2.f, 4.5f}) {
        SCOPED_TRACE(ratio);
        const float halfStraight = 0.5f * (ratio - 1.f);
        for (const MeshVertex& v : client::world::unitCapsule(ratio).vertices) {
            const glm::vec3 real{v.position.x, v.position.y * ratio, v.position.z};
            // The normal as the shader carries it through the scale (inverse-transpose).
            const glm::vec3 normal =
                glm::normalize(glm::vec3(v.normal.x, v.normal.y / ratio, v.normal.z));
            const glm::vec3 onAxis{0.f, std::clamp(real.y, -halfStraight, halfStraight), 0.f};
            EXPECT_NEAR(glm::distance(real, onAxis), 0.5f, 1e-4f);
            EXPECT_NEAR(glm::dot(normal, glm::normalize(real - onAxis)), 1.f, 1e-4f);
        }
    }
}

}  // namespace
