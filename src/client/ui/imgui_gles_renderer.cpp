/*
 * Replays Dear ImGui's draw lists as GL calls. create builds the shader and the constructor sets
 * up the buffers; after that, each render saves the GL state, sets its own, uploads one draw list
 * at a time, draws its commands in order and restores the state. Command order matters, because
 * later commands blend over earlier ones. The attribute pointers are moved only when a command's
 * vertex offset changes.
 */
#include "client/ui/imgui_gles_renderer.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include <imgui.h>

namespace client::ui {
namespace {

// The #version line must be the very first in the source, so the raw string starts with it
// directly. Locations 0, 1 and 2 are the ones pointAttributes fills.
constexpr const char* kVertexShader = R"(#version 300 es
uniform mat4 uProjection;
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

// GLSL ES gives fragment shaders no default float precision, so one is declared. The vertex colour
// multiplies the texel, so a white texel shows the vertex colour unchanged.
constexpr const char* kFragmentShader = R"(#version 300 es
precision mediump float;
uniform sampler2D uTexture;
in vec2 vUv;
in vec4 vColor;
out vec4 outColor;
void main() {
    outColor = vColor * texture(uTexture, vUv);
}
)";

// Dear ImGui can be configured for 16-bit or 32-bit indices, so the GL type follows the size of
// ImDrawIdx.
constexpr GLenum kIndexType = sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;

// The cast goes through uintptr_t because a pointer cannot be cast straight to a narrower integer.
GLuint textureName(ImTextureID id) {
    return static_cast<GLuint>(reinterpret_cast<std::uintptr_t>(id));
}

// With a buffer bound, GL takes these "pointer" arguments as byte offsets into that buffer.
const void* byteOffset(std::size_t bytes) {
    return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(bytes));
}

void setEnabled(GLenum capability, bool on) {
    if (on)
        glEnable(capability);
    else
        glDisable(capability);
}

// The GL state a UI pass changes, read before it and put back after.
struct SavedState {
    // The index buffer binding has no field here: it belongs to the vertex array and comes back
    // with it.
    GLint program, vertexArray, arrayBuffer, activeTexture, texture;
    GLint viewport[4], scissorBox[4];
    GLint blendSrcRgb, blendDstRgb, blendSrcAlpha, blendDstAlpha, blendEqRgb, blendEqAlpha;
    GLboolean blend, cull, depth, stencil, scissor;

    SavedState() {
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vertexArray);
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
        // Read before unit 0 is selected, or the caller's active unit would be lost.
        glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture);
        // The 2D texture binding is kept per unit. The pass binds only on unit 0, so that is the
        // unit whose binding is read.
        glActiveTexture(GL_TEXTURE0);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
        glGetIntegerv(GL_VIEWPORT, viewport);
        glGetIntegerv(GL_SCISSOR_BOX, scissorBox);
        glGetIntegerv(GL_BLEND_SRC_RGB, &blendSrcRgb);
        glGetIntegerv(GL_BLEND_DST_RGB, &blendDstRgb);
        glGetIntegerv(GL_BLEND_SRC_ALPHA, &blendSrcAlpha);
        glGetIntegerv(GL_BLEND_DST_ALPHA, &blendDstAlpha);
        glGetIntegerv(GL_BLEND_EQUATION_RGB, &blendEqRgb);
        glGetIntegerv(GL_BLEND_EQUATION_ALPHA, &blendEqAlpha);
        blend = glIsEnabled(GL_BLEND);
        cull = glIsEnabled(GL_CULL_FACE);
        depth = glIsEnabled(GL_DEPTH_TEST);
        stencil = glIsEnabled(GL_STENCIL_TEST);
        scissor = glIsEnabled(GL_SCISSOR_TEST);
    }

    // Has to be called explicitly, as there is no destructor to do it.
    void restore() const {
        glUseProgram(static_cast<GLuint>(program));
        glBindVertexArray(static_cast<GLuint>(vertexArray));
        // Binding a vertex array does not change GL_ARRAY_BUFFER, so it is put back separately.
        glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(arrayBuffer));
        // The texture goes back on unit 0 first, and only then is the caller's unit made active
        // again.
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
        glActiveTexture(static_cast<GLenum>(activeTexture));
        glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
        glScissor(scissorBox[0], scissorBox[1], scissorBox[2], scissorBox[3]);
        glBlendEquationSeparate(static_cast<GLenum>(blendEqRgb), static_cast<GLenum>(blendEqAlpha));
        glBlendFuncSeparate(static_cast<GLenum>(blendSrcRgb), static_cast<GLenum>(blendDstRgb),
                            static_cast<GLenum>(blendSrcAlpha), static_cast<GLenum>(blendDstAlpha));
        setEnabled(GL_BLEND, blend);
        setEnabled(GL_CULL_FACE, cull);
        setEnabled(GL_DEPTH_TEST, depth);
        setEnabled(GL_STENCIL_TEST, stencil);
        setEnabled(GL_SCISSOR_TEST, scissor);
    }
};

}  // namespace

