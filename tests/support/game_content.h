#pragma once
// The game's own content folder on a test world, set up as the program sets it up: every
// engine and game type known by name, the game attached to the world's engine, and every scene
// of the folder loadable by name. For the game's test targets, which link the game library and
// define OUTRIDER_CONTENT_DIR (the build's content/ folder).
#include <memory>

#include "game/attach_game.h"
#include "game/game_types.h"
#include "platform/content/asset_kinds.h"
#include "platform/content/content_index.h"
#include "platform/content/scene_loader.h"
#include "platform/runtime/runtime.h"
#include "test_world.h"

namespace testworld {

// Every engine and game type registered by name, as the program does before loading content.
inline void registerGameTypes() {
    engine::registerEngineTypes();
    engine::content::registerEngineAssetKinds();
    outrider::registerGameTypes();
}

// The index of the game's content folder.
inline std::shared_ptr<const engine::content::ContentIndex> gameContent() {
    return std::make_shared<const engine::content::ContentIndex>(
        engine::content::ContentIndex::scan(OUTRIDER_CONTENT_DIR));
}

// The types registered, the game attached to `w`'s engine and every scene of the game's
// content registered on it; returns the index the scenes are read from.
inline std::shared_ptr<const engine::content::ContentIndex> registerGameContent(TestWorld& w) {
    registerGameTypes();
    auto index = gameContent();
    outrider::attachGame(w.engine(), index);
    return index;
}

// `w` in the game's own gameplay scene, as a player meets it: the game's content registered,
// the menu a stand-in (so a test that goes home stays in this world), MainScene loaded at the
// end of the first frame and started over the next `frames - 1`.
inline void startGameplayScene(TestWorld& w, int frames = 3) {
    registerGameContent(w);
    w.engine().scenes().registerScene("Menu", [](engine::Engine& e) { e.createObject("Menu"); });
    w.engine().scenes().loadScene("MainScene");
    w.step(frames);
}

}  // namespace testworld
