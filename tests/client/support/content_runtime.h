#pragma once
// The game's own content in a runtime as the program builds it, headless services and an
// in-memory store, its scenes registered and background loads waited for at each frame, for
// tests that look at the real scenes (with a window or without).
#include <memory>
#include <string>

#include "platform/content/content_index.h"
#include "platform/runtime/runtime.h"

namespace clienttest {

struct ContentRuntime {
    engine::Runtime rt;
    std::shared_ptr<engine::content::ContentIndex> index;
};

// Loads nothing yet: `loadScene` asks for a scene (it takes over at the end of the next frame).
ContentRuntime contentRuntime();

}  // namespace clienttest
