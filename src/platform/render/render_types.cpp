/*
 * Adds the render components and asset types to a given type registry or to the global one, and
 * registers the asset kinds with the content layer, which is not told which registry was used.
 */
#include "platform/render/render_types.h"

#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_assets.h"

namespace engine {

void registerRenderTypes(TypeRegistry& registry) {
    registry.add<Camera>();
    registry.add<MeshRenderer>();
    registry.add<ParticleSystem>();
    registry.add<Texture>();
    registry.add<Material>();
    registerRenderAssetKinds();
}

void registerRenderTypes() {
    registerRenderTypes(TypeRegistry::global());
}

}  // namespace engine
