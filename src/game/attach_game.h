#pragma once
// What the game needs of each engine that plays its content, beside the types it registers once
// for the process (registerGameTypes): the toolkit's death report, through which a character's
// death reaches the running level (combat/death_hook.h). The game's per-engine state needs no
// setting up: it lives in the engine's records, made fresh on first use.
//
// Everything that runs game content on an engine attaches it: the program and the tests make
// the content's scenes loadable through `attachGame(engine, content)`, which attaches the
// engine as it registers them, so no engine can load a game scene without the game's hooks.
// A test that builds game objects in code calls `attachGame(engine)`. Attaching again changes
// nothing.
#include <memory>

namespace engine {
class Engine;
namespace content {
class ContentIndex;
}
}  // namespace engine

namespace outrider {

// Installs the game's per-engine hooks on `engine`.
void attachGame(engine::Engine& engine);

// Attaches `engine` and makes every scene of `content` loadable on it by name.
void attachGame(engine::Engine& engine,
                std::shared_ptr<const engine::content::ContentIndex> content);

}  // namespace outrider
