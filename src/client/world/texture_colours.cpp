/*
 * Averages an image into one tint and keeps it by texture name, so asking again costs only a map
 * lookup. White is kept for a failed read as well, so the read is not tried again.
 */
#include "client/world/texture_colours.h"

#include <cstddef>

#include "client/ui/image_asset.h"
#include "platform/render/texture.h"

namespace client::world {

namespace {

constexpr glm::vec3 kNoTint{1.f, 1.f, 1.f};

// Alpha weighted, so see-through pixels count as little as they show; fully see-through
// images tint nothing.
glm::vec3 averageColour(const ui::DecodedImage& image) {
    glm::dvec3 sum{0.0};
    double weight = 0.0;
    // Stops before a trailing pixel of fewer than four bytes; an empty image leaves the weight at
    // 0 and yields white.
    for (std::size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
        const double a = image.rgba[i + 3] / 255.0;
        // An opaque (255, 0, 0) pixel beside a clear one sums to (1, 0, 0) with weight 1: full
        // red, not half.
        sum += glm::dvec3(image.rgba[i], image.rgba[i + 1], image.rgba[i + 2]) * (a / 255.0);
        weight += a;
    }
    return weight > 0.0 ? glm::vec3(sum / weight) : kNoTint;
}

}  // namespace

TextureColours::TextureColours(std::shared_ptr<const engine::content::ContentIndex> index,
                               Report report)
    : index_(std::move(index)), report_(std::move(report)) {}

glm::vec3 TextureColours::of(const engine::Texture& texture) {
    if (!texture.assigned() || !index_) return kNoTint;
    if (const auto found = colours_.find(texture.name); found != colours_.end())
        return found->second;
    std::string why;
    const auto image = ui::readImageAsset(*index_, texture.name, &why);
    if (!image && report_) report_("texture '" + texture.name + "' shows no colour: " + why);
    const glm::vec3 colour = image ? averageColour(*image) : kNoTint;
    colours_.emplace(texture.name, colour);
    return colour;
}

}  // namespace client::world
