#pragma once
// What a game controller does in the game, as one table and a few pure functions; SdlInput
// (sdl_input.h) applies them to SDL's controller events.
//
// Buttons and triggers hold keyboard keys, the same keys a keyboard player presses, so every
// reader of keys and virtual buttons sees a controller press with its "went down this frame"
// edge (a button pressed from code before the frame starts would lose that edge):
//
//   A                   "space"       Jump (on foot), handbrake (car), next line of a text
//   B, Y                "f"           get in or out of a car (the car settings' default key)
//   X, right trigger    "left ctrl"   Fire1
//   left trigger        "left alt"    Fire2: aim while held
//   left shoulder,      "left shift"  Sprint: run, gallop
//     left stick click
//   right shoulder      "e"           check / talk (the activation events' default key)
//   right stick click   "m"           minimap on and off
//   Start, Back         "escape"      back to the menu from the level select
//   D-pad               arrow keys    walk, ride and steer like the keyboard's arrows
//
// Sticks write axes: the left stick "Horizontal" and "Vertical" (stick up = +Vertical, like
// "w"), with a round dead zone; the right stick turns the camera through "Mouse X" and
// "Mouse Y", as a mouse moving at a steady speed would.
#include <span>
#include <string_view>

#include <SDL.h>
#include <glm/vec2.hpp>

namespace client {

enum class PadControlKind { Button, Trigger };

struct PadBinding {
    PadControlKind kind;
    int control;           // an SDL_GameControllerButton, or the trigger's SDL_GameControllerAxis
    std::string_view key;  // the engine key it holds down
    std::string_view action;  // what the game does with that key (for people reading the table)
};

// Every binding, in the order of the table above.
std::span<const PadBinding> padBindings();
// The key a button or trigger holds; "" for one that does nothing.
std::string_view padButtonKey(SDL_GameControllerButton button);
std::string_view padTriggerKey(SDL_GameControllerAxis trigger);

inline constexpr std::string_view kMoveXAxis = "Horizontal";
inline constexpr std::string_view kMoveYAxis = "Vertical";
inline constexpr std::string_view kLookXAxis = "Mouse X";
inline constexpr std::string_view kLookYAxis = "Mouse Y";

// Sticks rest a little off centre; below this share of full deflection they read 0.
inline constexpr float kStickDeadZone = 0.2f;
// A trigger holds its key once pulled past kTriggerPress and lets go below kTriggerRelease,
// so a finger resting near the threshold does not chatter.
inline constexpr float kTriggerPress = 0.5f;
inline constexpr float kTriggerRelease = 0.35f;
// "Mouse X"/"Mouse Y" units per second at full right-stick deflection: 60 is a mouse moving
// 600 pixels a second at the default sensitivity, about 120 degrees a second of camera turn.
inline constexpr float kLookUnitsPerSecond = 60.f;

// An SDL axis reading (-32768..32767) as -1..1.
float padAxisUnit(Sint16 raw);
// A stick's position from SDL's x and y (y grows downward) as x right, y up, length at most 1:
// 0 inside the dead zone, then rising from 0 at its edge to 1 at the rim, direction kept.
glm::vec2 stickValue(Sint16 x, Sint16 y, float deadZone = kStickDeadZone);
// Whether a trigger at `raw` (0..32767) holds its key, given whether it did before.
bool triggerHeld(Sint16 raw, bool wasHeld);
// This frame's look input from the right stick's value: the speed grows with the square of the
// deflection for fine aim near the centre, times the frame's length.
glm::vec2 lookFromStick(glm::vec2 stick, float seconds);

}  // namespace client
