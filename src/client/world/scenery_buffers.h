#pragma once
// The scenery's batches on the GPU (scenery_cache.h): per batch, one buffer of its items'
// model matrix, normal matrix and colour, read per instance by the world shader's instanced
// program, and a vertex array per level of detail tying it to the unit shape's buffers. A
// batch's buffer is written again only when its items have changed. Needs the GL context it
// was made in.
#include <cstdint>
#include <vector>

#include "client/gl/gl.h"
#include "client/world/scenery_cache.h"
#include "client/world/shape_library.h"

namespace client::world {

class SceneryBuffers {
public:
    static constexpr GLuint kModelAttribute = 2;   // four columns: 2 to 5
    static constexpr GLuint kNormalAttribute = 6;  // three columns: 6 to 8
    static constexpr GLuint kColorAttribute = 9;

    SceneryBuffers() = default;
    SceneryBuffers(const SceneryBuffers&) = delete;
    SceneryBuffers& operator=(const SceneryBuffers&) = delete;
    ~SceneryBuffers();

    // Brings the GPU copies of changed batches up to date.
    void sync(const std::vector<SceneryBatch>& batches);
    // Binds batch `index`'s vertex array for its mesh at that detail and draws all its items.
    void draw(std::size_t index, const SceneryBatch& batch, ShapeLibrary& shapes, bool coarse);

private:
    struct Gpu {
        GLuint instances = 0;
        GLuint arrays[2] = {0, 0};  // fine, coarse
        std::uint64_t generation = 0;
        bool uploaded = false;
    };
    std::vector<Gpu> gpu_;
};

}  // namespace client::world
