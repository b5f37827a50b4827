#include "platform/render/mesh_renderer.h"

namespace engine {

void MeshRenderer::describe(TypeInfo<MeshRenderer>& t) {
    t.name("MeshRenderer")
        .field("mesh", &MeshRenderer::mesh)
        .field("color", &MeshRenderer::color)
        .field("size", &MeshRenderer::size)
        .field("center", &MeshRenderer::center);
}

}  // namespace engine
