// Image assets read into pixels for the UI's textures: found by name, checked, decoded, and
// refused with the file and the fault.
#include <gtest/gtest.h>

#include <stb_image_write.h>

#include <string>

#include "client/ui/image_asset.h"
#include "platform/content/content_index.h"
#include "scratch_folder.h"

namespace {

using client::ui::readImageAsset;
using engine::content::ContentIndex;

// A PNG of 2 x 2 RGB pixels (no alpha channel): red, green on top; blue, white below.
std::string smallPng() {
    const unsigned char pixels[] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    std::string png;
    stbi_write_png_to_func(
        [](void* out, void* data, int size) {
            static_cast<std::string*>(out)->append(static_cast<const char*>(data),
                                                   static_cast<std::size_t>(size));
        },
        &png, 2, 2, 3, pixels, 6);
    return png;
}

TEST(UiImageAsset, DecodesToRgbaRowsFromTheTop) {
    testworld::ScratchFolder scratch;
    scratch.write("assets/ui/tiles.png", smallPng());
    const ContentIndex index = ContentIndex::scan(scratch.path());

    std::string why;
    const auto image = readImageAsset(index, "ui/tiles", &why);
    ASSERT_TRUE(image) << why;
    EXPECT_EQ(image->size, glm::ivec2(2, 2));
    const std::vector<unsigned char> expected = {255, 0, 0,   255, 0,   255, 0,   255,
                                                 0,   0, 255, 255, 255, 255, 255, 255};
    EXPECT_EQ(image->rgba, expected);  // opaque where the file has no alpha
}

TEST(UiImageAsset, RefusesWhatItCannotUseNamingTheFile) {
    testworld::ScratchFolder scratch;
    scratch.write("assets/ui/notes.txt", "not a picture");
    scratch.write("assets/ui/fake.png", "plain text with a .png name");
    scratch.write("assets/ui/cut.png", smallPng().substr(0, 40));
    const ContentIndex index = ContentIndex::scan(scratch.path());
    struct Case {
        const char* name;
        const char* starts;  // the reason's beginning
    };
    const Case cases[] = {
        {"ui/lost", "there is no asset 'ui/lost'"},
        {"../ui/lost", "'../ui/lost' is not"},
        {"ui/notes", "assets/ui/notes.txt: not an image file"},
        {"ui/fake", "assets/ui/fake.png: not a PNG file"},
        {"ui/cut", "assets/ui/cut.png: cannot decode it ("},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        EXPECT_FALSE(readImageAsset(index, c.name, &why));
        EXPECT_EQ(why.rfind(c.starts, 0), 0u) << why;
    }
}

}  // namespace
