#pragma once
// The static walkable geometry of a scene, as one triangle soup in world space: what the
// navigation mesh is traced from.
//
// It counts every solid (not trigger) BoxCollider, SphereCollider and CapsuleCollider that
// is switched on, on an object active in the hierarchy and not about to be removed, under the
// roots of the active scene and the objects kept across loads, unless the object or one above
// it carries a Rigidbody or a CharacterController (it moves, so it is no ground to plan on) or
// a NavMeshAgent (an agent's own body must not cut a hole in the mesh it walks on). Poses are world
// poses: position, rotation and the lossy scale, with the collider's centre scaled too, as physics
// places them.
//
// Each collider is one convex shape, rasterized as a solid (every voxel column it covers is
// filled from its lowest to its highest surface), so no agent plans through the inside of a
// wall or a building however tall it is. Boxes give their 12 triangles. Spheres and capsules give
// coarse convex shells inscribed in them (8 sides, two bands per cap), which is plenty once the
// agent radius is taken off; a sphere's radius scales with the largest scale axis, a capsule's with
// the larger of x and z and its height with y. Every triangle faces outward (a flat box's faces
// face up), which is what Recast's slope test reads.
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace engine {

class Engine;

struct NavGeometry {
    // One convex solid: a run of triangles and its bounds.
    struct Shape {
        int firstTriangle, triangleCount;
        glm::vec3 min, max;
    };
    std::vector<float> verts;  // x, y, z per vertex
    std::vector<int> tris;     // three vertex indices per triangle
    std::vector<Shape> shapes;
    int colliders = 0;  // how many colliders gave shapes

    int vertexCount() const { return static_cast<int>(verts.size() / 3); }
    int triangleCount() const { return static_cast<int>(tris.size() / 3); }

    // Shapes in world space from a collider's world transform (translation, rotation, scale).
    void addBox(const glm::mat4& world, glm::vec3 center, glm::vec3 size);
    void addSphere(glm::vec3 worldCenter, float worldRadius);
    void addCapsule(glm::vec3 worldCenter, const glm::mat4& rotation, float worldRadius,
                    float worldHeight);
};

// Everything walkable in the engine's active scene and kept objects, as described above.
NavGeometry collectWalkableGeometry(const Engine& engine);

}  // namespace engine
