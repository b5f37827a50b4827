// Content that `outrider check` refuses does not play: `run` and `play` run the same check
// before the first frame, stop on its problems (status 2, nothing in the log) and tell its
// warnings on standard error while the game plays on. And the check's own cases: what the
// index skips, empty first and gameplay scenes, files over the size cap, and a broken prefab
// told before what it breaks.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cli_support.h"
#include "platform/content/json_document.h"

namespace {

using namespace clitest;

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

class ContentGate : public CliTest {
protected:
    // A copy of the fixture content with `files` written over it.
    fs::path content(const std::vector<std::pair<std::string, std::string>>& files = {}) {
        const fs::path root = dir_ / "content";
        fs::remove_all(root);
        fs::copy(fixture("content"), root, fs::copy_options::recursive);
        for (const auto& [file, text] : files) writeFile(root / file, text);
        return root;
    }
    static Result check(const fs::path& root) {
        return runOutrider({"check", "--content", root.string()});
    }
    // `run`, or `play` without a window, for five frames on an in-memory store.
    static Result start(const fs::path& root, bool play) {
        std::vector<std::string> args{play ? "play" : "run"};
        if (play) args.push_back("--headless");
        args.insert(args.end(),
                    {"--content", root.string(), "--store", ":memory:", "--frames", "5"});
        return runOutrider(args);
    }
};

TEST_F(ContentGate, RunAndPlayDoNotStartOnContentThatCheckRefuses) {
    // A scene the run never loads: only the check sees it.
    const fs::path root =
        content({{"scenes/Yard.scene.json",
                  R"({"objects": [{"name": "Y", "components": [{"type": "Nope"}]}]})"}});
    const std::string fault =
        "scenes/Yard.scene.json:/objects/0/components/0/type: unknown component type 'Nope'";
    for (const bool play : {false, true}) {
        SCOPED_TRACE(play ? "play" : "run");
        const Result r = start(root, play);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");  // no frame ran
        std::vector<std::string> err = linesOf(r.err);
        if (play) err.erase(err.begin());  // "outrider play: no window (...); running headless"
        const std::string command = play ? "outrider play" : "outrider run";
        EXPECT_EQ(err, (std::vector<std::string>{
                           fault, command + ": not started: the content has 1 problem (outrider "
                                            "check lists them)"}))
            << r.err;
    }
    EXPECT_EQ(check(root).status, 1);
}

// Warnings (what the index skipped, content that plays but likely not as meant) are told on
// standard error, the game plays on, and its log on standard output is what it wrote.
TEST_F(ContentGate, WarningsAreToldOnStandardErrorAndPlayGoesOn) {
    const Result clean = start(fixture("content"), false);
    ASSERT_EQ(clean.status, 0) << clean.err;

    const fs::path root = content({{"scenes/Signal.scene.json",
                                    R"({"objects": [{"name": "Beacon", "components": [
                                         {"type": "GlobalConditionC"},
                                         {"type": "GlobalEventRaiser"}]}]})"}});
    ASSERT_EQ(::mkfifo((root / "scenes" / "Pipe.scene.json").c_str(), 0600), 0);
    fs::create_directory(root / "scenes" / "Folder.scene.json");
    writeFile(dir_ / "elsewhere.json", R"({"objects": [{"name": "Far"}]})");
    fs::create_symlink(dir_ / "elsewhere.json", root / "scenes" / "Far.scene.json");
    // A link inside the folder is followed: the scene is there.
    fs::create_symlink("Second.scene.json", root / "scenes" / "Again.scene.json");
    const std::vector<std::string> warnings{
        "scenes/Far.scene.json: warning: skipped: it is a link to '" +
            (dir_ / "elsewhere.json").generic_string() + "', outside the content folder",
        "scenes/Folder.scene.json: warning: skipped: it is a folder, not a scene file",
        "scenes/Pipe.scene.json: warning: skipped: it is a fifo, not a regular file",
        "scenes/Signal.scene.json:/objects/0/components/0/targetObject: warning: GlobalConditionC "
        "on 'Beacon' spawns but has no targetObject, so nothing is spawned; assign the template "
        "to copy",
    };

    const Result r = start(root, false);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(linesOf(r.err), warnings);
    EXPECT_EQ(r.out, clean.out);

    const Result c = check(root);
    EXPECT_EQ(c.status, 0);
    std::vector<std::string> said = warnings;
    said.push_back("content: 4 scenes, 0 prefabs, 0 assets: 4 warnings");
    EXPECT_EQ(c.outLines(), said);
}

