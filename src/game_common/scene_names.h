#pragma once
// The scenes the game's code loads or looks for by name, named once here. Content names
// scenes too (a button's wiring passes one as an argument); the checker holds both to the
// content index. A scene's name is its file's: "Menu" is content/scenes/Menu.scene.json.
//
// The front end runs Menu -> selection -> Loading -> MainScene; the gameplay scene's home
// buttons go back to Menu.

namespace outrider {

// The main menu: where the level selection's back key and the gameplay scene's home
// buttons go.
inline constexpr const char* kMenuScene = "Menu";
// Level and character selection, which the menu's play button opens.
inline constexpr const char* kSelectionScene = "selection";
// The loading screen, which a chosen level or character opens.
inline constexpr const char* kLoadingScene = "Loading";
// The gameplay scene: the loading screen's target, where the level objects live, and the
// scene a program starts in when its settings name no other.
inline constexpr const char* kGameplayScene = "MainScene";

}  // namespace outrider
