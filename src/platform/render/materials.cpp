/*
 * Keeps one heap-allocated record per material name, created on first demand, so pointers survive
 * later insertions into the map.
 */
#include "platform/render/material.h"

namespace engine {

Material* Materials::shared(const Material& material) {
    if (!material.assigned()) return nullptr;
    auto it = shared_.find(material.name);
    if (it == shared_.end())
        it = shared_.emplace(material.name, std::make_unique<Material>(material)).first;
    return it->second.get();
}

const Texture& Materials::mainTexture(const Material& material) const {
    // Looks up without creating a record; when none exists, the returned reference points into the
    // argument and must not outlive it.
    const auto it = shared_.find(material.name);
    return it == shared_.end() ? material.mainTexture : it->second->mainTexture;
}

bool Materials::setMainTexture(const Material& material, const Texture& texture) {
    Material* m = shared(material);
    if (!m) return false;
    m->mainTexture = texture;
    return true;
}

}  // namespace engine
