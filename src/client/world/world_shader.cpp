/*
 * Builds the GLSL program that places, lights and fogs the world's shapes, and feeds it its
 * uniforms. The same two sources compile either plain, with each object's pose and colour sent by
 * setObject, or with INSTANCED defined, where they arrive as vertex attributes. The uniforms go to
 * whichever program is in use, so beginView has to come first for a view, and setObject then
 * precedes each plain draw.
 */
#include "client/world/world_shader.h"

#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

namespace client::world {
namespace {

// One source for both programs: the listed items' pose and colour come as uniforms, the
// scenery's per instance (scenery_buffers.h), so the same numbers meet the same arithmetic.
constexpr const char* kVertexSource = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
uniform mat4 u_viewProjection;
#ifdef INSTANCED
layout(location = 2) in mat4 a_model;
layout(location = 6) in mat3 a_normalMatrix;
layout(location = 9) in vec4 a_color;
flat out vec4 v_color;
#else
uniform mat4 u_model;
uniform mat3 u_normalMatrix;
#endif
out vec3 v_worldPosition;
out vec3 v_normal;
void main() {
#ifdef INSTANCED
    mat4 model = a_model;
    mat3 normalMatrix = a_normalMatrix;
    v_color = a_color;
#else
    mat4 model = u_model;
    mat3 normalMatrix = u_normalMatrix;
#endif
    vec4 world = model * vec4(a_position, 1.0);
    v_worldPosition = world.xyz;
    v_normal = normalMatrix * a_normal;
    gl_Position = u_viewProjection * world;
}
)";

// highp: world positions a few hundred metres out still give a smooth fog.
constexpr const char* kFragmentSource = R"(
precision highp float;
in vec3 v_worldPosition;
in vec3 v_normal;
#ifdef INSTANCED
flat in vec4 v_color;
#define u_color v_color
#else
uniform vec4 u_color;
#endif
uniform float u_unlit;
uniform vec3 u_eye;
uniform vec2 u_fog;
uniform vec3 u_towardLight;
uniform vec3 u_lightColor;
uniform vec3 u_ambient;
uniform vec3 u_fogColor;
out vec4 fragColor;
void main() {
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) n = -n;
    float diffuse = max(dot(n, u_towardLight), 0.0);
    vec3 lit = u_color.rgb * (u_ambient + u_lightColor * diffuse);
    vec3 shaded = mix(lit, u_color.rgb, u_unlit);
    float fog = clamp((distance(v_worldPosition, u_eye) - u_fog.x) / (u_fog.y - u_fog.x), 0.0, 1.0);
    fragColor = vec4(mix(shaded, u_fogColor, fog), u_color.a);
}
)";

// GLSL wants the version directive ahead of everything else, and both sources open with a line
// break, so it is put in front here, with the define directly after it.
std::string withHeader(const char* source, bool instanced) {
    return std::string("#version 300 es\n") + (instanced ? "#define INSTANCED\n" : "") + source;
}

}  // namespace

std::unique_ptr<WorldShader> WorldShader::create(std::string* why, bool instanced) {
    std::optional<gl::Program> program = gl::Program::build(
        withHeader(kVertexSource, instanced), withHeader(kFragmentSource, instanced), why);
    if (!program) return nullptr;
    // The constructor is private, which std::make_unique could not reach, hence the plain new.
    return std::unique_ptr<WorldShader>(new WorldShader(std::move(*program)));
}

// The locations are looked up in program_, so it must stay declared before them in the class. The
// instanced source declares no u_model, u_normalMatrix or u_color; those three matter to the plain
// program alone.
WorldShader::WorldShader(gl::Program program)
    : program_(std::move(program)),
      viewProjection_(program_.uniform("u_viewProjection")),
      model_(program_.uniform("u_model")),
      normalMatrix_(program_.uniform("u_normalMatrix")),
      color_(program_.uniform("u_color")),
      unlit_(program_.uniform("u_unlit")),
      eye_(program_.uniform("u_eye")),
      fog_(program_.uniform("u_fog")),
      towardLight_(program_.uniform("u_towardLight")),
      lightColor_(program_.uniform("u_lightColor")),
      ambient_(program_.uniform("u_ambient")),
      fogColor_(program_.uniform("u_fogColor")) {}

glm::vec2 fogRange(const Lighting& lighting, float farClip, bool inset) {
    // Both ends lie far beyond any map, so the shader's fog fraction comes out negative and clamps
    // to 0.
    if (inset) return {1e9f, 2e9f};
    const float end = std::min(lighting.fogEnd, farClip);
    // Keeps the start below the end, because the shader divides by their difference. With the
    // default lighting a far plane at 100 gives 35 to 100, while one at 30 gives 27 to 30.
    return {std::min(lighting.fogStart, 0.9f * end), end};
}

void WorldShader::beginView(const glm::mat4& viewProjection, glm::vec3 eye, glm::vec2 fog,
                            const Lighting& lighting) const {
    // Must come before the uniform calls, which write to the program in use.
    program_.use();
    glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(eye_, 1, glm::value_ptr(eye));
    glUniform2f(fog_, fog.x, fog.y);
    // The fragment shader takes the dot product with this as a cosine and does not normalise it,
    // so a zero vector must not be passed.
    const glm::vec3 toward = glm::normalize(lighting.towardLight);
    glUniform3fv(towardLight_, 1, glm::value_ptr(toward));
    glUniform3fv(lightColor_, 1, glm::value_ptr(lighting.lightColor));
    glUniform3fv(ambient_, 1, glm::value_ptr(lighting.ambient));
    glUniform3fv(fogColor_, 1, glm::value_ptr(lighting.fogColor));
}

// Does not select the program itself: another program put to use since beginView would receive
// these values instead.
void WorldShader::setObject(const glm::mat4& model, const glm::mat3& normalMatrix, glm::vec4 color,
                            bool unlit) const {
    glUniformMatrix4fv(model_, 1, GL_FALSE, glm::value_ptr(model));
    glUniformMatrix3fv(normalMatrix_, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    glUniform4fv(color_, 1, glm::value_ptr(color));
    glUniform1f(unlit_, unlit ? 1.f : 0.f);
}

}  // namespace client::world
