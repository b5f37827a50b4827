// Every script in the content's scripts/ folder plays the game's own content, from the scene's
// start, to the win of the level its first line names ("# wins: Level 4"): the run goes
// through, the game flow writes "level won: <name>", and the store holds the level as
// completed. Every script in scripts/lose/ plays to the loss of the level its first line names
// ("# loses: Level 8"): the game flow writes "failed", never "level won: <name>", and the store
// keeps the level open. The folders are listed when the tests are set up, so a new script is a
// new case.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "cli_support.h"
#include "scoped_env.h"
#include "script.h"

namespace {

using namespace clitest;

const fs::path kScripts = fs::path(OUTRIDER_REPOSITORY_CONTENT) / "scripts";
const fs::path kLosingScripts = kScripts / "lose";

std::vector<std::string> scriptNames(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code missing;
    for (const fs::directory_entry& e : fs::directory_iterator(folder, missing))
        if (e.is_regular_file() && e.path().extension() == ".txt")
            names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class LevelScript : public CliTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(LevelScript, WinsTheLevelItNames) {
    const fs::path script = kScripts / GetParam();
    const std::string level = outrider::readScript(script).wins;
    ASSERT_FALSE(level.empty()) << script.string()
                                << ": the first line must name the level the script wins, "
                                   "as in \"# wins: Level 4\"";

    const std::string store = (dir_ / "store.db").string();
    const Result run = runOutrider({"run", "--content", OUTRIDER_REPOSITORY_CONTENT, "--script",
                                    script.string(), "--store", store});
    ASSERT_EQ(run.status, 0) << run.err << run.out;
    const std::vector<std::string> lines = run.outLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "level won: " + level), lines.end()) << run.out;

    const Result stored = runOutrider({"store", "--store", store, "get", level});
    EXPECT_EQ(stored.status, 0) << stored.err;
    EXPECT_EQ(stored.out, "1\n") << "the store's completion mark of '" << level << "'";
}

class LosingScript : public CliTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(LosingScript, LosesTheLevelItNames) {
    const fs::path script = kLosingScripts / GetParam();
    const std::string level = outrider::readScript(script).loses;
    ASSERT_FALSE(level.empty()) << script.string()
                                << ": the first line must name the level the script loses, "
                                   "as in \"# loses: Level 8\"";

    const std::string store = (dir_ / "store.db").string();
    const Result run = runOutrider({"run", "--content", OUTRIDER_REPOSITORY_CONTENT, "--script",
                                    script.string(), "--store", store});
    ASSERT_EQ(run.status, 0) << run.err << run.out;
    const std::vector<std::string> lines = run.outLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "failed"), lines.end()) << run.out;
    EXPECT_EQ(std::find(lines.begin(), lines.end(), "level won: " + level), lines.end()) << run.out;
    EXPECT_EQ(runOutrider({"store", "--store", store, "get", level}).out, "0\n")
        << "the store's completion mark of '" << level << "'";
}

// The race of level 5 played as its script plays it up to the far bank of the river, where
// the player then stands about: the carter reaches the finish first and the level fails.
TEST_F(CliTest, TheCarterWinsTheRaceWhenThePlayerDawdles) {
    const std::string full = readAll(kScripts / "level-5.txt");
    const std::string farBank = "# CrossRiver\n";
    ASSERT_NE(full.find(farBank), std::string::npos) << "level-5.txt has no CrossRiver step";
    const fs::path script = dir_ / "dawdle.txt";
    writeFile(script, full.substr(0, full.find(farBank) + farBank.size()) + "wait 40\n");

    const std::string store = (dir_ / "store.db").string();
    const Result run = runOutrider({"run", "--content", OUTRIDER_REPOSITORY_CONTENT, "--script",
                                    script.string(), "--store", store});
    ASSERT_EQ(run.status, 0) << run.err << run.out;
    const std::vector<std::string> lines = run.outLines();
    // The finish names whoever enters; the carter's arrival is what fails the level.
    const auto failed = std::find(lines.begin(), lines.end(), "failed");
    ASSERT_NE(failed, lines.end()) << run.out;
    ASSERT_NE(failed, lines.begin());
    EXPECT_EQ(*(failed - 1), "Carter") << run.out;
    EXPECT_EQ(std::find(lines.begin(), lines.end(), "level won: Level 5"), lines.end());
    EXPECT_EQ(runOutrider({"store", "--store", store, "get", "Level 5"}).out, "0\n");
}

