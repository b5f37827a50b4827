#pragma once
// One unit shape on the GPU: a vertex array with its vertex and index buffers (position at
// attribute 0, normal at attribute 1, as world_shader expects). Needs a current GL context to
// make, draw and free; the renderer that owns it lives inside that context.
#include <cstdint>

#include "client/gl/gl.h"
#include "client/world/shape_meshes.h"

namespace client::world {

class MeshBuffers {
public:
    static constexpr GLuint kPositionAttribute = 0;
    static constexpr GLuint kNormalAttribute = 1;

    explicit MeshBuffers(const MeshData& mesh);
    MeshBuffers(MeshBuffers&& other) noexcept;
    MeshBuffers& operator=(MeshBuffers&& other) noexcept;
    MeshBuffers(const MeshBuffers&) = delete;
    MeshBuffers& operator=(const MeshBuffers&) = delete;
    ~MeshBuffers();

    void bind() const { glBindVertexArray(vertexArray_); }
    // Draws the whole mesh; bind() first.
    void draw() const;
    // Ties this mesh's vertex and index buffers into the vertex array being built (one that
    // adds attributes of its own, like the scenery's per-instance ones).
    void bindVertices() const;
    // Draws the whole mesh `instances` times, from a vertex array made with bindVertices.
    void drawInstanced(GLsizei instances) const;

private:
    void release();
    GLuint vertexArray_ = 0;
    GLuint vertexBuffer_ = 0;
    GLuint indexBuffer_ = 0;
    GLsizei indexCount_ = 0;
};

}  // namespace client::world
