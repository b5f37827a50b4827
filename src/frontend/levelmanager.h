#pragma once
// The level-selection screen (scene "selection") and the two persistent keys of level
// progress: "openlevel", the highest level that may be chosen, and "key", the level chosen
// last. The buttons are the children of `container` in scene order; child i is level i + 1.
// An open button shows its icon, a locked one the lock picture with its first child hidden.
// Pressing an open level stores its number and opens the loading scene; Escape (Android's
// back button) goes back to the menu.
//
// Distinct from the gameplay scene's `LevelManager`, which asks `GetLevel` for the chosen
// level. The class-level operations take the engine whose store they use.
#include <string>
#include <vector>

#include "platform/core/behaviour.h"

namespace outrider {

class levelmanager : public engine::Behaviour {
public:
    int level = 1;                        // runtime state: "key" as it was when the screen started
    std::vector<std::string> levelIcons;  // sprite of each open level, by child index
    engine::Ref<engine::GameObject> container;  // parent of the level buttons
    std::string lockImage;                      // sprite of every locked button

    void start() override;
    void update() override;

    // A level button's click: chooses `selectedLevel` when it is open.
    void setupLevel(int selectedLevel);

    // The same choice, from anywhere: stores "key" and loads the loading scene when
    // `selectedLevel` is at most "openlevel", and does nothing otherwise.
    static void setLevel(engine::Engine& e, int selectedLevel);
    // Raises "openlevel" to `levelNo` (never lowers it), logging the new number.
    static void UpdateLevel(engine::Engine& e, int levelNo);
    // The level chosen last; 0 when none was ever stored (or there is no store).
    static int GetLevel(const engine::Engine& e);

    static void describe(engine::TypeInfo<levelmanager>& t);

private:
    void highlight() const;
    void paintButtons() const;
};

inline constexpr const char* kOpenLevelKey = "openlevel";
inline constexpr const char* kChosenLevelKey = "key";
inline constexpr const char* kLoadingScene = "Loading";
inline constexpr const char* kMenuScene = "Menu";
inline constexpr const char* kBackKey = "escape";
inline constexpr const char* kFirstRunLine = "doesnt have key";
inline constexpr const char* kNoHighlightLine = "no level button to highlight";

}  // namespace outrider
