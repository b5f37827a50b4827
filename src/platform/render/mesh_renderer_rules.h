#pragma once
// The content rule of MeshRenderer, registered with the type (mesh_renderer.cpp) and run by
// the content checker: a shape must have a real extent to be drawn, and a colour must be one
// the renderer can show.
//
// - `size`: every side finite and above 0; a Plane is flat, so its y may also be 0.
// - `color`: every component (alpha too) finite and from 0 to 1.
#include "platform/core/type_registry.h"

namespace engine {

class MeshRenderer;

void checkMeshRenderer(const MeshRenderer& mesh, RuleReport& report);

}  // namespace engine
