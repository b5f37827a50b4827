/*
 * Loads textures by name on first use and keeps them until the cache is destroyed. find answers
 * from the map or calls load, which decodes the image, uploads it and returns its GL name. A
 * failed load is stored as 0, so a bad name is reported once and not read again. The cache owns
 * the textures, so callers must not delete them.
 */
#include "client/ui/texture_cache.h"

#include "client/ui/image_asset.h"
#include "platform/content/content_index.h"

namespace client::ui {

TextureCache::TextureCache(std::shared_ptr<const engine::content::ContentIndex> index,
                           Report report)
    : index_(std::move(index)), report_(std::move(report)) {}

TextureCache::~TextureCache() {
    // Failed names hold 0 and have nothing to delete. The GL context must still be current here.
    for (const auto& [name, texture] : textures_)
        if (texture) glDeleteTextures(1, &texture);
}

GLuint TextureCache::find(std::string_view name) {
    if (name.empty()) return 0;
    if (const auto it = textures_.find(name); it != textures_.end()) return it->second;
    std::string key(name);
    const GLuint texture = load(key);
    textures_.emplace(std::move(key), texture);
    return texture;
}

GLuint TextureCache::load(const std::string& name) {
    const auto refuse = [&](const std::string& why) -> GLuint {
        if (report_) report_("texture '" + name + "' draws as a plain colour: " + why);
        return 0;
    };
    if (!index_) return refuse("there is no content to find it in");
    std::string why;
    const auto image = readImageAsset(*index_, name, &why);
    if (!image) return refuse(why);

    // The limit depends on the GL in use, so it is asked for before any texture is created.
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    if (image->size.x > maxSize || image->size.y > maxSize)
        return refuse(std::to_string(image->size.x) + " x " + std::to_string(image->size.y) +
                      " pixels is more than this GL takes (" + std::to_string(maxSize) + ")");

    // The upload has to bind the new texture; the binding found on the active unit is put back at
    // the end.
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image->size.x, image->size.y, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, image->rgba.data());
    // Sprites are drawn at every size; mipmaps keep a shrunken one from shimmering.
    glGenerateMipmap(GL_TEXTURE_2D);
    // This filter reads the mipmap levels, so the texture would be incomplete without the chain
    // generated above.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Clamping stops filtering at an edge from blending in texels of the opposite edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    return texture;
}

}  // namespace client::ui
