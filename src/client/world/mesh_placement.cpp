#include "client/world/mesh_placement.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>

namespace client::world {

glm::vec3 shapeScale(engine::MeshKind kind, glm::vec3 size) {
    switch (kind) {
        case engine::MeshKind::Box:
            return size;
        case engine::MeshKind::Sphere:
            return glm::vec3(std::max({size.x, size.y, size.z}));
        case engine::MeshKind::Capsule:
        case engine::MeshKind::Cylinder:
            return {size.x, size.y, size.x};
        case engine::MeshKind::Plane:
        case engine::MeshKind::Ring:
            return {size.x, 1.f, size.z};
    }
    return size;
}

glm::mat4 modelMatrix(const Pose& pose, glm::vec3 center, glm::vec3 shape) {
    glm::mat4 m = glm::translate(glm::mat4(1.f), pose.position) * glm::mat4_cast(pose.rotation);
    m = glm::scale(m, pose.scale);
    m = glm::translate(m, center);
    return glm::scale(m, shape);
}

glm::mat3 normalMatrix(const glm::mat4& model) {
    glm::mat3 linear(model);
    // A zero scale on an axis (a flattened object) has no inverse: stand a unit axis square to
    // the other two in its place, so the normals still come out finite.
    for (int axis = 0; axis < 3; ++axis) {
        if (glm::length(linear[axis]) > 1e-6f) continue;
        const glm::vec3 across = glm::cross(linear[(axis + 1) % 3], linear[(axis + 2) % 3]);
        linear[axis] = glm::length(across) > 1e-12f ? glm::normalize(across)
                                                    : glm::vec3(axis == 0, axis == 1, axis == 2);
    }
    if (std::abs(glm::determinant(linear)) < 1e-12f) return glm::mat3(1.f);
    return glm::transpose(glm::inverse(linear));
}

BoundingSphere boundsOf(const glm::mat4& model) {
    // The model's axes are square to each other (a pose and two scales, no shear), so the unit
    // cube's corners lie half the length of their summed axes away.
    const float radius = 0.5f * std::sqrt(glm::dot(glm::vec3(model[0]), glm::vec3(model[0])) +
                                          glm::dot(glm::vec3(model[1]), glm::vec3(model[1])) +
                                          glm::dot(glm::vec3(model[2]), glm::vec3(model[2])));
    return {glm::vec3(model[3]), radius};
}

float capsuleRatioStep(glm::vec3 shape) {
    constexpr float kStep = 0.125f;
    constexpr float kLongest = 16.f;  // longer ones look alike; this bounds the mesh count
    const float ratio = shape.x > 0.f ? shape.y / shape.x : 1.f;
    return std::clamp(std::round(ratio / kStep) * kStep, 1.f, kLongest);
}

}  // namespace client::world
