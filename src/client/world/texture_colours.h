#pragma once
// The colour a texture gives a greybox shape: the average of its pixels (alpha weighted),
// read once per texture name from the content and kept. The world has no texture
// coordinates, so a material's main texture shows as a tint of the whole shape; one average
// colour per texture is what tells the character textures apart at any distance, in the
// minimap too. No GL, so tests read it without a display.
//
// A texture that cannot be read (no such asset, not an image, does not decode) is reported
// once through `report` and tints nothing (white): the game goes on, and the report says
// which picture is missing. Without a content index every texture tints nothing, unreported.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include <glm/vec3.hpp>

namespace engine {
struct Texture;
namespace content {
class ContentIndex;
}
}  // namespace engine

namespace client::world {

class TextureColours {
public:
    using Report = std::function<void(const std::string& line)>;

    TextureColours(std::shared_ptr<const engine::content::ContentIndex> index, Report report);

    // The texture's average colour, 0..1 per channel; white for an unassigned texture.
    glm::vec3 of(const engine::Texture& texture);

private:
    std::shared_ptr<const engine::content::ContentIndex> index_;
    Report report_;
    std::map<std::string, glm::vec3, std::less<>> colours_;
};

}  // namespace client::world
