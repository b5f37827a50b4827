#pragma once
// Draws Dear ImGui's draw data with OpenGL ES 3.0: one shader ("#version 300 es"), one vertex
// array with its vertex and index buffers, refilled for each draw list. Every command is cut
// to its clip rectangle with the scissor test and drawn with its own texture (an ImTextureID
// holds a GL texture name), blended over what is already on screen.
//
// Draw lists may pass 64K vertices with 16-bit indices: `create` tells Dear ImGui this
// renderer honours ImDrawCmd::VtxOffset, and each command's vertices are read from its offset.
//
// GL state: `render` sets what it needs (blending on; depth test, face culling and stencil
// off; scissor on; its program, vertex array and texture unit 0) and puts back what it found,
// so the world renderer's state survives a UI pass. Needs the GL context current for its
// whole life, and a current Dear ImGui context when it is made.
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "client/gl/gl.h"
#include "client/gl/gl_program.h"

struct ImDrawData;

namespace client::ui {

class ImGuiGlesRenderer {
public:
    // Null with `why` when the shader fails to build.
    static std::unique_ptr<ImGuiGlesRenderer> create(std::string* why);
    ~ImGuiGlesRenderer();
    ImGuiGlesRenderer(const ImGuiGlesRenderer&) = delete;
    ImGuiGlesRenderer& operator=(const ImGuiGlesRenderer&) = delete;

    // Draws `data` onto the default framebuffer of `drawableSize` pixels. Dear ImGui's display
    // (DisplayPos, DisplaySize) is mapped onto the whole drawable, so a window given in points
    // lands on the right pixels of a high-density screen.
    void render(const ImDrawData& data, glm::ivec2 drawableSize);

private:
    explicit ImGuiGlesRenderer(gl::Program program);
    void setUpState(const ImDrawData& data, glm::ivec2 drawableSize);
    void pointAttributes(std::size_t firstVertex);

    gl::Program program_;
    GLint projection_ = -1;
    GLint sampler_ = -1;
    GLuint vertexArray_ = 0;
    GLuint vertexBuffer_ = 0;
    GLuint indexBuffer_ = 0;
};

}  // namespace client::ui
