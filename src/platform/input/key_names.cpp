/*
 * Holds the key names in the order a person would group them, then sorts a copy at compile time,
 * so no setup runs at startup and the grouping above can change freely. Lookups are binary
 * searches over that sorted copy, and a key's index is its place there, so adding one name shifts
 * the index of every name that sorts after it.
 */
#include "platform/input/key_names.h"

#include <algorithm>
#include <array>

namespace engine {
namespace {

// clang-format off
constexpr std::array kUnsorted = std::to_array<std::string_view>({
    // letters and main-row digits
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q", "r",
    "s", "t", "u", "v", "w", "x", "y", "z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    // unshifted punctuation of a US layout
    "'", ",", "-", ".", "/", ";", "=", "[", "\\", "]", "`",
    // keypad
    "[0]", "[1]", "[2]", "[3]", "[4]", "[5]", "[6]", "[7]", "[8]", "[9]",
    "[.]", "[/]", "[*]", "[-]", "[+]", "enter", "equals",
    // editing and navigation
    "return", "escape", "space", "tab", "backspace", "delete", "insert", "home", "end",
    "page up", "page down", "up", "down", "left", "right",
    // modifiers and locks
    "left shift", "right shift", "left ctrl", "right ctrl", "left alt", "right alt",
    "left cmd", "right cmd", "alt gr", "caps lock", "numlock", "scroll lock",
    // system
    "print", "pause", "menu", "help", "clear", "sys req", "break",
    // function keys
    "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12",
    "f13", "f14", "f15",
});
// clang-format on

constexpr auto kSorted = [] {
    auto names = kUnsorted;
    std::sort(names.begin(), names.end());
    return names;
}();

static_assert(std::adjacent_find(kSorted.begin(), kSorted.end()) == kSorted.end(),
              "a key name is listed twice");

}  // namespace

std::span<const std::string_view> keyNames() {
    return kSorted;
}

int keyIndex(std::string_view name) {
    // The search finds the first name not less than `name`, which need not be equal to it. "E"
    // lands on "[" and fails the comparison, while "zz" runs past "z", the last name, so the end
    // must be tested before the iterator is read.
    const auto it = std::lower_bound(kSorted.begin(), kSorted.end(), name);
    if (it == kSorted.end() || *it != name) return -1;
    return static_cast<int>(it - kSorted.begin());
}

}  // namespace engine
