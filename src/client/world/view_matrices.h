#pragma once
// From a camera to the matrices that draw through it. The engine's world is y up with +z
// forward and +x right (left-handed); OpenGL's eye space looks down -z. The view matrix
// takes world points into the camera's own frame and then turns its +z into -z: a
// reflection, so triangles that wind counter-clockwise seen from outside (as the unit shapes
// do) wind clockwise on screen. Pure math, no GL.
#include <array>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace client::world {

struct Lens {
    float verticalFovDegrees = 60.f;
    float nearClip = 0.3f;
    float farClip = 1000.f;
    float aspect = 16.f / 9.f;  // width over height of the pixels drawn into
};

struct ViewMatrices {
    glm::mat4 view{1.f};
    glm::mat4 projection{1.f};
    glm::mat4 viewProjection{1.f};
    glm::vec3 eye{0.f};
    float farClip = 1000.f;
};

// The camera at `position` turned by `rotation` (its +z is where it looks, its +y up).
// Degenerate lenses are made drawable: a field of view kept within (1, 179) degrees, a near
// plane above 0 and a far plane beyond it, an aspect above 0.
ViewMatrices viewMatrices(glm::vec3 position, glm::quat rotation, Lens lens);

// True when a model whose 3x3 part has this determinant keeps the unit shapes'
// counter-clockwise triangles clockwise on screen (not mirrored by a negative scale).
inline bool frontFacesWindClockwise(float modelDeterminant) {
    return modelDeterminant >= 0.f;
}

// The six planes of a view volume (ax + by + cz + d >= 0 inside, normals of unit length),
// to cull by bounding sphere.
class Frustum {
public:
    explicit Frustum(const glm::mat4& viewProjection);
    // False only when the sphere lies wholly outside one of the planes.
    bool mayShow(glm::vec3 center, float radius) const;

private:
    std::array<glm::vec4, 6> planes_;
};

}  // namespace client::world
