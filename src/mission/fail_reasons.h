#pragma once
// The player-facing lines the level-failed popup gives for why a level was lost. The
// reporters of a failure (the countdown, the death hook, the areas to keep out of, the race
// finish, the developer key) pass one of these to `LevelManager::FailedBecause`, so every
// text is written here, once, in the same voice.
#include <string>

namespace engine {
class GameObject;
}

namespace outrider::failReasons {

// The countdown of the current objective reached 0.
std::string timeRanOut();
// The player's health reached 0.
std::string playerDown();
// A companion (pet or follower) fell: "<its name> was knocked out".
std::string companionDown(const engine::GameObject& companion);
// The player entered an area the level forbids: "You went into the <area's name>".
std::string enteredArea(const engine::GameObject& area);
// A rival reached the race's finish: "<rival's name> reached the finish first".
std::string rivalFinishedFirst(const engine::GameObject& rival);
// The developer key ended the level.
std::string developerKey();

// What the player is shown as an object's name: its scene name without the " (Clone)" or
// "(Clone)" a spawned copy carries, and without surrounding spaces.
std::string displayName(const engine::GameObject& object);

}  // namespace outrider::failReasons
