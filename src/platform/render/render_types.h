#pragma once
#include "platform/core/type_registry.h"

namespace engine {

// Registers the camera and the particle effect by name, once, before scene files are read.
void registerRenderTypes(TypeRegistry& registry);
void registerRenderTypes();  // the global registry

}  // namespace engine
