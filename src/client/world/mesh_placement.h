#pragma once
// Where a MeshRenderer's unit shape goes in the world: the object's world pose (position,
// rotation, lossy scale), then the renderer's local `center`, then the shape's own scale
// from `size` (see mesh_renderer.h for what size means per shape). Pure math, no GL.
#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "platform/render/mesh_renderer.h"

namespace client::world {

struct Pose {
    glm::vec3 position{0.f};
    glm::quat rotation{1.f, 0.f, 0.f, 0.f};
    glm::vec3 scale{1.f};
};

// The scale that turns the unit shape (shape_meshes.h) into one of `size`: the box as is, the
// sphere by its largest side, capsule and cylinder size.x wide and size.y tall, the plane
// size.x by size.z.
glm::vec3 shapeScale(engine::MeshKind kind, glm::vec3 size);

// Object space of the unit shape to world space.
glm::mat4 modelMatrix(const Pose& pose, glm::vec3 center, glm::vec3 shapeScale);

// The matrix that carries the unit shape's normals into world space (inverse-transpose of the
// model's 3x3 part). A flat scale (0 on some axis) still gives a finite matrix.
glm::mat3 normalMatrix(const glm::mat4& model);

// A sphere that holds the whole unit cube once placed by `model`, for culling.
struct BoundingSphere {
    glm::vec3 center;
    float radius;
};
BoundingSphere boundsOf(const glm::mat4& model);

// The capsule's height over its width, rounded to the steps capsule meshes are kept at, so
// a few meshes serve every capsule (kept between 1 and 16).
float capsuleRatioStep(glm::vec3 shapeScale);

}  // namespace client::world
