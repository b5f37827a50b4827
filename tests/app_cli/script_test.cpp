// Script parsing: what each command reads, and the message for each kind of bad line.
#include <gtest/gtest.h>

#include "script.h"

namespace {

using outrider::parseScript;
using outrider::ScriptError;
using Kind = outrider::ScriptCommand::Kind;

TEST(ScriptParse, ReadsEveryCommandWithItsArguments) {
    // The text mixes in what a hand-written file may hold: comments, a blank line, a Windows line
    // end, a tab, spaces around a command and a last line without a newline. None of these may end
    // up in an argument.
    const auto script = parseScript(
        "# a play-through\n"
        "\n"
        "wait 1.5   # seconds\n"
        "frames 10\r\n"
        "press left shift\n"
        "  release\tleft shift  \n"
        "tap [+]\n"
        "click Canvas/Pause Menu/Resume\n"
        "move Player -1 2.5 1e3\n"
        "move Route/Checkpoint 2   0 0 0\n"
        "load Second\n"
        "frames 0\n"
        "turn Crier Stop 2 -90\n"
        "expect Level 1/Cart/Sack inactive\n"
        "expect Town Car near 40 0.5 -12 3\n"
        "screenshot hud-clock_2",
        "play.txt");
    // Sixteen lines give fourteen commands, because the comment line and the blank line make none.
    ASSERT_EQ(script.commands.size(), 14u);
    const auto& c = script.commands;
    EXPECT_EQ(c[0].kind, Kind::Wait);
    EXPECT_DOUBLE_EQ(c[0].seconds, 1.5);
    EXPECT_EQ(c[0].line, 3);
    EXPECT_EQ(c[1].kind, Kind::Frames);
    EXPECT_EQ(c[1].frames, 10u);
    EXPECT_EQ(c[2].kind, Kind::Press);
    EXPECT_EQ(c[2].text, "left shift");
    EXPECT_EQ(c[3].kind, Kind::Release);
    EXPECT_EQ(c[3].text, "left shift");
    EXPECT_EQ(c[4].kind, Kind::Tap);
    EXPECT_EQ(c[4].text, "[+]");
    EXPECT_EQ(c[5].kind, Kind::Click);
    EXPECT_EQ(c[5].text, "Canvas/Pause Menu/Resume");
    EXPECT_EQ(c[6].kind, Kind::Move);
    EXPECT_EQ(c[6].text, "Player");
    // Exact comparison works here because -1, 2.5 and 1000 have exact float values.
    EXPECT_EQ(c[6].position, glm::vec3(-1.f, 2.5f, 1000.f));
    // Object names may hold spaces and digits, so the numbers are taken from the end of the line:
    // the last three words are the position and "Route/Checkpoint 2" is left as the path. The turn
    // below works the same way, with -90 as the angle and "Crier Stop 2" as the path.
    EXPECT_EQ(c[7].text, "Route/Checkpoint 2");
    EXPECT_EQ(c[8].kind, Kind::Load);
    EXPECT_EQ(c[8].text, "Second");
    // Zero frames is a valid command and is kept in the list, not dropped.
    EXPECT_EQ(c[9].frames, 0u);
    EXPECT_EQ(c[9].line, 12);
    EXPECT_EQ(c[10].kind, Kind::Turn);
    EXPECT_EQ(c[10].text, "Crier Stop 2");
    EXPECT_FLOAT_EQ(c[10].yawDegrees, -90.f);
    EXPECT_EQ(c[11].kind, Kind::Expect);
    EXPECT_EQ(c[11].text, "Level 1/Cart/Sack");
    // The `inactive` form leaves near false. That flag tells the two forms of expect apart, and
    // position and radius are checked only for the one that sets it.
    EXPECT_FALSE(c[11].active);
    EXPECT_FALSE(c[11].near);
    EXPECT_TRUE(c[12].near);
    EXPECT_EQ(c[12].text, "Town Car");
    EXPECT_EQ(c[12].position, glm::vec3(40.f, 0.5f, -12.f));
    EXPECT_FLOAT_EQ(c[12].radius, 3.f);
    EXPECT_EQ(c[13].kind, Kind::Screenshot);
    EXPECT_EQ(c[13].text, "hud-clock_2");
    EXPECT_TRUE(parseScript("", "empty.txt").commands.empty());
    EXPECT_TRUE(parseScript("  # only a comment\n\n", "empty.txt").commands.empty());
}

TEST(ScriptParse, RefusesEachBadLineNamingFileAndLine) {
    struct Case {
        const char* line;
        const char* message;
    };
    // Messages are compared in full, so a change of wording in the parser must be made here too.
    // Commands and key names are case-sensitive, and the hint about lowercase comes for 'E' but
    // not for 'Shift'. Spaces inside a key name are not squeezed together, so two of them make an
    // unknown key. 1e39 is a fine double but is above the largest float, about 3.4e38, hence its
    // own message.
    const Case cases[] = {
        {"jmp 3", "unknown command 'jmp'"},
        {"Wait 1", "unknown command 'Wait'"},
        {"wait", "'wait' takes one number of seconds"},
        {"wait 1 2", "'wait' takes one number of seconds"},
        {"wait soon", "'wait': 'soon' is not a number of seconds"},
        {"wait 1s", "'wait': '1s' is not a number of seconds"},
        {"wait inf", "'wait': 'inf' is not a number of seconds"},
        {"wait nan", "'wait': 'nan' is not a number of seconds"},
        {"wait -1", "'wait': seconds cannot be negative (-1)"},
        {"frames", "'frames' takes one whole number of frames"},
        {"frames 2.5", "'frames': '2.5' is not a whole number of frames"},
        {"frames -3", "'frames': '-3' is not a whole number of frames"},
        {"press", "'press' takes a key name"},
        {"tap Shift", "'tap': unknown key 'Shift'"},
        {"release E", "'release': unknown key 'E' (key names are lowercase: 'e')"},
        {"press left  shift", "'press': unknown key 'left  shift'"},
        {"click", "'click' takes an object path"},
        {"click Canvas//Play",
         "'click': 'Canvas//Play' is not an object path (names joined by '/')"},
        {"click /Canvas", "'click': '/Canvas' is not an object path (names joined by '/')"},
        {"move Player 1 2", "'move' takes an object path and three numbers (x y z)"},
        {"move Player 1 two 3", "'move': 'two' is not a number"},
        {"move Player 1 2 1e39", "'move': 1e39 is too large for a position"},
        {"turn Player", "'turn' takes an object path and an angle in degrees"},
        {"expect Player",
         "'expect' takes an object path and 'active' or 'inactive', or 'near' and x y z and a "
         "distance"},
        {"expect Player on",
         "'expect' takes an object path and 'active' or 'inactive', or 'near' and x y z and a "
         "distance"},
        {"expect Player near 1 2 3",
         "'expect' takes an object path and 'active' or 'inactive', or 'near' and x y z and a "
         "distance"},
        {"expect Player near 1 two 3 4", "'expect': 'two' is not a number"},
        {"expect Player near 1 2 3 -1", "'expect': the distance cannot be negative (-1)"},
        {"turn Player left", "'turn': 'left' is not an angle in degrees"},
        {"move Player/ 1 2 3", "'move': 'Player/' is not an object path (names joined by '/')"},
        {"load", "'load' takes a scene name"},
        // Screenshot names become file names in the client's folder.
        {"screenshot",
         "'screenshot' takes a name of letters, digits, '-' and '_' (up to 64), not ''"},
        {"screenshot ../menu",
         "'screenshot' takes a name of letters, digits, '-' and '_' (up to 64), not '../menu'"},
        {"screenshot the menu",
         "'screenshot' takes a name of letters, digits, '-' and '_' (up to 64), not 'the menu'"},
    };
    for (const Case& c : cases) {
        // The bad line is the third; the good ones around it do not matter.
        const std::string text = std::string("wait 1\n# note\n") + c.line + "\nframes 1\n";
        try {
            parseScript(text, "script.txt");
            // Reached only when the parser throws nothing. Without this line a bad command that
            // was accepted would pass the test unnoticed.
            ADD_FAILURE() << "accepted: " << c.line;
        } catch (const ScriptError& e) {
            EXPECT_EQ(std::string(e.what()), std::string("script.txt:3: ") + c.message) << c.line;
        }
    }
}

TEST(ScriptParse, ReadingAMissingFileIsAScriptError) {
    // A file that cannot be read throws the same type as a bad line, so a caller can handle both
    // with one catch.
    EXPECT_THROW(outrider::readScript("/nonexistent/dir/script.txt"), ScriptError);
}

TEST(ScriptParse, WaitsAreWholeFramesRoundedUp) {
    struct Case {
        double seconds, frameTime;
        std::uint64_t frames;
    };
    // A part of a frame counts as a whole one: 0.01 s is 0.6 of a frame and gives 1, and 0.31 /
    // 0.1 gives 4. In doubles 0.3 / 0.1 comes out just under 3, so cutting off the fraction would
    // give 2. The huge wait stops at 9000000000000000000, which still fits 64 bits; converting a
    // double too large for the integer type is undefined in C++.
    const Case cases[] = {
        {1.0, 1.0 / 60.0, 60}, {0.1, 1.0 / 60.0, 6}, {0.01, 1.0 / 60.0, 1},
        {0.0, 1.0 / 60.0, 0},  {2.5, 0.02, 125},     {1.0 / 60.0, 1.0 / 60.0, 1},
        {0.3, 0.1, 3},         {0.31, 0.1, 4},       {1e300, 1.0 / 60.0, 9000000000000000000u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(outrider::framesFor(c.seconds, c.frameTime), c.frames)
            << c.seconds << " s of " << c.frameTime;
}

}  // namespace
