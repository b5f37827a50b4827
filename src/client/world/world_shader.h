#pragma once
// The one program the greybox world is drawn with (GLSL ES 3.00, the same on phones): a
// directional light plus ambient on a flat colour, fading into the sky colour with distance
// (see Lighting's fog), so near and far read apart. Sparks skip the shading.
#include <memory>
#include <string>

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "client/gl/gl_program.h"

namespace client::world {

struct Lighting {
    glm::vec3 towardLight{0.38f, 0.83f, -0.41f};  // normalised by the shader's user
    glm::vec3 lightColor{0.72f, 0.70f, 0.66f};
    glm::vec3 ambient{0.36f, 0.38f, 0.42f};
    glm::vec3 fogColor{0.55f, 0.72f, 0.9f};  // the sky
    // Distance fog, metres from the eye: none nearer than `fogStart`, the sky's colour from
    // `fogEnd` (or the camera's far plane, when nearer). The village is about 100 m across,
    // so its far side is a little hazy and the country beyond fades into the sky.
    float fogStart = 35.f;
    float fogEnd = 260.f;
};

// The fog range a view draws with: the lighting's, ended at the far plane; an inset (the
// map seen from above) has none, since its distance is height, not depth.
glm::vec2 fogRange(const Lighting& lighting, float farClip, bool inset);

class WorldShader {
public:
    // Null with `why` filled when the program does not build. The instanced program takes
    // each item's model matrix, normal matrix and colour from per-instance attributes
    // (scenery_buffers.h) instead of `setObject`'s uniforms.
    static std::unique_ptr<WorldShader> create(std::string* why, bool instanced = false);

    // Once per camera view: uses the program and sets what is the same for every object.
    void beginView(const glm::mat4& viewProjection, glm::vec3 eye, glm::vec2 fog,
                   const Lighting& lighting) const;
    void setObject(const glm::mat4& model, const glm::mat3& normalMatrix, glm::vec4 color,
                   bool unlit) const;

private:
    explicit WorldShader(gl::Program program);

    gl::Program program_;
    GLint viewProjection_, model_, normalMatrix_, color_, unlit_;
    GLint eye_, fog_, towardLight_, lightColor_, ambient_, fogColor_;
};

}  // namespace client::world
