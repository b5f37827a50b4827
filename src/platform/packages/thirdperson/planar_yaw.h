#pragma once
// Yaw helpers shared by the controller and the camera rig (internal to the package).
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/transform.h"

namespace engine::thirdperson {

// The heading of a rotation about the world's up axis, in degrees (0 faces +z, 90 faces +x),
// whatever its pitch: looking straight down or up, the up axis tells the heading instead.
inline float planarYaw(const glm::quat& rotation) {
    const glm::vec3 f = rotation * glm::vec3(0.f, 0.f, 1.f);
    float x = f.x, z = f.z;
    if (x * x + z * z < 1e-6f) {
        const glm::vec3 u = rotation * glm::vec3(0.f, 1.f, 0.f);
        const float s = f.y < 0 ? 1.f : -1.f;
        x = u.x * s;
        z = u.z * s;
    }
    return glm::degrees(std::atan2(x, z));
}

// `degrees` brought into (-180, 180].
inline float wrapAngle(float degrees) {
    float a = std::fmod(degrees, 360.f);
    if (a > 180.f) a -= 360.f;
    if (a <= -180.f) a += 360.f;
    return a;
}

// The world direction of a planar heading.
inline glm::vec3 headingDirection(float yawDegrees) {
    const float r = glm::radians(yawDegrees);
    return {std::sin(r), 0.f, std::cos(r)};
}

inline glm::quat yawRotation(float yawDegrees) {
    return glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0.f, 1.f, 0.f));
}

}  // namespace engine::thirdperson
