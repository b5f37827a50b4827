#pragma once
// Scenes by name. A scene is registered with a builder that makes its objects; loading one
// replaces the active scene at the end of the frame: every object of the old scene is removed
// (objects kept across loads stay), the builder runs, and the new objects wake together.
// Scene content files plug in here as builders too.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Engine;
class Log;

class SceneManager {
public:
    using Builder = std::function<void(Engine&)>;

    explicit SceneManager(Log& log) : log_(log) {}

    void registerScene(std::string name, Builder builder);
    bool hasScene(std::string_view name) const;
    std::vector<std::string> sceneNames() const;

    // Asks for `name` to become the active scene at the end of this frame. A name that is not
    // registered is refused with an error line and nothing changes. The last request of a
    // frame wins.
    bool loadScene(std::string_view name);
    // Loads the active scene again by its own name.
    bool reloadScene();
    const std::string& activeSceneName() const { return active_; }
    bool loadPending() const { return pending_.has_value(); }

private:
    friend class Engine;
    // Takes the pending request; the engine carries it out.
    std::optional<std::string> takePending() { return std::exchange(pending_, std::nullopt); }
    const Builder* builder(std::string_view name) const;

    Log& log_;
    std::map<std::string, Builder, std::less<>> builders_;
    std::string active_;
    std::optional<std::string> pending_;
};

}  // namespace engine
