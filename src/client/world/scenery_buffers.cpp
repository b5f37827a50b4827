/*
 * Copies each batch's items into an instance buffer and draws the batch with one instanced call.
 * Slot i of gpu_ stands for batch i, so batches must keep their index from frame to frame. sync
 * has to run before draw: it makes the instance buffer that draw ties into a vertex array the
 * first time a level of detail is asked for.
 */
#include "client/world/scenery_buffers.h"

#include <cstddef>

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

namespace client::world {
namespace {

// The attribute pointers in draw read this layout from the buffer: with plain glm floats the model
// is at byte 0, the normal matrix at 64 and the colour at 100, 116 bytes an instance.
struct Instance {
    glm::mat4 model;
    glm::mat3 normalMatrix;
    glm::vec4 color;
};

}  // namespace

SceneryBuffers::~SceneryBuffers() {
    for (Gpu& g : gpu_) {
        if (g.instances) glDeleteBuffers(1, &g.instances);
        for (GLuint& a : g.arrays)
            if (a) glDeleteVertexArrays(1, &a);
    }
}

void SceneryBuffers::sync(const std::vector<SceneryBatch>& batches) {
    if (gpu_.size() < batches.size()) gpu_.resize(batches.size());
    std::vector<Instance> data;
    for (std::size_t i = 0; i < batches.size(); ++i) {
        const SceneryBatch& batch = batches[i];
        Gpu& g = gpu_[i];
        // A new slot and a new batch can both be at generation 0, so `uploaded` tells a first
        // upload from an unchanged batch.
        if (g.uploaded && g.generation == batch.generation) continue;
        g.generation = batch.generation;
        g.uploaded = true;
        // An emptied batch keeps its old buffer contents; batchShows calls it Hidden, and a later
        // join raises the generation, which brings a fresh upload.
        if (batch.items.empty()) continue;
        data.clear();
        for (const DrawItem& item : batch.items)
            data.push_back({item.model, item.normalMatrix, item.color});
        // The buffer name is made once and only its contents are replaced, so vertex arrays that
        // refer to it stay valid.
        if (!g.instances) glGenBuffers(1, &g.instances);
        glBindBuffer(GL_ARRAY_BUFFER, g.instances);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(Instance)),
                     data.data(), GL_STATIC_DRAW);
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void SceneryBuffers::draw(std::size_t index, const SceneryBatch& batch, ShapeLibrary& shapes,
                          bool coarse) {
    Gpu& g = gpu_[index];
    GLuint& array = g.arrays[coarse ? 1 : 0];
    const MeshBuffers& mesh = shapes.mesh(batch.key.shape, batch.key.capsuleRatio, coarse);
    if (!array) {
        glGenVertexArrays(1, &array);
        glBindVertexArray(array);
        mesh.bindVertices();
        // bindVertices left the mesh's vertex buffer bound, and each pointer call below captures
        // whatever buffer is bound at that moment.
        glBindBuffer(GL_ARRAY_BUFFER, g.instances);
        const auto stride = static_cast<GLsizei>(sizeof(Instance));
        // A matrix attribute takes one location per column: column 2 of the model is attribute 4,
        // at byte 32.
        for (GLuint column = 0; column < 4; ++column) {
            const GLuint at = kModelAttribute + column;
            glEnableVertexAttribArray(at);
            glVertexAttribPointer(at, 4, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(offsetof(Instance, model) +
                                                                column * sizeof(glm::vec4)));
            // Divisor 1 steps the attribute once per instance instead of once per vertex.
            glVertexAttribDivisor(at, 1);
        }
        for (GLuint column = 0; column < 3; ++column) {
            const GLuint at = kNormalAttribute + column;
            glEnableVertexAttribArray(at);
            glVertexAttribPointer(at, 3, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(offsetof(Instance, normalMatrix) +
                                                                column * sizeof(glm::vec3)));
            glVertexAttribDivisor(at, 1);
        }
        glEnableVertexAttribArray(kColorAttribute);
        glVertexAttribPointer(kColorAttribute, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(Instance, color)));
        glVertexAttribDivisor(kColorAttribute, 1);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    } else {
        glBindVertexArray(array);
    }
    mesh.drawInstanced(static_cast<GLsizei>(batch.items.size()));
}

}  // namespace client::world