// Level 7 played as its script plays it up to the horse, but run on foot at a sprint straight
// for the lighthouse instead: the clock runs out on the way and the level fails.
TEST_F(CliTest, TheLighthouseIsOutOfReachOnFoot) {
    const std::string full = readAll(kScripts / "level-7.txt");
    const std::string toTheHorse = "# Beside the horse";
    ASSERT_NE(full.find(toTheHorse), std::string::npos) << "level-7.txt has no horse step";
    const fs::path script = dir_ / "on-foot.txt";
    writeFile(script, full.substr(0, full.find(toTheHorse)) +
                          "turn Main Camera -132.9\nframes 1\npress left shift\npress w\n"
                          "wait 30\n");

    const std::string store = (dir_ / "store.db").string();
    const Result run = runOutrider({"run", "--content", OUTRIDER_REPOSITORY_CONTENT, "--script",
                                    script.string(), "--store", store});
    ASSERT_EQ(run.status, 0) << run.err << run.out;
    const std::vector<std::string> lines = run.outLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "failed"), lines.end()) << run.out;
    EXPECT_EQ(std::find(lines.begin(), lines.end(), "level won: Level 7"), lines.end());
    EXPECT_EQ(runOutrider({"store", "--store", store, "get", "Level 7"}).out, "0\n");
}

// A won level is closed for good, so a level script played again on the same store cannot win
// it: the second run fails on the script's end-popup expectation, and says why in plain words.
TEST_F(CliTest, ALevelScriptPlayedAgainOnItsStoreSaysTheLevelIsWonAlready) {
    const std::string script = (kScripts / "level-1.txt").string();
    const std::string store = (dir_ / "store.db").string();
    const std::vector<std::string> args{
        "run", "--content", OUTRIDER_REPOSITORY_CONTENT, "--script", script, "--store", store};
    ASSERT_EQ(runOutrider(args).status, 0);
    const Result again = runOutrider(args);
    EXPECT_EQ(again.status, 3);
    EXPECT_NE(again.err.find("outrider run: " + script + " did not win Level 1: the store (" +
                             store + ") says Level 1 is won already"),
              std::string::npos)
        << again.err;
    EXPECT_NE(again.out.find("expect: 'PopCanvas/LevelUpPopup' is inactive, expected active"),
              std::string::npos);
}

// Without a display, `play` runs the demo headless on a store in memory: the player's own
// store (the data directory) is never made or touched, so the demo wins every time, and it
// ends with a summary a newcomer reads.
TEST_F(CliTest, TheHeadlessDemoLeavesThePlayersStoreAloneAndSumsUp) {
    testworld::ScopedEnv data("XDG_DATA_HOME", (dir_ / "data").string());
    testworld::ScopedEnv home("HOME", (dir_ / "home").string());
    for (int run = 0; run < 2; ++run) {
        const Result r =
            runOutrider({"play", "--headless", "--content", OUTRIDER_REPOSITORY_CONTENT});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.err.find("with a store in memory (give --store to keep its progress)"),
                  std::string::npos)
            << r.err;
        EXPECT_NE(r.err.find("\ndemo: Level 1 won in "), std::string::npos) << r.err;
        EXPECT_NE(r.out.find("\nran "), std::string::npos);  // the log's last line stays
    }
    EXPECT_FALSE(fs::exists(dir_ / "data"));
    EXPECT_FALSE(fs::exists(dir_ / "home"));
}

// "level-1.txt" is the case "level_1".
std::string caseName(const ::testing::TestParamInfo<std::string>& info) {
    std::string name = fs::path(info.param).stem().string();
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(ContentScripts, LevelScript, ::testing::ValuesIn(scriptNames(kScripts)),
                         caseName);
INSTANTIATE_TEST_SUITE_P(ContentScripts, LosingScript,
                         ::testing::ValuesIn(scriptNames(kLosingScripts)), caseName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(LosingScript);

}  // namespace
