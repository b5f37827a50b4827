#pragma once
#include "platform/core/type_registry.h"

namespace engine {

// Registers the camera, the particle effect, the texture and the material by name, and the
// texture and material asset kinds, once, before scene files are read.
void registerRenderTypes(TypeRegistry& registry);
void registerRenderTypes();  // the global registry

}  // namespace engine
