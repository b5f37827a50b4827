/*
 * Uploads a unit shape's vertices and 16-bit indices once and draws them as triangles, singly or
 * many times over. The constructor fills the buffers and records them in a vertex array of its
 * own; bindVertices records the same buffers in whichever vertex array is bound, so another owner
 * can add attributes to it. The GL names have a single owner: moving hands them over and leaves
 * zeros, which release skips.
 */
#include "client/world/mesh_buffers.h"

#include <cstddef>
#include <utility>

namespace client::world {

MeshBuffers::MeshBuffers(const MeshData& mesh)
    : indexCount_(static_cast<GLsizei>(mesh.indices.size())) {
    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    // The element buffer binding is part of the vertex array's state.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint16_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    bindVertices();
    // The vertex array is unbound with its element buffer still attached; unbinding that buffer
    // first would take it out of the array's state.
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// The caller's vertex array must be bound, since the pointers and the element buffer are recorded
// in it. The mesh's vertex buffer is left on GL_ARRAY_BUFFER afterwards.
void MeshBuffers::bindVertices() const {
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glEnableVertexAttribArray(kPositionAttribute);
    glVertexAttribPointer(kPositionAttribute, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(kNormalAttribute);
    glVertexAttribPointer(kNormalAttribute, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
}

MeshBuffers::MeshBuffers(MeshBuffers&& other) noexcept
    : vertexArray_(std::exchange(other.vertexArray_, 0)),
      vertexBuffer_(std::exchange(other.vertexBuffer_, 0)),
      indexBuffer_(std::exchange(other.indexBuffer_, 0)),
      indexCount_(std::exchange(other.indexCount_, 0)) {}

MeshBuffers& MeshBuffers::operator=(MeshBuffers&& other) noexcept {
    // Moving onto itself must skip release, which would delete the very buffers being kept.
    if (this != &other) {
        release();
        vertexArray_ = std::exchange(other.vertexArray_, 0);
        vertexBuffer_ = std::exchange(other.vertexBuffer_, 0);
        indexBuffer_ = std::exchange(other.indexBuffer_, 0);
        indexCount_ = std::exchange(other.indexCount_, 0);
    }
    return *this;
}

MeshBuffers::~MeshBuffers() {
    release();
}

void MeshBuffers::draw() const {
    // The null pointer means byte offset 0 in the bound vertex array's element buffer.
    glDrawElements(GL_TRIANGLES, indexCount_, GL_UNSIGNED_SHORT, nullptr);
}

void MeshBuffers::drawInstanced(GLsizei instances) const {
    glDrawElementsInstanced(GL_TRIANGLES, indexCount_, GL_UNSIGNED_SHORT, nullptr, instances);
}

void MeshBuffers::release() {
    if (vertexArray_) glDeleteVertexArrays(1, &vertexArray_);
    if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
    if (indexBuffer_) glDeleteBuffers(1, &indexBuffer_);
    vertexArray_ = vertexBuffer_ = indexBuffer_ = 0;
}

}  // namespace client::world
