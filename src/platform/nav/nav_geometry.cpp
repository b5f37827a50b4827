/*
 * Turns colliders into closed convex shapes that share one vertex list and one index list. The
 * collector walks the scene, filters out what moves or is switched off, and hands each remaining
 * collider to the add method for its kind. Those methods only compute points and faces in world
 * space. They all end in one shared step that fixes the winding, drops faces without area and
 * records the run of triangles as a shape, so triangles of one shape must stay next to each other
 * in the list.
 */
#include "platform/nav/nav_geometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/engine.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/colliders.h"
#include "platform/physics/rigidbody.h"

namespace engine {

namespace {

using Face = std::array<int, 3>;

// Appends a convex shape's faces, each turned to face away from `center`. A face through the
// centre (the faces of a box flattened to nothing) is turned to face up.
void addConvex(NavGeometry& g, const std::vector<glm::vec3>& points, const std::vector<Face>& faces,
               glm::vec3 center) {
    // Face indices count from 0 within `points`, so they are shifted by the vertices already
    // stored. This must be read before the loop below appends more.
    const int base = g.vertexCount();
    // The first point seeds the bounds, so `points` must not be empty.
    NavGeometry::Shape shape{g.triangleCount(), 0, points.front(), points.front()};
    for (const glm::vec3& p : points) {
        g.verts.insert(g.verts.end(), {p.x, p.y, p.z});
        shape.min = glm::min(shape.min, p);
        shape.max = glm::max(shape.max, p);
    }
    for (Face f : faces) {
        const glm::vec3 a = points[f[0]], b = points[f[1]], c = points[f[2]];
        const glm::vec3 n = glm::cross(b - a, c - a);
        const float length = glm::length(n);
        if (!(length > 1e-10f)) continue;  // no area (or not a number): nothing to rasterize
        // The sign tells whether the normal points away from the centre. For the top of a box from
        // -1 to 1 the value is 1 or -1, and at -1 the swap of two corners reverses the winding.
        // Because of this, callers may list faces in either order, and a mirroring scale does no
        // harm.
        const float outward = glm::dot(n / length, (a + b + c) / 3.f - center);
        if (std::abs(outward) < 1e-5f ? n.y < 0 : outward < 0) std::swap(f[1], f[2]);
        g.tris.insert(g.tris.end(), {base + f[0], base + f[1], base + f[2]});
    }
    shape.triangleCount = g.triangleCount() - shape.firstTriangle;
    // A shape whose faces were all dropped is not recorded; its vertices stay in the list but no
    // triangle uses them. A box of height 0 loses its 8 side triangles and keeps 4, the top and
    // bottom pairs.
    if (shape.triangleCount > 0) g.shapes.push_back(shape);
}

// A sphere-like shell around the local y axis: rings from the bottom pole to the top pole,
// the lower half lowered and the upper half raised by `halfCylinder` (a capsule's straight
// part; with 0 the two equators are one).
void addShell(NavGeometry& g, glm::vec3 center, const glm::mat3& rotation, float radius,
              float halfCylinder) {
    constexpr int kSides = 8;
    constexpr float kPi = 3.14159265358979f;
    struct Ring {
        int first, count;
    };
    std::vector<glm::vec3> points;
    std::vector<Ring> rings;
    auto addRing = [&](float latitudeDegrees, float lift) {
        const float lat = latitudeDegrees * kPi / 180.f;
        const float y = radius * std::sin(lat) + lift;
        const float across = radius * std::cos(lat);
        const int first = static_cast<int>(points.size());
        // At a pole the cosine is not exactly 0 in floating point, so the ring is compared with a
        // small share of the radius. A pole becomes a single point, because 8 points in one place
        // would give faces without area.
        if (across < radius * 1e-4f) {
            points.push_back(center + rotation * glm::vec3(0.f, y, 0.f));
            rings.push_back({first, 1});
            return;
        }
        for (int k = 0; k < kSides; ++k) {
            const float a = 2.f * kPi * static_cast<float>(k) / kSides;
            points.push_back(center +
                             rotation * glm::vec3(across * std::cos(a), y, across * std::sin(a)));
        }
        rings.push_back({first, kSides});
    };
    addRing(-90.f, -halfCylinder);
    addRing(-45.f, -halfCylinder);
    addRing(0.f, -halfCylinder);
    // Without a straight part the second equator would repeat the first, and the band between them
    // would have no area.
    if (halfCylinder > 0) addRing(0.f, halfCylinder);
    addRing(45.f, halfCylinder);
    addRing(90.f, halfCylinder);

    std::vector<Face> faces;
    for (std::size_t i = 0; i + 1 < rings.size(); ++i) {
        const Ring lo = rings[i], hi = rings[i + 1];
        for (int k = 0; k < kSides; ++k) {
            // The last side wraps round to point 0, which closes the ring: for k = 7, k1 is 0.
            const int k1 = (k + 1) % kSides;
            // A pole joins its neighbour ring with one triangle per side; two full rings need two
            // triangles per side.
            if (lo.count == 1) {
                faces.push_back({lo.first, hi.first + k, hi.first + k1});
            } else if (hi.count == 1) {
                faces.push_back({lo.first + k, lo.first + k1, hi.first});
            } else {
                faces.push_back({lo.first + k, lo.first + k1, hi.first + k1});
                faces.push_back({lo.first + k, hi.first + k1, hi.first + k});
            }
        }
    }
    addConvex(g, points, faces, center);
}

float largestAbs(glm::vec3 v) {
    return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)});
}

}  // namespace

