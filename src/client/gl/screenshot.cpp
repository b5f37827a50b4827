#include "client/gl/screenshot.h"

#include <stb/stb_image_write.h>

#include <cstddef>
#include <cstring>
#include <vector>

#include "client/gl/gl.h"

namespace client::gl {

bool writeFramebufferPng(const std::filesystem::path& file, glm::ivec2 size, std::string* why) {
    if (size.x <= 0 || size.y <= 0) {
        if (why) *why = "nothing to save: the window has no pixels";
        return false;
    }
    const auto width = static_cast<std::size_t>(size.x);
    const auto height = static_cast<std::size_t>(size.y);
    std::vector<unsigned char> rgba(width * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL's rows go bottom up, a PNG's top down; the alpha channel is dropped (the window
    // shows no transparency).
    std::vector<unsigned char> rgb(width * height * 3);
    for (std::size_t y = 0; y < height; ++y) {
        const unsigned char* from = rgba.data() + (height - 1 - y) * width * 4;
        unsigned char* to = rgb.data() + y * width * 3;
        for (std::size_t x = 0; x < width; ++x) std::memcpy(to + x * 3, from + x * 4, 3);
    }
    std::error_code ignored;
    std::filesystem::create_directories(file.parent_path(), ignored);
    const int stride = static_cast<int>(width * 3);
    if (!stbi_write_png(file.string().c_str(), size.x, size.y, 3, rgb.data(), stride)) {
        if (why) *why = "cannot write " + file.string();
        return false;
    }
    return true;
}

}  // namespace client::gl
