#pragma once
// A bare engine for animation tests (animators need no service), stepped in whole 1/60 s
// frames, with a small controller and a scratch folder for asset files.
#include <cmath>
#include <string>
#include <string_view>

#include "platform/anim/animator_controller.h"
#include "platform/core/engine.h"
#include "scratch_folder.h"

namespace animtest {

inline constexpr double kFrame = 1.0 / 60.0;

struct AnimWorld {
    engine::Engine engine;

    // Runs whole frames covering `seconds` of unscaled time.
    void run(double seconds) {
        const long frames = std::lround(seconds / kFrame);
        for (long i = 0; i < frames; ++i) engine.runFrame(kFrame);
    }
    std::size_t errorLines() {
        std::size_t n = 0;
        for (const auto& line : engine.log().lines()) n += line.level == engine::LogLevel::Error;
        return n;
    }
};

// Base: Idle (default), Walk, Run. Upper: Empty (default), Wave. Parameters x, and y at 0.5.
inline engine::AnimatorController heroController() {
    engine::AnimatorController c;
    c.name = "test/hero";
    c.layers = {{"Base", {"Idle", "Walk", "Run"}, "Idle"}, {"Upper", {"Empty", "Wave"}, ""}};
    c.parameters = {{"x", 0}, {"y", 0.5f}};
    return c;
}

using Scratch = testworld::ScratchFolder;

}  // namespace animtest