TEST_F(ContentGate, TheFirstAndTheGameplaySceneMustHoldObjects) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> files;
        std::string problem;  // empty: none
    };
    const Case cases[] = {
        {"first scene with an empty list",
         {{"scenes/First.scene.json", R"({"objects": []})"}},
         "scenes/First.scene.json:/objects: the first scene has no objects: play starts on an "
         "empty screen with no way on"},
        {"first scene without objects",
         {{"scenes/First.scene.json", "{}"}},
         "scenes/First.scene.json: the first scene has no objects: play starts on an empty "
         "screen with no way on"},
        {"gameplay scene",
         {{"scenes/MainScene.scene.json", R"({"objects": []})"}},
         "scenes/MainScene.scene.json:/objects: the gameplay scene has no objects: play comes to "
         "an empty screen with no way on"},
        {"another scene may be empty", {{"scenes/Blank.scene.json", R"({"objects": []})"}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path root = content(c.files);
        const Result checked = check(root);
        const Result ran = start(root, false);
        if (c.problem.empty()) {
            EXPECT_EQ(checked.status, 0) << checked.out;
            EXPECT_EQ(ran.status, 0) << ran.err;
            continue;
        }
        EXPECT_EQ(checked.status, 1);
        EXPECT_EQ(checked.outLines(), std::vector<std::string>{c.problem});
        EXPECT_EQ(ran.status, 2);
        EXPECT_EQ(linesOf(ran.err).front(), c.problem) << ran.err;
    }
}

// Parsing holds several times a file's size in memory: a file over the cap is refused from
// its size alone (sparse files here, so nothing is written or read).
TEST_F(ContentGate, ScenesAndPrefabsOverTheSizeCapAreRefusedBeforeTheyAreRead) {
    const fs::path root =
        content({{"scenes/Huge.scene.json", "{}"}, {"prefabs/huge.prefab.json", "{}"}});
    for (const char* file : {"scenes/Huge.scene.json", "prefabs/huge.prefab.json"})
        fs::resize_file(root / file, engine::content::JsonDocument::kMaxFileBytes + 1);
    const std::string why =
        ": cannot read the file: it is 67108865 bytes, more than the 64 MiB a content file may "
        "hold";
    const Result c = check(root);
    EXPECT_EQ(c.status, 1);
    EXPECT_EQ(c.outLines(), (std::vector<std::string>{"prefabs/huge.prefab.json" + why,
                                                      "scenes/Huge.scene.json" + why}));
    const Result r = start(root, false);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
}

// A prefab that cannot be built leaves the references to its instances empty: its own fault
// is told first, then what that breaks in the prefabs (whatever their names) and scenes that
// use it.
TEST_F(ContentGate, CheckTellsABrokenPrefabsOwnFaultBeforeWhatItBreaks) {
    const char* follower = R"({"type": "CameraFollow", "target": {"ref": "cart"}})";
    const fs::path root =
        content({{"prefabs/cart.prefab.json", R"({"object": {"name": "Cart",}})"},
                 {"prefabs/a-team.prefab.json",
                  std::string(R"({"object": {"name": "Team", "components": [)") + follower +
                      R"(], "children": [{"id": "cart", "prefab": "cart"}]}})"},
                 {"scenes/Yard.scene.json",
                  std::string(R"({"objects": [{"id": "cart", "prefab": "cart"}, {"name": "Cam", )"
                              R"("components": [)") +
                      follower + "]}]}"}});
    const Result c = check(root);
    EXPECT_EQ(c.status, 1);
    EXPECT_EQ(c.outLines(),
              (std::vector<std::string>{
                  "prefabs/cart.prefab.json: bad JSON at line 1, column 27: trailing comma before "
                  "'}'",
                  "prefabs/a-team.prefab.json:/object/components/0/target: not assigned",
                  "scenes/Yard.scene.json:/objects/1/components/0/target: not assigned",
              }));
}

}  // namespace
