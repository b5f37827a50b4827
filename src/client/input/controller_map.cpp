/*
 * Looks up the key a controller button or trigger holds, and shapes raw stick and trigger readings
 * into movement, look and held values. The functions keep no state, so a caller passes in what
 * must carry over between frames, such as whether a trigger was held.
 */
#include "client/input/controller_map.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/geometric.hpp>

namespace client {
namespace {

using K = PadControlKind;

// clang-format off
constexpr auto kBindings = std::to_array<PadBinding>({
    {K::Button,  SDL_CONTROLLER_BUTTON_A,             "space",      "Jump, handbrake, next text"},
    {K::Button,  SDL_CONTROLLER_BUTTON_B,             "f",          "get in or out of a car"},
    {K::Button,  SDL_CONTROLLER_BUTTON_Y,             "r",          "get on or off the horse"},
    {K::Button,  SDL_CONTROLLER_BUTTON_X,             "left ctrl",  "Fire1"},
    {K::Trigger, SDL_CONTROLLER_AXIS_TRIGGERRIGHT,    "left ctrl",  "Fire1"},
    {K::Trigger, SDL_CONTROLLER_AXIS_TRIGGERLEFT,     "left alt",   "Fire2 (aim)"},
    {K::Button,  SDL_CONTROLLER_BUTTON_LEFTSHOULDER,  "left shift", "Sprint"},
    {K::Button,  SDL_CONTROLLER_BUTTON_LEFTSTICK,     "left shift", "Sprint"},
    {K::Button,  SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "e",          "check, talk"},
    {K::Button,  SDL_CONTROLLER_BUTTON_RIGHTSTICK,    "m",          "minimap on/off"},
    {K::Button,  SDL_CONTROLLER_BUTTON_START,         "escape",     "pause, resume; back"},
    {K::Button,  SDL_CONTROLLER_BUTTON_BACK,          "escape",     "back to the menu"},
    {K::Button,  SDL_CONTROLLER_BUTTON_DPAD_UP,       "up",         "forward"},
    {K::Button,  SDL_CONTROLLER_BUTTON_DPAD_DOWN,     "down",       "back"},
    {K::Button,  SDL_CONTROLLER_BUTTON_DPAD_LEFT,     "left",       "left"},
    {K::Button,  SDL_CONTROLLER_BUTTON_DPAD_RIGHT,    "right",      "right"},
});
// clang-format on

std::string_view keyOf(PadControlKind kind, int control) {
    // The kind is compared as well as the number, because SDL's button and axis enums both count
    // from 0 and their values overlap.
    for (const PadBinding& b : kBindings)
        if (b.kind == kind && b.control == control) return b.key;
    return {};
}

}  // namespace

std::span<const PadBinding> padBindings() {
    return kBindings;
}

std::string_view padButtonKey(SDL_GameControllerButton button) {
    return keyOf(K::Button, button);
}

std::string_view padTriggerKey(SDL_GameControllerAxis trigger) {
    return keyOf(K::Trigger, trigger);
}

float padAxisUnit(Sint16 raw) {
    // -32768 / 32767 falls just below -1, which the clamp corrects.
    return std::clamp(static_cast<float>(raw) / 32767.f, -1.f, 1.f);
}

glm::vec2 stickValue(Sint16 x, Sint16 y, float deadZone) {
    glm::vec2 v{padAxisUnit(x), -padAxisUnit(y)};
    const float length = glm::length(v);
    // The 0.99 cap keeps 1 - dz above zero for the division below.
    const float dz = std::clamp(deadZone, 0.f, 0.99f);
    if (length <= dz) return glm::vec2(0.f);
    const float clamped = std::min(length, 1.f);
    // Dividing by length gives the direction and the rest the new length: at dead zone 0.2, a
    // deflection of 0.6 becomes (0.6 - 0.2) / 0.8 = 0.5. A corner reading longer than 1 comes out
    // at 1.
    return v * ((clamped - dz) / (1.f - dz) / length);
}

bool triggerHeld(Sint16 raw, bool wasHeld) {
    const float v = padAxisUnit(raw);
    // A reading of 0.4 keeps a held trigger held but does not start a press.
    return wasHeld ? v >= kTriggerRelease : v > kTriggerPress;
}

glm::vec2 lookFromStick(glm::vec2 stick, float seconds) {
    // Half deflection gives 0.5 * 0.5 * 60 = 15 units per second; a negative time counts as 0.
    return stick * glm::length(stick) * (kLookUnitsPerSecond * std::max(seconds, 0.f));
}

}  // namespace client
