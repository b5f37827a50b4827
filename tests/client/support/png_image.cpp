/*
 * Decodes an image file into packed RGB bytes and measures the colours inside rectangles of it.
 * Both measurements read through at(), which clamps coordinates, so a rectangle reaching past an
 * edge counts the edge pixels again.
 */
#include "png_image.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

namespace clienttest {

std::optional<PngImage> PngImage::read(const std::filesystem::path& file) {
    int width = 0, height = 0, channels = 0;
    // The 3 requests RGB whatever the file holds, which fixes the buffer at three bytes per pixel.
    unsigned char* data = stbi_load(file.string().c_str(), &width, &height, &channels, 3);
    if (!data) return std::nullopt;
    PngImage image;
    image.width_ = width;
    image.height_ = height;
    image.rgb_.assign(data, data + static_cast<std::size_t>(width) * height * 3);
    stbi_image_free(data);
    return image;
}

glm::ivec3 PngImage::at(int x, int y) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    // With a width of 4, pixel (1, 2) starts at byte (2 * 4 + 1) * 3 = 27.
    const std::size_t i = (static_cast<std::size_t>(y) * width_ + x) * 3;
    return {rgb_[i], rgb_[i + 1], rgb_[i + 2]};
}

double PngImage::shareNear(const PixelRect& rect, glm::ivec3 rgb, int tolerance) const {
    std::size_t near = 0, all = 0;
    for (int y = rect.y; y < rect.y + rect.height; ++y) {
        for (int x = rect.x; x < rect.x + rect.width; ++x) {
            const glm::ivec3 p = at(x, y);
            ++all;
            if (std::abs(p.r - rgb.r) <= tolerance && std::abs(p.g - rgb.g) <= tolerance &&
                std::abs(p.b - rgb.b) <= tolerance)
                ++near;
        }
    }
    // A rectangle without area gives 0 rather than dividing by zero.
    return all ? static_cast<double>(near) / static_cast<double>(all) : 0.0;
}

std::size_t PngImage::distinctColours(const PixelRect& rect) const {
    std::set<int> seen;
    for (int y = rect.y; y < rect.y + rect.height; ++y)
        for (int x = rect.x; x < rect.x + rect.width; ++x) {
            const glm::ivec3 p = at(x, y);
            // Packed as one integer, so shades one step apart count separately.
            seen.insert((p.r << 16) | (p.g << 8) | p.b);
        }
    return seen.size();
}

glm::ivec3 bytes(glm::vec4 colour) {
    auto channel = [](float v) {
        // Rounds to nearest: 0.5 becomes 127.5, then 128.
        return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
    };
    return {channel(colour.r), channel(colour.g), channel(colour.b)};
}

}  // namespace clienttest
