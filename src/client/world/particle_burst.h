#pragma once
// How a playing particle effect is drawn in the greybox world: a small burst of glowing
// sparks (spheres) that fly out from the effect's object, growing and fading over one cycle
// of the effect. Pure math, no GL: the renderer places one spark mesh per entry.
#include <array>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace client::world {

struct Spark {
    glm::vec3 offset;  // from the effect's position, metres before the object's scale
    float diameter;    // metres before the object's scale
    glm::vec4 color;   // alpha falls to 0 at the end of the cycle
};

inline constexpr int kSparksPerBurst = 8;

// The burst `progress` of the way through a cycle (0 at its start, 1 at its end; values
// outside are held at the ends).
std::array<Spark, kSparksPerBurst> particleBurst(float progress);

// How far through its cycle an effect is, from its time and duration (0 for a duration of 0
// or less).
float burstProgress(float time, float duration);

}  // namespace client::world
