/*
 * Translates an SDL keycode into the engine's name for that key. A fixed table is searched first,
 * and what it lacks is tried as a single printable character against the engine's own list of
 * names.
 */
#include "client/input/key_map.h"

#include <array>
#include <utility>

#include "platform/input/key_names.h"

namespace client {
namespace {

// Keys whose SDL keycode is not the character the engine names them by.
// clang-format off
constexpr auto kNamed = std::to_array<std::pair<SDL_Keycode, std::string_view>>({
    {SDLK_RETURN, "return"}, {SDLK_ESCAPE, "escape"}, {SDLK_SPACE, "space"},
    {SDLK_TAB, "tab"}, {SDLK_BACKSPACE, "backspace"}, {SDLK_DELETE, "delete"},
    {SDLK_INSERT, "insert"}, {SDLK_HOME, "home"}, {SDLK_END, "end"},
    {SDLK_PAGEUP, "page up"}, {SDLK_PAGEDOWN, "page down"},
    {SDLK_UP, "up"}, {SDLK_DOWN, "down"}, {SDLK_LEFT, "left"}, {SDLK_RIGHT, "right"},
    {SDLK_LSHIFT, "left shift"}, {SDLK_RSHIFT, "right shift"},
    {SDLK_LCTRL, "left ctrl"}, {SDLK_RCTRL, "right ctrl"},
    {SDLK_LALT, "left alt"}, {SDLK_RALT, "right alt"},
    {SDLK_LGUI, "left cmd"}, {SDLK_RGUI, "right cmd"}, {SDLK_MODE, "alt gr"},
    {SDLK_CAPSLOCK, "caps lock"}, {SDLK_NUMLOCKCLEAR, "numlock"},
    {SDLK_SCROLLLOCK, "scroll lock"},
    {SDLK_PRINTSCREEN, "print"}, {SDLK_PAUSE, "pause"}, {SDLK_MENU, "menu"},
    {SDLK_APPLICATION, "menu"}, {SDLK_HELP, "help"}, {SDLK_CLEAR, "clear"},
    {SDLK_SYSREQ, "sys req"},
    {SDLK_KP_0, "[0]"}, {SDLK_KP_1, "[1]"}, {SDLK_KP_2, "[2]"}, {SDLK_KP_3, "[3]"},
    {SDLK_KP_4, "[4]"}, {SDLK_KP_5, "[5]"}, {SDLK_KP_6, "[6]"}, {SDLK_KP_7, "[7]"},
    {SDLK_KP_8, "[8]"}, {SDLK_KP_9, "[9]"},
    {SDLK_KP_PERIOD, "[.]"}, {SDLK_KP_DIVIDE, "[/]"}, {SDLK_KP_MULTIPLY, "[*]"},
    {SDLK_KP_MINUS, "[-]"}, {SDLK_KP_PLUS, "[+]"}, {SDLK_KP_ENTER, "enter"},
    {SDLK_KP_EQUALS, "equals"},
    {SDLK_F1, "f1"}, {SDLK_F2, "f2"}, {SDLK_F3, "f3"}, {SDLK_F4, "f4"}, {SDLK_F5, "f5"},
    {SDLK_F6, "f6"}, {SDLK_F7, "f7"}, {SDLK_F8, "f8"}, {SDLK_F9, "f9"}, {SDLK_F10, "f10"},
    {SDLK_F11, "f11"}, {SDLK_F12, "f12"}, {SDLK_F13, "f13"}, {SDLK_F14, "f14"},
    {SDLK_F15, "f15"},
    {SDLK_RETURN2, "return"},
});
// clang-format on

}  // namespace

std::string_view engineKeyName(SDL_Keycode key) {
    // Several keycodes may share one name, as both return keys do, but each code needs just one
    // row, since the first match wins.
    for (const auto& [code, name] : kNamed)
        if (code == key) return name;
    // Letters, digits and punctuation: the keycode is the character the engine names it by.
    if (key > ' ' && key < 0x7f) {
        // The range check above makes this cast lossless. Space and delete lie just outside that
        // range and come from the table; SDL's keycodes for keys without a character lie far above
        // it.
        const char c = static_cast<char>(key);
        const int index = engine::keyIndex(std::string_view(&c, 1));
        // The name is taken from the engine's list and not from the view used for the search,
        // which points at the local c and would dangle after the return.
        if (index >= 0) return engine::keyNames()[static_cast<std::size_t>(index)];
    }
    // An empty name means the engine has no key for this code, so callers must allow for it.
    return {};
}

}  // namespace client
