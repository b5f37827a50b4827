#pragma once
// Reading an image asset ("textures/health-bar", a sprite's name) into RGBA pixels: found by
// name in the content index, checked as a texture asset is checked when content loads (a .png
// or .jpg/.jpeg that starts with its format's signature), then decoded with stb_image. No GL,
// so tests read images without a display.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace engine::content {
class ContentIndex;
}

namespace client::ui {

struct DecodedImage {
    glm::ivec2 size{0, 0};
    std::vector<unsigned char> rgba;  // size.x * size.y * 4 bytes, rows from the top
};

// The image, or nullopt with `why` saying what is wrong, naming the file when there is one:
// "there is no asset 'ui/lost'", "assets/ui/frame.png: not a PNG file: ...",
// "assets/ui/frame.png: cannot decode it (bad zlib header)".
std::optional<DecodedImage> readImageAsset(const engine::content::ContentIndex& index,
                                           std::string_view name, std::string* why);

}  // namespace client::ui