// The shader is built before ImGuiIO is touched, so a failed build leaves Dear ImGui's backend
// flags as they were.
std::unique_ptr<ImGuiGlesRenderer> ImGuiGlesRenderer::create(std::string* why) {
    std::string fault;
    auto program = gl::Program::build(kVertexShader, kFragmentShader, &fault);
    if (!program) {
        if (why) *why = "the UI shader: " + fault;
        return nullptr;
    }
    ImGuiIO& io = ImGui::GetIO();
    io.BackendRendererName = "outrider_gles3";
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<ImGuiGlesRenderer>(new ImGuiGlesRenderer(std::move(*program)));
}

// program_ is declared before the uniform locations and so is initialised first. The lookups use
// program_, because the parameter has already been moved from.
ImGuiGlesRenderer::ImGuiGlesRenderer(gl::Program program)
    : program_(std::move(program)),
      projection_(program_.uniform("uProjection")),
      sampler_(program_.uniform("uTexture")) {
    GLint previousArray = 0;
    GLint previousBuffer = 0;
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &previousArray);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &previousBuffer);
    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);  // recorded in the vertex array
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    // Each attribute pointer captures the buffer bound to GL_ARRAY_BUFFER at the time of the call,
    // so vertexBuffer_ must be bound by now.
    pointAttributes(0);
    glBindVertexArray(static_cast<GLuint>(previousArray));
    glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(previousBuffer));
}

ImGuiGlesRenderer::~ImGuiGlesRenderer() {
    glDeleteBuffers(1, &indexBuffer_);
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteVertexArrays(1, &vertexArray_);
}

// Points the attributes at the vertex buffer from `firstVertex` on: how a command's
// VtxOffset is honoured without the base-vertex draws that GLES 3.0 lacks.
void ImGuiGlesRenderer::pointAttributes(std::size_t firstVertex) {
    // If a vertex takes 20 bytes, firstVertex 100 gives a base of 2000, and index 0 then reads
    // vertex 100.
    const std::size_t base = firstVertex * sizeof(ImDrawVert);
    constexpr auto stride = static_cast<GLsizei>(sizeof(ImDrawVert));
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          byteOffset(base + offsetof(ImDrawVert, pos)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          byteOffset(base + offsetof(ImDrawVert, uv)));
    // The colour is four bytes; GL_TRUE normalises them, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          byteOffset(base + offsetof(ImDrawVert, col)));
}

