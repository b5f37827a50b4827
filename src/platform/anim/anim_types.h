#pragma once
// Makes the animation types findable by name for scene files and the checker: the Animator and
// its controller records, the legacy Animation and its clip. Call once at start-up, before
// scene files are read; calling it again does nothing new.
#include "platform/core/type_registry.h"

namespace engine {

void registerAnimationTypes(TypeRegistry& registry);
void registerAnimationTypes();  // the global registry

}  // namespace engine
