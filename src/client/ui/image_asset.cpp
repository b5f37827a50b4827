/*
 * Looks up an image by name, runs the texture check on its file, then decodes it into a tightly
 * packed RGBA buffer. Each failure ends in nullopt, with a reason written only if the caller
 * passed `why`.
 */
#include "client/ui/image_asset.h"

#include <cstring>
#include <exception>
#include <memory>

#include <stb_image.h>

#include "platform/content/content_index.h"
#include "platform/render/render_assets.h"
#include "platform/render/texture.h"

namespace client::ui {

std::optional<DecodedImage> readImageAsset(const engine::content::ContentIndex& index,
                                           std::string_view name, std::string* why) {
    std::string whyNot;
    const auto* entry = index.asset(name, &whyNot);
    if (!entry) {
        if (why) *why = whyNot;
        return std::nullopt;
    }
    const auto fail = [&](const std::string& fault) {
        if (why) *why = entry->file + ": " + fault;
        return std::nullopt;
    };
    try {
        // The filled texture is thrown away; only whether fillTexture throws matters here.
        engine::Texture checked;
        engine::fillTexture(entry->name, entry->path, &checked);
    } catch (const std::exception& e) {
        return fail(e.what());
    }

    int width = 0;
    int height = 0;
    int channels = 0;
    // Asking for 4 channels makes stb_image expand every file to RGBA, whatever `channels`
    // reports. The deleter frees the pixels on each way out.
    const std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load(entry->path.c_str(), &width, &height, &channels, 4), stbi_image_free);
    if (!pixels) {
        const char* reason = stbi_failure_reason();
        return fail(std::string("cannot decode it (") + (reason ? reason : "unknown fault") + ")");
    }
    DecodedImage image;
    image.size = {width, height};
    // Widened before multiplying, so the product is not computed in int.
    image.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u);
    std::memcpy(image.rgba.data(), pixels.get(), image.rgba.size());
    return image;
}

}  // namespace client::ui
