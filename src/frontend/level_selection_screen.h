#pragma once
// The level-selection screen (scene "selection") and the two persistent keys of level
// progress: "openlevel", the highest level that may be chosen, and "key", the level chosen
// last. The buttons are the children of `container` in scene order; child i is level i + 1.
// An open button shows its icon, a locked one the lock picture with its first child hidden.
// Pressing an open level stores its number and opens the loading scene; Escape (Android's
// back button) goes back to the menu.
//
// Levels open by playing: winning a level in the gameplay scene stores 1 under its level
// object's name, and when the screen starts every won level listed in `levelKeys` opens the
// button after it (through `UpdateLevel`, so "openlevel" only ever grows, and never past the
// last button). The gameplay scene offers every level through its quest givers whatever was
// chosen here, so the buttons show the player's progress through the levels in their order.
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
    // The gameplay scene's level object of each button's level, by child index (its name is
    // its completion key in the store): when it is won, the next button opens.
    std::vector<std::string> levelKeys;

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
    void openAfterWonLevels() const;
    void highlight() const;
    void paintButtons() const;
};

inline constexpr const char* kBackKey = "escape";
inline constexpr const char* kFirstRunLine = "doesnt have key";
// What the gameplay scene stores under a level object's name once that level is won.
inline constexpr int kLevelWon = 1;
inline constexpr const char* kNoHighlightLine = "no level button to highlight";

}  // namespace outrider
