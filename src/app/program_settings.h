#pragma once
// The program's settings, read from the content folder's settings.json: which scene a run
// starts in, where the store page link points and how often the simulated advert network
// fills, and how the mouse looks around. Every member has a default, so a settings file gives only
// what it changes and a content folder without one runs on the defaults:
//
//     {"firstScene": "MainScene",
//      "storePage": {"scheme": "https", "host": "play.google.com"},
//      "adverts": {"fill": 1},
//      "look": {"mouseSensitivity": 0.1, "invertY": false}}
//
// The records are described types, so settings.json is read (and checked by `outrider
// check`) with the same field rules and messages as components in scene files; the rules
// below report what the file may say but the program would not use.
#include <string>

#include "game_common/scene_names.h"
#include "platform/core/type_registry.h"

namespace engine {
struct Runtime;
}

namespace outrider {

struct StorePage {
    std::string scheme = "https";
    std::string host = "play.google.com";

    static void describe(engine::TypeInfo<StorePage>& t);
};

struct AdvertSettings {
    float fill = 1.f;  // chance, 0 to 1, that an advert request fills

    static void describe(engine::TypeInfo<AdvertSettings>& t);
};

// How the mouse (and a stick's vertical look) turns the view.
struct LookSettings {
    float mouseSensitivity = 0.1f;  // look units per pixel of mouse movement
    bool invertY = false;           // moving the mouse up (or the stick) looks down

    static void describe(engine::TypeInfo<LookSettings>& t);
};

struct ProgramSettings {
    std::string firstScene = kGameplayScene;
    StorePage storePage;
    AdvertSettings adverts;
    LookSettings look;

    static void describe(engine::TypeInfo<ProgramSettings>& t);
};

// Puts the settings into a runtime's services: the game settings service (added when the
// engine has none yet), the advert network's fill and the input's look settings. The first scene is
// the caller's.
void applySettings(const ProgramSettings& settings, engine::Runtime& runtime);

}  // namespace outrider
