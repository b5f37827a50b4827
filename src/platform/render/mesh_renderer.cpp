/*
 * Lists the fields a scene may set on the shape and attaches the content check to the type;
 * `flash` is left out as runtime state.
 */
#include "platform/render/mesh_renderer.h"

#include "platform/render/mesh_renderer_rules.h"

namespace engine {

void MeshRenderer::describe(TypeInfo<MeshRenderer>& t) {
    t.name("MeshRenderer")
        .field("mesh", &MeshRenderer::mesh)
        .field("color", &MeshRenderer::color)
        .field("size", &MeshRenderer::size)
        .field("center", &MeshRenderer::center)
        .field("material", &MeshRenderer::material)
        .field("outline", &MeshRenderer::outline)
        .rule(checkMeshRenderer);
}

}  // namespace engine
