#pragma once
// The small built-in world that `outrider run` plays until scenes come from content files:
// a "Menu" scene that moves on to "MainScene" after a second, and a "MainScene" in which a
// rider follows a route of checkpoints, reporting each to the level by message, and the level
// pays out into the store when the last one is reached. It exercises what a level needs of
// the engine: behaviours, routines, scheduled calls, messages, tags, the store and a scene
// change.
namespace engine {
class Engine;
}

namespace outrider {

void registerDemoScenes(engine::Engine& engine);

}  // namespace outrider
