#pragma once
// Fade and change scene.
//
//     fadeAndLoadScene(engine, "Scene 2");        // the package's default fade time, 1 s
//
// The fade time is the whole change: the current scene's cover goes to full over the first
// half, the named scene is loaded then (0.5 s after the call by default; the load itself
// takes effect at the end of that frame), and the new scene starts covered and clears over
// the second half. All of it counts the fader's clock (real seconds by default).
//
// The change is driven by the SceneFader of the current scene, on its object tagged
// "SceneFader". A scene that has none gets one, with a warning line naming the missing object,
// so a button never leaves the player stuck. Until the load, the pending scene name is kept
// under the text key "SceneToLoad" of the Store service (when there is one; without a Store
// the new scene cannot tell it was faded into, and starts clear).
//
// In the new scene its SceneFader reads the key as it wakes: when the key names the scene
// now active, the scene was entered through a fade, so its cover starts full and clears over
// half of its own `fadeSeconds`, and the key is deleted (it has done its job). A key that
// names another scene is left alone: it belongs to a change under way, or is left over from
// a run that stopped mid-change, and the next change overwrites it.
//
// Refusals change nothing (no cover, no key, no load) and write one line: an unknown scene
// name is an error; a second change while one is under way is a warning (the first goes on).
// Should the load still be refused when it is due, the key is deleted and the cover clears.
#include <string>
#include <string_view>

#include "platform/core/behaviour.h"
#include "platform/core/object.h"

namespace engine {

class Engine;
class ScreenFader;

inline constexpr std::string_view kSceneFaderTag = "SceneFader";
inline constexpr std::string_view kSceneToLoadKey = "SceneToLoad";

class SceneFader : public Behaviour {
public:
    // The whole change, seconds: half to cover, half to clear in the new scene. The new
    // scene's own SceneFader decides how long its clearing takes.
    float fadeSeconds = 1.f;

    // Starts a change to `sceneName` taking `seconds` (see above). Returns whether it started.
    bool fadeToScene(const std::string& sceneName, float seconds);
    bool fadeToScene(const std::string& sceneName) { return fadeToScene(sceneName, fadeSeconds); }
    // The same by name ("fadeToScene", for button wiring and messages), over `fadeSeconds`.
    void requestScene(const std::string& sceneName) { fadeToScene(sceneName); }
    // The scene a change under way goes to; empty when none is.
    const std::string& pendingScene() const { return pending_; }

    // The fader it covers with: the ScreenFader on its own object (added, clear, when there is
    // none).
    ScreenFader& fader();

    void awake() override;

    static void describe(TypeInfo<SceneFader>& t);

private:
    Routine change(std::string sceneName, double half);
    // When the key names the active scene: deletes it, covers and starts clearing.
    bool enteredThroughFade();

    Ref<ScreenFader> fader_;
    std::string pending_;
};

// The current scene's SceneFader (made when missing, see above) fades to `sceneName`.
bool fadeAndLoadScene(Engine& engine, std::string_view sceneName, float fadeSeconds = 1.f);

// Makes ScreenFader and SceneFader findable by name.
void registerFaderTypes(TypeRegistry& registry);
void registerFaderTypes();

}  // namespace engine
