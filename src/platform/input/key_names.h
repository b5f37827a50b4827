#pragma once
// The table of keyboard key names that `Input` understands.
//
// Keys are named the way game code and scene content write them: lowercase letters and digits
// ("a", "0"), and words for the rest ("return", "escape", "space", "left shift", "up", "f1").
// Keypad keys are bracketed ("[0]", "[+]") and its enter key is "enter", so the digit keys of
// the main row are never confused with the keypad. The full list is in key_names.cpp.
//
// A key's index is its position in `keyNames()`; indexes are stable for one build only and are
// never stored or sent anywhere.
#include <span>
#include <string_view>

namespace engine {

// Every valid key name, sorted.
std::span<const std::string_view> keyNames();

// The index of `name` in `keyNames()`, or -1 when it is not a key name. Exact match: names are
// lowercase, so "E" is not a key.
int keyIndex(std::string_view name);

}  // namespace engine
