#pragma once
// A bare engine for animation tests (animators need no service), stepped in whole 1/60 s
// frames, with a small controller and a scratch folder for asset files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/anim/animator_controller.h"
#include "platform/core/engine.h"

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

// A folder of its own under the temporary folder, removed when the test ends.
class Scratch {
public:
    Scratch() {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = "outrider-anim-" + std::to_string(::getpid()) + "-" +
                           test->test_suite_name() + "-" + test->name();
        for (char& c : name)
            if (c == '/') c = '_';
        path_ = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~Scratch() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path write(const std::string& relative, std::string_view text) const {
        const std::filesystem::path file = path_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }

private:
    std::filesystem::path path_;
};

}  // namespace animtest
