#pragma once
// `outrider play`: the game in a window, played by a person with keyboard and mouse, touch or
// a game controller, with sound. Everything `run` takes works here too. Without a script the
// game runs on the wall clock until the window is closed (or for --seconds of game time);
// with one, the script plays on run's fixed frame time, drawing every frame, so the window
// and a headless run of the same script write the same log and the same store, and the
// script's `screenshot NAME` commands save the window as PNG files in --screenshots.
//
// Where no window can be opened (no display, no OpenGL ES 3.0), or with --headless, it says
// so on standard error and runs the game headless instead: the given script, else the
// content's demo script (scripts/demo.txt, which plays one level from the menu), printing
// the log. The demo plays on a store in memory unless --store is given, so it never touches
// the player's saved game, and it ends with a summary line on standard error
// ("demo: Level 1 won in 32.5 s of game time").
#include <ostream>
#include <string>

#include "run_command.h"

namespace CLI {
class App;
}

namespace outrider {

struct PlayOptions {
    RunOptions run;
    int width = 1280;  // the window's size in points
    int height = 720;
    std::string screenshots;  // folder for the script's screenshots; empty: none taken
    bool headless = false;    // as if there were no display
    bool vsync = true;
    bool drawOnlyScreenshots = false;  // see client::ClientOptions
};

CLI::App* addPlayCommand(CLI::App& cli, PlayOptions& options);
int runPlay(const PlayOptions& options, std::ostream& out, std::ostream& err);

// The content folder's demo script, played headless when there is no display.
inline constexpr const char* kDemoScript = "scripts/demo.txt";

}  // namespace outrider
