#include "client/world/shape_meshes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

namespace client::world {
namespace {

// One circle of a shape of revolution about y: its height, its radius, and the normal there
// as a radial and an upward part.
struct Ring {
    float y;
    float radius;
    float normalRadial;
    float normalUp;
};

std::uint16_t index(const MeshData& mesh) {
    return static_cast<std::uint16_t>(mesh.vertices.size());
}

void addTriangle(MeshData& mesh, std::uint16_t a, std::uint16_t b, std::uint16_t c) {
    // A triangle with two corners at one place (at a pole, or a band of no height) has no
    // area and would only add edges that belong to nothing.
    const auto& v = mesh.vertices;
    if (v[a].position == v[b].position || v[b].position == v[c].position ||
        v[a].position == v[c].position)
        return;
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

// The side of a shape of revolution: rings listed from the top down, `segments` around, with
// a seam of doubled vertices so each ring is a closed strip.
void addRevolution(MeshData& mesh, const std::vector<Ring>& rings, int segments) {
    const std::uint16_t first = index(mesh);
    const int perRing = segments + 1;
    for (const Ring& ring : rings) {
        for (int j = 0; j <= segments; ++j) {
            const float angle = 2.f * std::numbers::pi_v<float> * static_cast<float>(j % segments) /
                                static_cast<float>(segments);
            const float c = std::cos(angle), s = std::sin(angle);
            mesh.vertices.push_back({{ring.radius * c, ring.y, ring.radius * s},
                                     glm::normalize(glm::vec3(ring.normalRadial * c, ring.normalUp,
                                                              ring.normalRadial * s))});
        }
    }
    for (std::size_t i = 0; i + 1 < rings.size(); ++i) {
        for (int j = 0; j < segments; ++j) {
            const auto at = [&](std::size_t ring, int around) {
                return static_cast<std::uint16_t>(first + ring * perRing + around);
            };
            // Going down the rings and around toward +z from +x, this order faces outward.
            addTriangle(mesh, at(i, j), at(i, j + 1), at(i + 1, j));
            addTriangle(mesh, at(i, j + 1), at(i + 1, j + 1), at(i + 1, j));
        }
    }
}

// A flat disc of radius 0.5 at height `y`, facing up or down.
void addCap(MeshData& mesh, float y, bool facingUp, int segments) {
    const glm::vec3 normal{0.f, facingUp ? 1.f : -1.f, 0.f};
    const std::uint16_t centre = index(mesh);
    mesh.vertices.push_back({{0.f, y, 0.f}, normal});
    for (int j = 0; j < segments; ++j) {
        const float angle =
            2.f * std::numbers::pi_v<float> * static_cast<float>(j) / static_cast<float>(segments);
        mesh.vertices.push_back({{0.5f * std::cos(angle), y, 0.5f * std::sin(angle)}, normal});
    }
    for (int j = 0; j < segments; ++j) {
        const auto here = static_cast<std::uint16_t>(centre + 1 + j);
        const auto next = static_cast<std::uint16_t>(centre + 1 + (j + 1) % segments);
        if (facingUp)
            addTriangle(mesh, centre, next, here);
        else
            addTriangle(mesh, centre, here, next);
    }
}

// A square of side 1 centred on `centre`, facing `normal` = cross(u, v).
void addQuad(MeshData& mesh, glm::vec3 centre, glm::vec3 u, glm::vec3 v) {
    const glm::vec3 normal = glm::cross(u, v);
    const std::uint16_t first = index(mesh);
    for (const glm::vec2 corner :
         {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)})
        mesh.vertices.push_back({centre + 0.5f * (corner.x * u + corner.y * v), normal});
    mesh.indices.insert(
        mesh.indices.end(),
        {first, static_cast<std::uint16_t>(first + 1), static_cast<std::uint16_t>(first + 2), first,
         static_cast<std::uint16_t>(first + 2), static_cast<std::uint16_t>(first + 3)});
}

// Hemisphere rings from the pole to the equator (top) or from the equator to the pole.
void addHemisphereRings(std::vector<Ring>& rings, float centreY, bool top, int steps) {
    for (int k = 0; k <= steps; ++k) {
        const float polar = std::numbers::pi_v<float> * 0.5f *
                            static_cast<float>(top ? k : steps + k) / static_cast<float>(steps);
        const float up = std::cos(polar), radial = std::sin(polar);
        rings.push_back({centreY + 0.5f * up, 0.5f * radial, radial, up});
    }
}

}  // namespace

MeshData unitBox() {
    MeshData mesh;
    const glm::vec3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
    addQuad(mesh, 0.5f * x, y, z);
    addQuad(mesh, -0.5f * x, z, y);
    addQuad(mesh, 0.5f * y, z, x);
    addQuad(mesh, -0.5f * y, x, z);
    addQuad(mesh, 0.5f * z, x, y);
    addQuad(mesh, -0.5f * z, y, x);
    return mesh;
}

MeshData unitSphere(int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    std::vector<Ring> circles;
    for (int i = 0; i <= rings; ++i) {
        const float polar =
            std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(rings);
        const float up = std::cos(polar), radial = std::sin(polar);
        circles.push_back({0.5f * up, i == 0 || i == rings ? 0.f : 0.5f * radial, radial, up});
    }
    MeshData mesh;
    addRevolution(mesh, circles, segments);
    return mesh;
}

MeshData unitCylinder(int segments) {
    segments = std::max(segments, 3);
    MeshData mesh;
    addRevolution(mesh, {{0.5f, 0.5f, 1.f, 0.f}, {-0.5f, 0.5f, 1.f, 0.f}}, segments);
    addCap(mesh, 0.5f, true, segments);
    addCap(mesh, -0.5f, false, segments);
    return mesh;
}

MeshData unitCapsule(float heightOverWidth, int segments, int rings) {
    segments = std::max(segments, 3);
    const int steps = std::max(rings / 2, 1);  // rings per end
    const float height = std::max(heightOverWidth, 1.f);
    const float halfStraight = 0.5f * (height - 1.f);
    std::vector<Ring> circles;
    addHemisphereRings(circles, halfStraight, true, steps);
    addHemisphereRings(circles, -halfStraight, false, steps);
    circles.front().radius = 0.f;
    circles.back().radius = 0.f;
    MeshData mesh;
    addRevolution(mesh, circles, segments);
    // Squeeze the real capsule (width 1, height `height`) into the unit cube; normals take the
    // inverse-transpose of that squeeze.
    for (MeshVertex& v : mesh.vertices) {
        v.position.y /= height;
        v.normal = glm::normalize(glm::vec3(v.normal.x, v.normal.y * height, v.normal.z));
    }
    return mesh;
}

MeshData unitRing(int segments, float innerFraction) {
    MeshData mesh;
    segments = std::max(segments, 3);
    const float outer = 0.5f, inner = 0.5f * std::clamp(innerFraction, 0.f, 0.99f);
    for (int i = 0; i <= segments; ++i) {
        const float a = 2.f * std::numbers::pi_v<float> * static_cast<float>(i) / segments;
        const glm::vec3 dir{std::sin(a), 0.f, std::cos(a)};
        mesh.vertices.push_back({dir * outer, {0, 1, 0}});
        mesh.vertices.push_back({dir * inner, {0, 1, 0}});
    }
    for (int i = 0; i < segments; ++i) {
        const auto o0 = static_cast<std::uint16_t>(2 * i), i0 = static_cast<std::uint16_t>(o0 + 1);
        const auto o1 = static_cast<std::uint16_t>(o0 + 2), i1 = static_cast<std::uint16_t>(o0 + 3);
        // Counter-clockwise seen from above (+y).
        mesh.indices.insert(mesh.indices.end(), {o0, o1, i0, i0, o1, i1});
    }
    return mesh;
}

MeshData unitPlane() {
    MeshData mesh;
    addQuad(mesh, glm::vec3(0.f), {0, 0, 1}, {1, 0, 0});
    return mesh;
}

MeshData unitDisc(int segments) {
    segments = std::max(segments, 3);
    MeshData mesh;
    const glm::vec3 up(0, 1, 0);
    mesh.vertices.push_back({glm::vec3(0.f), up});
    for (int i = 0; i < segments; ++i) {
        const float a =
            2.f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(segments);
        mesh.vertices.push_back({{0.5f * std::cos(a), 0.f, 0.5f * std::sin(a)}, up});
    }
    // Counter-clockwise seen from above: the centre, then the next rim vertex, then this one.
    for (int i = 0; i < segments; ++i) {
        const auto here = static_cast<std::uint16_t>(1 + i);
        const auto next = static_cast<std::uint16_t>(1 + (i + 1) % segments);
        mesh.indices.insert(mesh.indices.end(), {0, next, here});
    }
    return mesh;
}

}  // namespace client::world
