#pragma once
// GL textures of image assets by content name, made the first time a name is drawn and kept
// until the cache goes. A name that cannot be used (no such asset, not an image, does not
// decode, too big for the GL) is reported once, through `report`, and then draws as the plain
// colour it was given: the game goes on, and the log says which picture is missing.
//
// Main thread, with the GL context current for its whole life (the destructor deletes the
// textures).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "client/gl/gl.h"

namespace engine::content {
class ContentIndex;
}

namespace client::ui {

class TextureCache {
public:
    using Report = std::function<void(const std::string& line)>;

    // `index` may be null: then no name can be found, and each is reported once.
    TextureCache(std::shared_ptr<const engine::content::ContentIndex> index, Report report);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The texture of the image asset `name`, or 0 when it cannot be used. An empty name is
    // no picture (0, not reported).
    GLuint find(std::string_view name);

private:
    GLuint load(const std::string& name);

    std::shared_ptr<const engine::content::ContentIndex> index_;
    Report report_;
    std::map<std::string, GLuint, std::less<>> textures_;  // 0: reported, draws plain
};

}  // namespace client::ui