void NavGeometry::addBox(const glm::mat4& world, glm::vec3 center, glm::vec3 size) {
    const glm::vec3 half = glm::abs(size) * 0.5f;
    std::vector<glm::vec3> corners;
    for (int i = 0; i < 8; ++i) {
        // Each bit of i picks one side, so corner 5 (binary 101) is at +x, -y, +z. The face table
        // below depends on this numbering.
        const glm::vec3 sign((i & 1) ? 1.f : -1.f, (i & 2) ? 1.f : -1.f, (i & 4) ? 1.f : -1.f);
        corners.push_back(glm::vec3(world * glm::vec4(center + sign * half, 1.f)));
    }
    // Two triangles per side; corner i has bit 0 for +x, bit 1 for +y, bit 2 for +z.
    static const std::vector<Face> kFaces = {{0, 2, 6}, {0, 6, 4}, {1, 5, 7}, {1, 7, 3},   // -x, +x
                                             {0, 4, 5}, {0, 5, 1}, {2, 3, 7}, {2, 7, 6},   // -y, +y
                                             {0, 1, 3}, {0, 3, 2}, {4, 6, 7}, {4, 7, 5}};  // -z, +z
    // The centre goes through the same matrix as the corners, so it stays inside the box and the
    // outward test holds under rotation and scale.
    addConvex(*this, corners, kFaces, glm::vec3(world * glm::vec4(center, 1.f)));
}

void NavGeometry::addSphere(glm::vec3 worldCenter, float worldRadius) {
    addShell(*this, worldCenter, glm::mat3(1.f), worldRadius, 0.f);
}

void NavGeometry::addCapsule(glm::vec3 worldCenter, const glm::mat4& rotation, float worldRadius,
                             float worldHeight) {
    // The height includes both caps: height 2 with radius 0.5 leaves a half cylinder of 0.5. A
    // height of twice the radius or less leaves 0, and the shape is a sphere.
    addShell(*this, worldCenter, glm::mat3(rotation), worldRadius,
             std::max(0.f, worldHeight * 0.5f - worldRadius));
}

NavGeometry collectWalkableGeometry(const Engine& engine) {
    NavGeometry g;
    for (const auto* roots : {&engine.sceneRoots(), &engine.keptRoots()}) {
        for (const GameObject* root : *roots) {
            for (const ShapeCollider* c : root->getComponentsInChildren<ShapeCollider>()) {
                const GameObject& o = c->gameObject();
                if (c->isTrigger || !c->enabled() || c->removalPending() || o.removalPending())
                    continue;
                // Anything carried by a body, a character or an agent moves with it.
                if (o.getComponentInParent<Rigidbody>() ||
                    o.getComponentInParent<CharacterController>() ||
                    o.getComponentInParent<NavMeshAgent>())
                    continue;
                const Transform& t = o.transform();
                const glm::vec3 scale = t.lossyScale();
                const glm::mat4 rotation = glm::mat4_cast(t.rotation());
                // Scale applies first, then rotation, then translation, so a box is stretched
                // along its own axes before it is turned.
                const glm::mat4 world = glm::translate(glm::mat4(1.f), t.position()) * rotation *
                                        glm::scale(glm::mat4(1.f), scale);
                const glm::vec3 center = glm::vec3(world * glm::vec4(c->center, 1.f));
                const int before = g.triangleCount();
                if (const auto* box = dynamic_cast<const BoxCollider*>(c)) {
                    g.addBox(world, c->center, box->size);
                } else if (const auto* sphere = dynamic_cast<const SphereCollider*>(c)) {
                    if (sphere->radius > 0) g.addSphere(center, sphere->radius * largestAbs(scale));
                } else if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(c)) {
                    const float r =
                        capsule->radius * std::max(std::abs(scale.x), std::abs(scale.z));
                    // The capsule gets only the rotation, since radius and height already carry
                    // the scale; passing `world` would apply it twice.
                    if (r > 0)
                        g.addCapsule(center, rotation, r, capsule->height * std::abs(scale.y));
                }
                // Counts a collider only if it added triangles, so one with zero radius or no area
                // is left out.
                if (g.triangleCount() > before) ++g.colliders;
            }
        }
    }
    return g;
}

}  // namespace engine
