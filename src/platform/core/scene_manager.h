#pragma once
// Scenes by name. A scene is registered either with a builder that makes its objects in the
// world (scenes made in code: tests, tools) or with a source that builds a detached tree
// (scene files: safe on a worker thread, which is what background loading uses).
//
// Loading replaces the active scene at the end of the frame: the new scene is built first
// (a source that fails leaves the active scene as it was, with one error line), then every
// object of the old scene is removed (objects kept across loads stay), and the new objects
// wake together. `loadSceneAsync` builds a source's scene on a worker thread while frames go
// on, and switches when it is ready and allowed (scene_load.h).
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/scene_load.h"

namespace engine {

class Engine;
class Log;

class SceneManager {
public:
    using Builder = std::function<void(Engine&)>;
    // Builds the scene into the detached tree; throws (std::exception) on a fault, with a
    // message that says where. May run on a worker thread: see detached_scene.h.
    using Source = std::function<void(DetachedScene&, LoadProgress&)>;

    SceneManager(Log& log, Engine& engine) : log_(log), engine_(engine) {}
    ~SceneManager();

    void registerScene(std::string name, Builder builder);
    void registerSource(std::string name, Source source);
    bool hasScene(std::string_view name) const;

    // Asks for `name` to become the active scene at the end of this frame. A name that is not
    // registered is refused with an error line and nothing changes. The last request of a
    // frame wins.
    bool loadScene(std::string_view name);
    // Starts building `name` in the background. An unknown name is refused with an error
    // line and an invalid handle. A scene made in code is built when it takes over.
    AsyncOperation loadSceneAsync(std::string_view name);
    // Headless runs must give the same frames for the same input, but a worker's build takes
    // however long the machine takes. With this set, each frame starts by waiting for the
    // builds in flight, so a background load is always ready in the frame after it began.
    void setFinishLoadsEachFrame(bool finish) { finishLoadsEachFrame_ = finish; }
    // Loads the active scene again by its own name.
    bool reloadScene();
    const std::string& activeSceneName() const { return active_; }
    bool loadPending() const { return pending_.has_value(); }
    // Why the last scene build that failed did (a source's fault, as its error line gives it
    // after "cannot load scene 'X': "); empty when none has. Tools report it.
    const std::string& lastBuildFault() const { return lastBuildFault_; }

private:
    friend class Engine;
    struct Entry {
        Builder builder;
        Source source;
    };
    // Takes the pending request; the engine carries it out.
    std::optional<std::string> takePending() { return std::exchange(pending_, std::nullopt); }
    const Entry* entry(std::string_view name) const;
    // An unknown name's error line; always false.
    bool unknownScene(std::string_view name) const;
    // Start of a frame: every load's progress for this frame.
    void sampleProgress();
    // End of a frame: the loads that are ready and allowed, in the order they began; failed
    // loads are reported and dropped.
    std::vector<std::shared_ptr<detail::AsyncLoad>> takeReadyLoads();
    void cancelAll();
    // A source's build failed: one error line, and the fault kept for `lastBuildFault`.
    void buildFailed(const std::string& scene, std::string fault);

    Log& log_;
    Engine& engine_;
    std::map<std::string, Entry, std::less<>> entries_;
    std::string active_;
    std::string lastBuildFault_;
    std::optional<std::string> pending_;
    std::vector<std::shared_ptr<detail::AsyncLoad>> loads_;
    bool finishLoadsEachFrame_ = false;
};

}  // namespace engine
