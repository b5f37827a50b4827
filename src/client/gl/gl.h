#pragma once
// The one include of the OpenGL ES 3.0 API for the client: the phone build and the desktop
// build use the same calls and the same shaders ("#version 300 es").
#include <GLES3/gl3.h>
