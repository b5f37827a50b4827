// The screenshots of every state a player meets, as scripts/screenshots gathers them
// (<size>/states/<state>.png for each state of scripts/screenshot_states.tsv): each one is
// there, at the size the window had, and shows something drawn, not a black or blank screen;
// a state in the world shows the world in the middle of the screen, not one flat colour.
// CTest runs this after the script has made them (the every_state fixture).
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "support/png_image.h"

namespace {

namespace fs = std::filesystem;
using clienttest::PixelRect;
using clienttest::PngImage;

struct Shot {
    std::string size;  // "1280x720"
    std::string state;
    bool world = false;
};

std::vector<Shot> everyShot() {
    std::vector<Shot> shots;
    std::istringstream sizes(OUTRIDER_EVERY_STATE_SIZES);
    std::vector<std::string> sizeList{std::istream_iterator<std::string>(sizes), {}};
    std::ifstream table(OUTRIDER_EVERY_STATE_TABLE);
    for (std::string line; std::getline(table, line);) {
        line = line.substr(0, line.find('#'));
        std::istringstream fields(line);
        std::string state, script, shot, kind;
        if (!(fields >> state >> script >> shot >> kind)) continue;
        for (const std::string& size : sizeList) shots.push_back({size, state, kind == "world"});
    }
    return shots;
}

void PrintTo(const Shot& s, std::ostream* out) {
    *out << s.state << " at " << s.size;
}

class EveryState : public ::testing::TestWithParam<Shot> {};

TEST_P(EveryState, IsDrawnAtTheWindowsSize) {
    const Shot& s = GetParam();
    const fs::path file =
        fs::path(OUTRIDER_EVERY_STATE_DIR) / s.size / "states" / (s.state + ".png");
    const auto image = PngImage::read(file);
    ASSERT_TRUE(image) << "no screenshot " << file.string()
                       << " (scripts/screenshots lists what it could not make)";
    EXPECT_EQ(std::to_string(image->width()) + "x" + std::to_string(image->height()), s.size);

    const PixelRect whole{0, 0, image->width(), image->height()};
    const glm::ivec3 centre = image->at(image->width() / 2, image->height() / 2);
    EXPECT_GT(image->distinctColours(whole), 8u) << file.string() << " is blank";
    // A loading screen is nearly all backdrop, but never all of it.
    EXPECT_LT(image->shareNear(whole, centre, 2), 0.99) << file.string() << " is one colour";
    if (s.world) {
        const PixelRect middle{image->width() / 3, image->height() / 3, image->width() / 3,
                               image->height() / 3};
        EXPECT_GT(image->distinctColours(middle), 20u) << file.string() << ": no world drawn";
        EXPECT_LT(image->shareNear(middle, centre, 2), 0.95) << file.string() << ": flat middle";
    }
}

INSTANTIATE_TEST_SUITE_P(Screenshots, EveryState, ::testing::ValuesIn(everyShot()),
                         [](const ::testing::TestParamInfo<Shot>& shot) {
                             std::string name = shot.param.state + "_" + shot.param.size;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

}  // namespace
