#pragma once
// Screenshots as the tests read them: a PNG file's pixels, and what a rectangle of them holds.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace clienttest {

struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;  // pixels, top-left origin
};

class PngImage {
public:
    // Null when the file is missing or not a PNG.
    static std::optional<PngImage> read(const std::filesystem::path& file);

    int width() const { return width_; }
    int height() const { return height_; }
    // 0..255 per channel; (0, 0) is the top-left pixel.
    glm::ivec3 at(int x, int y) const;

    // The share of the rectangle's pixels within `tolerance` (per channel, 0..255) of `rgb`.
    double shareNear(const PixelRect& rect, glm::ivec3 rgb, int tolerance) const;
    // How many different colours the rectangle holds (text and a drawn scene hold many).
    std::size_t distinctColours(const PixelRect& rect) const;

private:
    int width_ = 0, height_ = 0;
    std::vector<std::uint8_t> rgb_;
};

// A colour given as 0..1 floats, as scenes give them, in 0..255.
glm::ivec3 bytes(glm::vec4 colour);

}  // namespace clienttest
