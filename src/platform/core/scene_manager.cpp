#include "platform/core/scene_manager.h"

#include <exception>

#include "platform/core/log.h"

namespace engine {

const std::string& AsyncOperation::sceneName() const {
    static const std::string none;
    return state_ ? state_->sceneName : none;
}

SceneManager::~SceneManager() {
    cancelAll();
}

void SceneManager::registerScene(std::string name, Builder builder) {
    entries_[std::move(name)] = Entry{std::move(builder), {}};
}

void SceneManager::registerSource(std::string name, Source source) {
    entries_[std::move(name)] = Entry{{}, std::move(source)};
}

bool SceneManager::hasScene(std::string_view name) const {
    return entry(name) != nullptr;
}

bool SceneManager::unknownScene(std::string_view name) const {
    log_.error("cannot load scene '" + std::string(name) + "': no scene has that name");
    return false;
}

bool SceneManager::loadScene(std::string_view name) {
    if (!hasScene(name)) return unknownScene(name);
    pending_ = std::string(name);
    return true;
}

AsyncOperation SceneManager::loadSceneAsync(std::string_view name) {
    const Entry* e = entry(name);
    if (!e) {
        unknownScene(name);
        return {};
    }
    auto load = std::make_shared<detail::AsyncLoad>();
    load->sceneName = std::string(name);
    if (!e->source) {
        // Made in code: built on the main thread when it takes over.
        load->finished.store(true, std::memory_order_release);
    } else {
        // The worker keeps its own copy of the source: a scene registered again meanwhile
        // does not pull it away.
        load->worker = std::thread([load = load.get(), source = e->source, &engine = engine_] {
            try {
                DetachedScene scene(engine);
                source(scene, load->progress);
                if (!load->progress.cancelled()) load->built.emplace(std::move(scene));
            } catch (const std::exception& ex) {
                load->error = ex.what();
            } catch (...) {
                load->error = "unknown error";
            }
            load->finished.store(true, std::memory_order_release);
        });
    }
    loads_.push_back(load);
    return AsyncOperation(std::move(load));
}

bool SceneManager::reloadScene() {
    if (active_.empty()) {
        log_.error("cannot reload: no scene is active");
        return false;
    }
    return loadScene(active_);
}

const SceneManager::Entry* SceneManager::entry(std::string_view name) const {
    auto it = entries_.find(name);
    return it == entries_.end() ? nullptr : &it->second;
}

void SceneManager::sampleProgress() {
    for (auto& load : loads_) {
        if (finishLoadsEachFrame_ && load->worker.joinable()) load->worker.join();
        const bool ready = load->finished.load(std::memory_order_acquire);
        load->sampledReady = ready;
        // Building counts up to 0.9; a ready scene waiting to take over stays there.
        load->sampledProgress = ready ? 0.9f : 0.9f * load->progress.value();
    }
}

std::vector<std::shared_ptr<detail::AsyncLoad>> SceneManager::takeReadyLoads() {
    std::vector<std::shared_ptr<detail::AsyncLoad>> ready;
    std::erase_if(loads_, [&](std::shared_ptr<detail::AsyncLoad>& load) {
        if (!load->finished.load(std::memory_order_acquire)) return false;
        // Waiting for builds at each frame's start is what makes a run repeat: a build that
        // happens to end during the frame that began it must not take over before that
        // frame's readers have seen it ready, or a slower frame (a window drawing) would
        // switch scenes a frame earlier than a fast one.
        if (finishLoadsEachFrame_ && !load->sampledReady) return false;
        if (load->worker.joinable()) load->worker.join();
        if (!load->error.empty()) {
            buildFailed(load->sceneName, load->error);
            load->failed = true;
            load->done = true;
            return true;
        }
        if (!load->allowActivation) return false;
        ready.push_back(std::move(load));
        return true;
    });
    return ready;
}

void SceneManager::buildFailed(const std::string& scene, std::string fault) {
    log_.error("cannot load scene '" + scene + "': " + fault);
    lastBuildFault_ = std::move(fault);
}

void SceneManager::cancelAll() {
    for (auto& load : loads_) {
        load->progress.cancel();
        if (load->worker.joinable()) load->worker.join();
    }
    loads_.clear();
}

}  // namespace engine