// Also run in mid-list when a command asks for a state reset, so it must set everything a draw
// relies on except the attribute pointers and the texture.
void ImGuiGlesRenderer::setUpState(const ImDrawData& data, glm::ivec2 drawableSize) {
    glViewport(0, 0, drawableSize.x, drawableSize.y);
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // Alpha has its own factors so that it adds up as coverage: 0.5 drawn over an opaque 1.0 stays
    // 0.5 + 0.5 = 1.0, where GL_SRC_ALPHA would give 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_SCISSOR_TEST);

    const float l = data.DisplayPos.x;
    const float r = data.DisplayPos.x + data.DisplaySize.x;
    const float t = data.DisplayPos.y;
    const float b = data.DisplayPos.y + data.DisplaySize.y;
    // Column-major, with the translation in the last four values. For a 400 x 300 display at the
    // origin, x 0..400 maps to -1..1 and y 0..300 to 1..-1, which puts y = 0 at the top.
    const float projection[16] = {
        2.f / (r - l), 0.f, 0.f, 0.f,  0.f, 2.f / (t - b),     0.f,
        0.f,           0.f, 0.f, -1.f, 0.f, (r + l) / (l - r), (t + b) / (b - t),
        0.f,           1.f};
    program_.use();
    glUniformMatrix4fv(projection_, 1, GL_FALSE, projection);
    glUniform1i(sampler_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
}

void ImGuiGlesRenderer::render(const ImDrawData& data, glm::ivec2 drawableSize) {
    // These returns come before any GL call. The next one also keeps zero out of the divisions by
    // DisplaySize, here and in the projection.
    if (drawableSize.x <= 0 || drawableSize.y <= 0) return;
    if (data.DisplaySize.x <= 0.f || data.DisplaySize.y <= 0.f || data.CmdListsCount == 0) return;

    // From here on, every way out has to pass through saved.restore().
    const SavedState saved;
    setUpState(data, drawableSize);
    // Display units to drawable pixels.
    const ImVec2 scale{static_cast<float>(drawableSize.x) / data.DisplaySize.x,
                       static_cast<float>(drawableSize.y) / data.DisplaySize.y};

    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList& list = *data.CmdLists[n];
        // Each list gets fresh storage; GL keeps the old contents for draws already issued from
        // them.
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(list.VtxBuffer.Size) *
                         static_cast<GLsizeiptr>(sizeof(ImDrawVert)),
                     list.VtxBuffer.Data, GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(list.IdxBuffer.Size) *
                         static_cast<GLsizeiptr>(sizeof(ImDrawIdx)),
                     list.IdxBuffer.Data, GL_STREAM_DRAW);
        // Tracks the vertex the attributes start at, so runs of commands with the same offset skip
        // the calls.
        unsigned int pointedAt = 0;
        pointAttributes(0);

        for (int c = 0; c < list.CmdBuffer.Size; ++c) {
            const ImDrawCmd& cmd = list.CmdBuffer[c];
            if (cmd.UserCallback) {
                // ImDrawCallback_ResetRenderState is a marker value, not a function, so it must be
                // caught before the call below.
                if (cmd.UserCallback == ImDrawCallback_ResetRenderState)
                    setUpState(data, drawableSize);
                else
                    cmd.UserCallback(&list, &cmd);
                continue;
            }
            const auto width = static_cast<float>(drawableSize.x);
            const auto height = static_cast<float>(drawableSize.y);
            // On an 800 x 600 drawable showing a 400 x 300 display at the origin, scale is 2: clip
            // (10, 20, 110, 70) becomes x 20..220, y 40..140, and the scissor box is (20, 460,
            // 200, 100).
            const float x0 = std::max(0.f, (cmd.ClipRect.x - data.DisplayPos.x) * scale.x);
            const float y0 = std::max(0.f, (cmd.ClipRect.y - data.DisplayPos.y) * scale.y);
            const float x1 = std::min(width, (cmd.ClipRect.z - data.DisplayPos.x) * scale.x);
            const float y1 = std::min(height, (cmd.ClipRect.w - data.DisplayPos.y) * scale.y);
            // A clip rectangle wholly off screen ends up inverted after clamping; glScissor
            // rejects negative sizes.
            if (x1 <= x0 || y1 <= y0 || cmd.ElemCount == 0) continue;
            // GL's scissor box counts rows from the bottom.
            glScissor(static_cast<GLint>(x0), static_cast<GLint>(height - y1),
                      static_cast<GLsizei>(x1 - x0), static_cast<GLsizei>(y1 - y0));
            if (cmd.VtxOffset != pointedAt) {
                pointAttributes(cmd.VtxOffset);
                pointedAt = cmd.VtxOffset;
            }
            glBindTexture(GL_TEXTURE_2D, textureName(cmd.TextureId));
            // IdxOffset counts indices, while GL wants bytes.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount), kIndexType,
                           byteOffset(cmd.IdxOffset * sizeof(ImDrawIdx)));
        }
    }
    saved.restore();
}

}  // namespace client::ui
