/*
 * Copies the bound framebuffer into memory and encodes it as a PNG. The writer rejects an empty
 * size, gets top-down RGBA pixels from the reader, packs them to three bytes each and passes them
 * to stb. Both need a current GL context, and the frame must still be in the framebuffer when they
 * run.
 */
#include "client/gl/screenshot.h"

#include <stb/stb_image_write.h>

#include <cstddef>
#include <cstring>
#include <vector>

#include "client/gl/gl.h"

namespace client::gl {

std::vector<unsigned char> readFramebufferRgba(glm::ivec2 size) {
    if (size.x <= 0 || size.y <= 0) return {};
    const auto width = static_cast<std::size_t>(size.x);
    const auto height = static_cast<std::size_t>(size.y);
    const std::size_t row = width * 4;
    std::vector<unsigned char> bottomUp(row * height);
    // No padding between rows, so each takes exactly `row` bytes, as the flip below assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<unsigned char> topDown(bottomUp.size());
    // With height 3, output rows 0, 1, 2 come from GL rows 2, 1, 0.
    for (std::size_t y = 0; y < height; ++y)
        std::memcpy(topDown.data() + y * row, bottomUp.data() + (height - 1 - y) * row, row);
    return topDown;
}

bool writeFramebufferPng(const std::filesystem::path& file, glm::ivec2 size, std::string* why) {
    if (size.x <= 0 || size.y <= 0) {
        if (why) *why = "nothing to save: the window has no pixels";
        return false;
    }
    const std::vector<unsigned char> rgba = readFramebufferRgba(size);
    // The alpha channel is dropped: the window shows no transparency.
    const std::size_t pixels = static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y);
    std::vector<unsigned char> rgb(pixels * 3);
    for (std::size_t i = 0; i < pixels; ++i)
        std::memcpy(rgb.data() + i * 3, rgba.data() + i * 4, 3);
    // A failure here is not reported by itself: the write below then fails and fills `why`.
    std::error_code ignored;
    std::filesystem::create_directories(file.parent_path(), ignored);
    if (!stbi_write_png(file.string().c_str(), size.x, size.y, 3, rgb.data(), size.x * 3)) {
        if (why) *why = "cannot write " + file.string();
        return false;
    }
    return true;
}

}  // namespace client::gl
