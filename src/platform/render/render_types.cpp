#include "platform/render/render_types.h"

#include "platform/render/camera.h"
#include "platform/core/game_object.h"
#include "platform/render/particle_system.h"

namespace engine {

void registerRenderTypes(TypeRegistry& registry) {
    registry.add<Camera>();
    registry.add<ParticleSystem>();
}

void registerRenderTypes() { registerRenderTypes(TypeRegistry::global()); }

}  // namespace engine
