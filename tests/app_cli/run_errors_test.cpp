// `outrider run` refuses to start on bad content, a bad script or bad arguments: each with its
// exit status, a message on standard error that names the fault, and no frame run (nothing on
// standard output).
#include <gtest/gtest.h>

#include <algorithm>

#include "cli_support.h"

namespace {

using namespace clitest;

TEST_F(CliTest, RunStopsOnEachFaultBeforeAFrameRuns) {
    struct Case {
        const char* name;
        // Files written over a copy of the fixture content (none: the fixture itself).
        std::vector<std::pair<std::string, std::string>> files;
        const char* script;  // written to {dir}/s.txt and given with --script, when not null
        std::vector<std::string> args;  // "{dir}" is the test's folder
        int status;
        std::string err;       // a part of what standard error says
        std::string out = "";  // the log: empty unless a frame ran
    };
    const Case cases[] = {
        {"missing content folder", {}, nullptr, {"--content", "{dir}/nothing"}, 2, "nothing"},
        {"settings.json not JSON",
         {{"settings.json", "{\"firstScene\": \n"}},
         nullptr,
         {},
         2,
         "settings.json: bad JSON"},
        {"settings.json field of the wrong type",
         {{"settings.json", R"({"adverts": {"fill": "all"}})"}},
         nullptr,
         {},
         2,
         "settings.json:/adverts/fill: "},
        {"first scene broken",
         {{"scenes/First.scene.json",
           R"({"objects": [{"name": "X", "components": [{"type": "Nope"}]}]})"}},
         nullptr,
         {},
         2,
         // The check before the first frame finds it: no frame runs, the log stays empty.
         "scenes/First.scene.json:/objects/0/components/0/type: unknown component type 'Nope'"},
        {"first scene of the settings missing",
         {{"settings.json", R"({"firstScene": "Lobby"})"}},
         nullptr,
         {},
         2,
         "settings.json:/firstScene: there is no scene 'Lobby'"},
        {"unknown --scene",
         {},
         nullptr,
         {"--scene", "Menu"},
         2,
         "outrider run: cannot start in scene 'Menu': there is no scene 'Menu'"},
        {"--scene that is not a name",
         {},
         nullptr,
         {"--scene", "../First"},
         2,
         "'../First' is not a scene name"},
        {"bad script line", {}, "wait 1\ntap e\njmp 3\n", {}, 2, "s.txt:3: unknown command 'jmp'"},
        {"script loads a scene that is not there",
         {},
         "wait 1\nload Third\n",
         {},
         2,
         "s.txt:2: 'load': there is no scene 'Third'"},
        {"missing script",
         {},
         nullptr,
         {"--script", "{dir}/none.txt"},
         2,
         "none.txt: cannot read the script"},
        {"log file that cannot be written",
         {},
         nullptr,
         {"--log", "{dir}/no/dir/x.log"},
         1,
         "outrider run: cannot write the log to"},
        {"--seconds with --frames",
         {},
         nullptr,
         {"--seconds", "1"},
         108,
         "--seconds excludes --frames"},
        {"negative frames", {}, nullptr, {"--frames", "-1"}, 105, "--frames"},
        {"zero frame time", {}, nullptr, {"--dt", "0"}, 105, "--dt"},
        {"infinite frame time", {}, nullptr, {"--dt", "inf"}, 105, "--dt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::path content = fixture("content");
        if (!c.files.empty()) {
            content = dir_ / "content";
            fs::copy(fixture("content"), content, fs::copy_options::recursive);
            for (const auto& [file, text] : c.files) writeFile(content / file, text);
        }
        // Five frames, so that a run that should not start would not run long.
        std::vector<std::string> args{"run", "--store", ":memory:"};
        auto given = [&](const char* option) {
            return std::find(c.args.begin(), c.args.end(), option) != c.args.end();
        };
        if (!given("--frames")) args.insert(args.end(), {"--frames", "5"});
        if (!given("--content")) args.insert(args.end(), {"--content", content.string()});
        if (c.script) {
            writeFile(dir_ / "s.txt", c.script);
            args.insert(args.end(), {"--script", (dir_ / "s.txt").string()});
        }
        for (std::string a : c.args) {
            if (a.rfind("{dir}", 0) == 0) a = dir_.string() + a.substr(5);
            args.push_back(a);
        }
        const Result r = runOutrider(args);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
        EXPECT_EQ(r.out, c.out);
    }
}

}  // namespace
