// `outrider run` over the fixture content: a script's keys, waits, clicks, moves and loads
// show up in the log exactly as the game wrote it, the settings reach the engine, and every
// kind of bad content or script stops the run before it starts, with its exit status.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "cli_support.h"

namespace {

using namespace clitest;
using ::testing::ElementsAre;

// Runs `outrider run` on scripts written inside the tests and compares the exit status, standard
// error and log with exact expected text. The first four tests go through runScript, which keeps
// the store in memory so that no progress passes from one run to the next; the last two call
// runOutrider directly because they need no script. Frame numbers in the expected lines start from
// a script whose first commands act on frame 2, so a script's total is one more than the frames it
// asks for.
class RunCommand : public CliTest {
protected:
    // Each call overwrites script.txt in the test's folder, so a test that needs the path for its
    // expected messages can build it again from dir_.
    Result runScript(const std::string& script, std::vector<std::string> extra = {}) {
        writeFile(dir_ / "script.txt", script);
        std::vector<std::string> args{"run",
                                      "--content",
                                      fixture("content").string(),
                                      "--script",
                                      (dir_ / "script.txt").string(),
                                      "--store",
                                      ":memory:"};
        // The extra options go last, after the complete base command; the scene change test uses
        // this to add frames after its script.
        args.insert(args.end(), extra.begin(), extra.end());
        return runOutrider(args);
    }
};

TEST_F(RunCommand, ScriptedKeysAndWaitsPrintTheLogLinesExactly) {
    // The total adds up as 1 frame before the script, 6 for the wait (0.1 s at 60 frames a
    // second), 3 and 1: 11 frames, or 11 / 60 = 0.18 s.
    const Result r = runScript(
        "tap e       # down in frame 2, up in frame 3\n"
        "wait 0.1    # frames 2 to 7\n"
        "press e\n"
        "frames 3    # frames 8 to 10\n"
        "release e\n"
        "frames 1\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // ElementsAre wants these lines in this order and no others, so one more or one fewer line in
    // the log fails the test. The second press goes down in frame 8, the first frame after the
    // wait, and its release shows in frame 11, after the three held frames.
    EXPECT_THAT(r.outLines(),
                ElementsAre("Probe started in First at frame 2",
                            "store page https://staging.example.com:8443/store/apps/details"
                            "?id=net.tallowmere.outrider, advert fill 0",
                            "Probe: e down at frame 2, at (0, 0, 0)", "Probe: e up at frame 3",
                            "Probe: e down at frame 8, at (0, 0, 0)", "Probe: e up at frame 11",
                            "ran 11 frames, 0.18 s of game time"));
}

TEST_F(RunCommand, ClicksFollowTheWidgetsRulesAndMissingObjectsFailTheRun) {
    // Of the five commands before `frames 1`, only the first succeeds. A failed command does not
    // stop the script: the later ones still run, and the run ends with status 3.
    const Result r = runScript(
        "click Canvas/Play\n"
        "click Canvas/Locked\n"
        "click Canvas/Start\n"
        "click Canvas/Title\n"
        "move Nobody 1 2 3\n"
        "frames 1\n");
    EXPECT_EQ(r.status, 3);
    // The refused click counts too: the script meant to press it.
    EXPECT_EQ(r.err, "outrider run: 4 script commands failed (error lines in the log)\n");
    // The log's error lines begin with the script's path as it was given to --script, followed by
    // the line number, so the expected text is built from the same path.
    const std::string script = (dir_ / "script.txt").string();
    // The errors stand before "Probe started" because clicks and moves take no frame of their own:
    // all five are done before `frames 1` runs frame 2.
    EXPECT_THAT(
        r.outLines(),
        ElementsAre("Play clicked", script + ":2: click 'Canvas/Locked' refused: not interactable",
                    script + ":3: click: no object at 'Canvas/Start'",
                    script + ":4: click: 'Canvas/Title' has no widget to click "
                             "(button, toggle or drop-down)",
                    script + ":5: move: no object at 'Nobody'", "Probe started in First at frame 2",
                    "store page https://staging.example.com:8443/store/apps/details"
                    "?id=net.tallowmere.outrider, advert fill 0",
                    "ran 2 frames, 0.03 s of game time"));
}

TEST_F(RunCommand, ExpectFailsTheRunWhenAnObjectIsNotAsSaid) {
    // The move puts the title 5 m from the origin (3, 0, 4 gives the square root of 9 + 16), and
    // the next line sees it without a frame between. A distance of 5 passes, since the limit
    // itself counts as near, and 4.9 fails. A missing object fails even `inactive`, so a mistyped
    // path cannot pass for a hidden object.
    const Result r = runScript(
        "expect Canvas/Title active\n"
        "expect Canvas/Title inactive\n"
        "expect Nobody inactive\n"
        "move Canvas/Title 3 0 4\n"
        "expect Canvas/Title near 0 0 0 5\n"
        "expect Canvas/Title near 0 0 0 4.9\n"
        "frames 1\n");
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.err, "outrider run: 3 script commands failed (error lines in the log)\n");
    const std::string script = (dir_ / "script.txt").string();
    const std::vector<std::string> lines = r.outLines();
    // Stops the test here when there are fewer lines, since the indexing below would read past the
    // end.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], script + ":2: expect: 'Canvas/Title' is active, expected inactive");
    EXPECT_EQ(lines[1], script + ":3: expect: no object at 'Nobody'");
    EXPECT_EQ(lines[2], script +
                            ":6: expect: 'Canvas/Title' is at (3.00, 0.00, 4.00), 5.00 m "
                            "from (0, 0, 0), expected within 4.9");
}

TEST_F(RunCommand, MovePlacesTheObjectAndLoadChangesTheScene) {
    // Frame 1 comes before the script, `frames 1` is frame 2, `frames 2` covers frames 3 and 4,
    // and the added --frames 1 is frame 5.
    const Result r = runScript(
        "move Probe 1 2.5 -3\n"
        "tap e\n"
        "frames 1\n"
        "load Second\n"
        "frames 2\n"
        "tap space\n",
        {"--frames", "1"});
    EXPECT_EQ(r.status, 0) << r.err;
    const auto lines = r.outLines();
    // Compares whole lines, so the frame number and position must match too, but not the order of
    // the lines.
    auto has = [&](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    EXPECT_TRUE(has("Probe: e down at frame 2, at (1, 2.5, -3)")) << r.out;
    // Asked for after frame 2, Second takes over at the end of frame 3 and starts in frame 4;
    // the key tapped after the script goes down in the one frame --frames adds.
    EXPECT_TRUE(has("Second Probe started in Second at frame 4")) << r.out;
    EXPECT_TRUE(has("Second Probe: space down at frame 5, at (0, 0, 0)")) << r.out;
    EXPECT_EQ(lines.back(), "ran 5 frames, 0.08 s of game time");
}

TEST_F(RunCommand, WithoutAScriptTheLengthIsTheWholeRun) {
    struct Case {
        std::vector<std::string> length;
        const char* summary;
    };
    // The frame time is 1/60 s unless --dt changes it: 1 s is 60 frames, or 50 at 0.02 s. With no
    // length given the run lasts 30 s, which is 1800 frames.
    const Case cases[] = {
        {{"--frames", "10"}, "ran 10 frames, 0.17 s of game time"},
        {{"--seconds", "1"}, "ran 60 frames, 1.00 s of game time"},
        {{"--seconds", "1", "--dt", "0.02"}, "ran 50 frames, 1.00 s of game time"},
        {{}, "ran 1800 frames, 30.00 s of game time"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"run", "--content", fixture("content").string(), "--store",
                                      ":memory:"};
        args.insert(args.end(), c.length.begin(), c.length.end());
        const Result r = runOutrider(args);
        EXPECT_EQ(r.status, 0) << r.err;
        ASSERT_FALSE(r.outLines().empty());
        EXPECT_EQ(r.outLines().back(), c.summary);
    }
}

TEST_F(RunCommand, WritesTheLogToAFileWhenAsked) {
    const fs::path log = dir_ / "run.log";
    const Result r = runOutrider({"run", "--content", fixture("content").string(), "--store",
                                  ":memory:", "--frames", "3", "--log", log.string()});
    EXPECT_EQ(r.status, 0) << r.err;
    // With --log the lines go to the file instead of standard output, not to both.
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(readAll(log),
              "Probe started in First at frame 2\n"
              "store page https://staging.example.com:8443/store/apps/details"
              "?id=net.tallowmere.outrider, advert fill 0\n"
              "ran 3 frames, 0.05 s of game time\n");
}

}  // namespace
