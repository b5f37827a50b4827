#pragma once
// Which engine key a keyboard key is (platform/input/key_names.h names them).
//
// SDL keycodes follow the keyboard layout, so a player's "w" is the key printed "w" wherever
// it is. Keys the engine has no name for (media keys, letters outside a US layout) map to
// nothing and are ignored.
#include <string_view>

#include <SDL.h>

namespace client {

// The engine's name of `key` ("a", "return", "left shift", "[0]", "f1"), or "" for a key the
// engine does not know. The text lives for the whole program.
std::string_view engineKeyName(SDL_Keycode key);

}  // namespace client
