// `outrider run` on the game's own content: a script that walks the player (by `move`) into a
// quest giver's trigger volume gets the quest panel through real physics, and the accept
// button is there to press; without the walk the click is refused (a line in the log, as a
// player's click on a hidden button would do nothing, and a failed command: status 3).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_support.h"

namespace {

using namespace clitest;

class GameContentRun : public CliTest {
protected:
    // Runs `script` (kept as play.txt) from `scene`, or from the settings' first scene, on a
    // store in memory or in `store`.
    Result play(const std::string& script, const std::string& scene = "",
                const std::string& store = ":memory:") {
        writeFile(scriptFile(), script);
        std::vector<std::string> args{
            "run",     "--content", OUTRIDER_REPOSITORY_CONTENT, "--script", scriptFile().string(),
            "--store", store};
        if (!scene.empty()) args.insert(args.end(), {"--scene", scene});
        return runOutrider(args);
    }
    fs::path scriptFile() const { return dir_ / "play.txt"; }
};

TEST_F(GameContentRun, WalkingIntoAQuestGiverOpensItsQuestPanel) {
    const Result walked = play(
        "frames 2\n"
        "move Player 24 0 29.5   # beside the miller\n"
        "frames 3\n"
        "click PopCanvas/QuestSelection/Accept\n"
        "wait 1\n",
        "MainScene");
    EXPECT_EQ(walked.status, 0) << walked.err;
    EXPECT_EQ(walked.out.find("refused"), std::string::npos) << walked.out;

    const Result stayed = play(
        "frames 5\n"
        "click PopCanvas/QuestSelection/Accept\n",
        "MainScene");
    EXPECT_EQ(stayed.status, 3) << stayed.err;
    EXPECT_NE(stayed.out.find("click 'PopCanvas/QuestSelection/Accept' refused: inactive"),
              std::string::npos)
        << stayed.out;
}

// A headless run waits for background builds at each frame, so the loading screen hands over
// to the gameplay scene at the same frame every time, however long the build takes here.
TEST_F(GameContentRun, TheLoadingScreenHandsOverAtTheSameFrameEveryRun) {
    const std::vector<std::string> args{"run",      "--content", OUTRIDER_REPOSITORY_CONTENT,
                                        "--scene",  "Loading",   "--store",
                                        ":memory:", "--frames",  "4"};
    const Result first = runOutrider(args);
    ASSERT_EQ(first.status, 0) << first.err;
    const std::vector<std::string> lines = first.outLines();
    ASSERT_GE(lines.size(), 3u) << first.out;
    EXPECT_EQ(lines[0], "Pro :0");
    EXPECT_EQ(lines[1].rfind("navigation mesh: ", 0), 0u) << first.out;  // MainScene woke
    EXPECT_NE(first.out.find("has no Px"), std::string::npos) << first.out;
    for (int run = 0; run < 3; ++run) EXPECT_EQ(runOutrider(args).out, first.out);
}

// The front end's road on the game's content: the menu's play (interstitial 0) to the level
// selection, a level button (the first run's "doesnt have key") to the loading screen, which
// hands over to the gameplay scene; its pause and home buttons lead back to the menu, whose
// exit button answers there.
TEST_F(GameContentRun, TheRoadFromTheMenuToTheGameAndBack) {
    const fs::path store = dir_ / "store.db";
    const Result r = play(
        "frames 2\n"
        "click TitleCanvas/Play\n"
        "frames 3\n"
        "click SelectionCanvas/Levels/Level Button 1\n"
        "frames 6\n"
        "click HUD/PauseButton\n"
        "frames 2\n"
        "click PopCanvas/PausePopup/Home\n"
        "frames 3\n"
        "click TitleCanvas/Exit\n",
        "Menu", store.string());
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> lines = r.outLines();
    // Each step of the road by the start of its line, in this order.
    const std::vector<std::string> road = {"adverts: show interstitial 0: shown",
                                           "doesnt have key",
                                           "Pro :0",
                                           "navigation mesh: ",
                                           "has no Px",
                                           "adverts: show interstitial 1: shown"};
    std::size_t at = 0;
    for (const std::string& line : lines)
        if (at < road.size() && line.rfind(road[at], 0) == 0) ++at;
    EXPECT_EQ(at, road.size()) << r.out;
    EXPECT_EQ(lines.back(), "ran 17 frames, 0.25 s of game time");

    // What the road leaves in the store: level 1 open and chosen, no coins yet, and the
    // player's position saved by the home button.
    auto stored = [&](const std::string& key) {
        const Result got = runOutrider({"store", "get", key, "--store", store.string()});
        EXPECT_EQ(got.status, 0) << key << ": " << got.err;
        return got.out;
    };
    EXPECT_EQ(stored("openlevel"), "1\n");
    EXPECT_EQ(stored("key"), "1\n");
    EXPECT_EQ(stored("Score"), "0\n");
    for (const char* key : {"Px", "Py", "Pz", "Rx", "Ry", "Rz"}) stored(key);
}

// The main menu of the game's content, pressed as a player would: share, exit and no (the
// popup goes a second later, so the second no is refused and the run fails), rate, then exit
// and yes, which ends the run.
TEST_F(GameContentRun, TheMainMenusButtonsDoWhatTheySay) {
    const Result r = play(
        "frames 2\n"
        "click TitleCanvas/Share\n"
        "click TitleCanvas/Exit\n"
        "click PopupCanvas/ExitPopup/No\n"
        "wait 1.1\n"
        "click PopupCanvas/ExitPopup/No\n"
        "click TitleCanvas/Rate\n"
        "click TitleCanvas/Exit\n"
        "click PopupCanvas/ExitPopup/Yes\n"
        "wait 5\n",
        "Menu");
    ASSERT_EQ(r.status, 3) << r.err;
    EXPECT_EQ(r.err, "outrider run: 1 script command failed (error lines in the log)\n");
    const std::string url = "https://play.google.com/store/apps/details?id=net.tallowmere.outrider";
    const std::string script = scriptFile().string();
    EXPECT_EQ(r.outLines(),
              (std::vector<std::string>{
                  "start intent: action android.intent.action.SEND, type text/plain, subject \"Hi "
                  "Guys Download This Game At " +
                      url + "\", text \"" + url + "\"",
                  "adverts: show interstitial 1: shown",
                  script + ":6: click 'PopupCanvas/ExitPopup/No' refused: inactive",
                  "app: open URL " + url + " (recorded, not launched)",
                  "adverts: show interstitial 1: shown", "app: quit requested",
                  "ran 69 frames, 1.15 s of game time",  // the quit cuts the last wait short
              }));
}

}  // namespace
