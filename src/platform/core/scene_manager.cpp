#include "platform/core/scene_manager.h"

#include "platform/core/log.h"

namespace engine {

void SceneManager::registerScene(std::string name, Builder builder) {
    builders_[std::move(name)] = std::move(builder);
}

bool SceneManager::hasScene(std::string_view name) const {
    return builders_.find(name) != builders_.end();
}

std::vector<std::string> SceneManager::sceneNames() const {
    std::vector<std::string> names;
    for (const auto& [name, b] : builders_) names.push_back(name);
    return names;
}

bool SceneManager::loadScene(std::string_view name) {
    if (!hasScene(name)) {
        log_.error("cannot load scene '" + std::string(name) + "': no scene has that name");
        return false;
    }
    pending_ = std::string(name);
    return true;
}

bool SceneManager::reloadScene() {
    if (active_.empty()) {
        log_.error("cannot reload: no scene is active");
        return false;
    }
    return loadScene(active_);
}

const SceneManager::Builder* SceneManager::builder(std::string_view name) const {
    auto it = builders_.find(name);
    return it == builders_.end() ? nullptr : &it->second;
}

}  // namespace engine
