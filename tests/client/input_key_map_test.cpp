#include <set>
#include <string>

#include <gtest/gtest.h>

#include "client/input/key_map.h"
#include "platform/input/key_names.h"

namespace {

TEST(InputKeyMap, NamesKeysAsTheEngineSpellsThem) {
    struct Case {
        SDL_Keycode key;
        std::string_view name;
    };
    const Case cases[] = {
        {SDLK_a, "a"},
        {SDLK_z, "z"},
        {SDLK_0, "0"},
        {SDLK_9, "9"},
        {SDLK_SPACE, "space"},
        {SDLK_RETURN, "return"},
        {SDLK_ESCAPE, "escape"},
        {SDLK_LSHIFT, "left shift"},
        {SDLK_LCTRL, "left ctrl"},
        {SDLK_LALT, "left alt"},
        {SDLK_UP, "up"},
        {SDLK_PAGEDOWN, "page down"},
        {SDLK_KP_0, "[0]"},
        {SDLK_KP_PLUS, "[+]"},
        {SDLK_KP_ENTER, "enter"},
        {SDLK_KP_EQUALS, "equals"},
        {SDLK_BACKSLASH, "\\"},
        {SDLK_BACKQUOTE, "`"},
        {SDLK_F1, "f1"},
        {SDLK_F15, "f15"},
        {SDLK_LGUI, "left cmd"},
        {SDLK_MODE, "alt gr"},
        // Keys the engine has no name for.
        {SDLK_AUDIOPLAY, ""},
        {SDLK_VOLUMEUP, ""},
        {SDLK_UNKNOWN, ""},
        {0xE9 /* é on a French layout */, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(client::engineKeyName(c.key), c.name) << SDL_GetKeyName(c.key);
}

// Every keycode SDL can send: the printable ones and one per scancode.
std::set<std::string> everyMappedName() {
    std::set<std::string> names;
    auto add = [&](SDL_Keycode k) {
        const std::string_view n = client::engineKeyName(k);
        if (!n.empty()) names.emplace(n);
    };
    for (SDL_Keycode k = 0; k < 0x80; ++k) add(k);
    for (int sc = 0; sc < SDL_NUM_SCANCODES; ++sc)
        add(SDL_SCANCODE_TO_KEYCODE(static_cast<SDL_Scancode>(sc)));
    return names;
}

TEST(InputKeyMap, EveryNameIsAnEngineKeyAndEveryEngineKeyIsReachable) {
    const std::set<std::string> mapped = everyMappedName();
    for (const std::string& n : mapped) EXPECT_GE(engine::keyIndex(n), 0) << n;
    // "break" is Ctrl+Pause on PC keyboards; SDL has no key of its own for it.
    for (std::string_view n : engine::keyNames()) {
        if (n == "break") continue;
        EXPECT_TRUE(mapped.count(std::string(n))) << "no SDL key gives " << n;
    }
}

}  // namespace
