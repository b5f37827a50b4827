/*
 * Turns a camera's pose and lens into view and projection matrices, and turns their product into
 * planes for culling. viewMatrices repairs the lens before any matrix is built. Frustum needs only
 * the combined matrix, so its planes and the spheres tested against them are in world space.
 */
#include "client/world/view_matrices.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>

namespace client::world {

ViewMatrices viewMatrices(glm::vec3 position, glm::quat rotation, Lens lens) {
    const float fov = std::clamp(lens.verticalFovDegrees, 1.f, 179.f);
    const float nearClip = std::max(lens.nearClip, 1e-3f);
    // Measured from the corrected near plane, so the two never meet: near 0.3 with far 0.1 gives a
    // far plane of about 0.3013.
    const float farClip = std::max(lens.farClip, nearClip * 1.001f + 1e-3f);
    const float aspect = lens.aspect > 0.f ? lens.aspect : 1.f;

    const glm::mat4 cameraToWorld =
        glm::translate(glm::mat4(1.f), position) * glm::mat4_cast(glm::normalize(rotation));
    const glm::mat4 flipForward = glm::scale(glm::mat4(1.f), glm::vec3(1.f, 1.f, -1.f));

    ViewMatrices m;
    m.view = flipForward * glm::inverse(cameraToWorld);
    m.projection = glm::perspective(glm::radians(fov), aspect, nearClip, farClip);
    m.viewProjection = m.projection * m.view;
    m.eye = position;
    m.farClip = farClip;
    return m;
}

Frustum::Frustum(const glm::mat4& viewProjection) {
    // Rows of the matrix, combined as clip-space -w <= x, y, z <= w.
    const glm::mat4 t = glm::transpose(viewProjection);
    planes_ = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    for (glm::vec4& p : planes_) {
        const float length = glm::length(glm::vec3(p));
        // Dividing w along with the normal makes the plane test a distance in world units,
        // comparable with a radius.
        if (length > 0.f) p /= length;
    }
}

bool Frustum::mayShow(glm::vec3 center, float radius) const {
    for (const glm::vec4& p : planes_)
        if (glm::dot(glm::vec3(p), center) + p.w < -radius) return false;
    return true;
}

}  // namespace client::world
