#pragma once
// Scripts for headless runs (`outrider run --script FILE`): what a player does, one command
// a line, run in order against the running game.
//
//     # comments run from '#' to the end of the line; blank lines are ignored
//     wait 1.5            let 1.5 s of unscaled time pass (whole frames of the run's frame
//                         time, rounded up)
//     frames 10           let 10 frames pass
//     press left shift    key down (from the next frame until released)
//     release left shift  key up
//     tap e               key down for one frame, up on the next
//     click Canvas/Play   click the widget on the object at that path
//     move Player 0 0 12  put that object at world position (0, 0, 12)
//     turn Player 90      face that object 90 degrees clockwise from +z, seen from above
//                         (0 faces +z, 90 faces +x), upright
//     load Second         ask for scene "Second" (it takes over at the end of the next frame)
//     expect Level 1/Cart/Sack active
//                         that object is (or, with "inactive", is not) active in the
//                         hierarchy now; otherwise an error line, as for a missing object
//     expect Car near 40 0 12 3
//                         that object stands within 3 m of (40, 0, 12) now; otherwise an
//                         error line giving where it is
//     screenshot menu     the window client saves the next frame it draws as menu.png in its
//                         screenshot folder (names: letters, digits, '-' and '_'); headless
//                         runs skip it
//     tap f1              the window's developer overlay opens (or closes); F1 never reaches
//                         the game, in a window or headless
//
// Keys are named as Input names them ("e", "0", "space", "left shift", "[+]"). An object
// path is the names of the objects from a root of the scene down, joined by "/"
// ("Canvas/Pause Menu/Resume"); names may hold spaces but not "/" or "#". Commands that do
// not pass time happen at once, between two frames.
//
// The whole file is checked before anything runs: an unknown command, a wrong number of
// arguments, a number that is not one or an unknown key name is an error naming the file
// and the line ("script.txt:3: unknown command 'jmp'").
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

namespace outrider {

struct ScriptCommand {
    enum class Kind {
        Wait,
        Frames,
        Press,
        Release,
        Tap,
        Click,
        Move,
        Turn,
        Load,
        Expect,
        Screenshot
    };
    Kind kind = Kind::Frames;
    int line = 0;
    double seconds = 0;        // wait
    std::uint64_t frames = 0;  // frames
    std::string text;          // the key (press, release, tap), path (click, move), scene
                               // or screenshot name
    glm::vec3 position{0.f};   // move, expect near
    float yawDegrees = 0.f;    // turn
    bool active = true;        // expect active / inactive
    bool near = false;         // expect near: within `radius` of `position`
    float radius = 0.f;
};

struct Script {
    std::string file;  // as given, for messages
    // The level a play-through names on its first line, "# wins: Level 1" or
    // "# loses: Level 8"; empty without such a line.
    std::string wins;
    std::string loses;
    std::vector<ScriptCommand> commands;

    // "file:line: message", the form of every script error.
    std::string where(int line) const;
};

// A script that cannot be read or has a bad line; `what()` is the whole message.
class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

const char* commandName(ScriptCommand::Kind kind);

// Parses a whole script. Throws ScriptError at the first bad line.
Script parseScript(std::string_view text, std::string file);
// Reads and parses the file; `path` as given names it in messages. Throws ScriptError, also
// for a directory or a device, and before reading it whole for a file over kMaxScriptBytes or
// a line over kMaxScriptLine. A pipe is read too (`--script <(...)`), with the same caps.
Script readScript(const std::filesystem::path& path);

// Far beyond any script a person writes or a tool makes, small enough to read at once.
inline constexpr std::size_t kMaxScriptBytes = 16u << 20;
inline constexpr std::size_t kMaxScriptLine = 64u << 10;

// Bytes below 0x20 and 0x7f as \x00 .. \x1f, \x7f, so that a message shows them and a NUL
// does not cut it short; every other byte (UTF-8 names too) as it is.
std::string escapeControlBytes(std::string_view text);

// How many frames of `frameTime` seconds make at least `seconds` (up to a rounding error).
std::uint64_t framesFor(double seconds, double frameTime);

}  // namespace outrider
