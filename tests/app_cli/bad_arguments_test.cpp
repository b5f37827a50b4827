// `outrider run` refuses every bad argument before it opens anything: a log that is the store
// under any name, scripts that are not files or are too large, numbers out of range, empty
// paths. Each case has its status and message, and leaves the test's folder (the store in it
// included) exactly as it was. A log that cannot be written fails the run after the fact.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <streambuf>

#include <fcntl.h>
#include <unistd.h>

#include "cli_support.h"
#include "folder_snapshot.h"
#include "program.h"

namespace {

using namespace clitest;
using testworld::snapshot;

// Every file under `dir` with its bytes: a refused run must leave all of them as they were.

class BadArguments : public CliTest {
protected:
    void SetUp() override {
        CliTest::SetUp();
        // A real store with a value in it, and other names for its file.
        store_ = dir_ / "store.db";
        ASSERT_EQ(
            runOutrider({"store", "--store", store_.string(), "set", "Score", "int", "7"}).status,
            0);
        fs::create_symlink(store_, dir_ / "link.db");
        fs::create_hard_link(store_, dir_ / "hard.db");
        fs::create_symlink(dir_ / "new.db", dir_ / "dangling.log");
        fs::create_directories(dir_ / "folder");
        writeFile(dir_ / "long-line.txt", "frames 1\n" + std::string(70 * 1024, 'x') + "\n");
        writeFile(dir_ / "nul.txt", std::string("frames 1\nj\0mp\x1b 3\n", 17));
        std::ofstream(dir_ / "huge.txt").put('\n');
        fs::resize_file(dir_ / "huge.txt", 17u << 20);  // sparse: nothing written
    }
    fs::path store_;
};

TEST_F(BadArguments, EachIsRefusedBeforeAnythingIsOpened) {
    struct Case {
        const char* name;
        std::vector<std::string> args;  // "{dir}" is the test's folder
        int status;
        std::string err;  // a part of what standard error says
        const char* command = "run";
    };
    const std::string range = "is not a whole number from 0 to ";
    const Case cases[] = {
        // The log onto the store: the saved game would be emptied before the store opened it.
        {"the log is the store",
         {"--log", "{dir}/store.db"},
         2,
         "the log '{dir}/store.db' is the store '{dir}/store.db': writing it would destroy"},
        {"the log is the store by another name",
         {"--log", "{dir}/folder/../store.db"},
         2,
         "is the store '{dir}/store.db'"},
        {"the log is a symbolic link to the store",
         {"--log", "{dir}/link.db"},
         2,
         "the log '{dir}/link.db' is the store"},
        {"the log is a hard link to the store",
         {"--log", "{dir}/hard.db"},
         2,
         "the log '{dir}/hard.db' is the store"},
        {"a dangling link to a store not made yet",
         {"--log", "{dir}/dangling.log", "--store", "{dir}/new.db"},
         2,
         "the log '{dir}/dangling.log' is the store '{dir}/new.db'"},
        {"the log is the store's journal",
         {"--log", "{dir}/store.db-wal"},
         2,
         "is the store's journal '{dir}/store.db-wal'"},
        {"the log is a folder", {"--log", "{dir}/folder"}, 1, "cannot write the log to"},
        // Scripts that are not files, or too large to be one.
        {"the script is a folder",
         {"--script", "{dir}/folder"},
         2,
         "{dir}/folder: cannot read the script: it is a directory"},
        {"the script is a device",
         {"--script", "/dev/zero"},
         2,
         "/dev/zero: cannot read the script: it is a device"},
        {"the script is over 16 MiB",
         {"--script", "{dir}/huge.txt"},
         2,
         "huge.txt: the script is larger than 16 MiB"},
        {"a script line over 64 KiB",
         {"--script", "{dir}/long-line.txt"},
         2,
         "long-line.txt:2: the line is longer than 64 KiB"},
        {"control bytes in a bad line are shown",
         {"--script", "{dir}/nul.txt"},
         2,
         "nul.txt:2: unknown command 'j\\x00mp\\x1b'"},
        // Numbers out of range.
        {"frames beyond any run",
         {"--frames", "99999999999999999999999"},
         105,
         "--frames: '99999999999999999999999' " + range + "1000000000"},
        {"frames just over the most", {"--frames", "1000000001"}, 105, "--frames: '1000000001' "},
        {"negative frames", {"--frames", "-1"}, 105, "--frames: '-1' " + range},
        {"negative seed", {"--seed", "-1"}, 105, "--seed: '-1' " + range + "18446744073709551615"},
        {"seed over 64 bits", {"--seed", "18446744073709551616"}, 105, "--seed: "},
        {"negative seconds",
         {"--seconds", "-1"},
         105,
         "--seconds: '-1' is not a number of seconds from 0 to 10000000"},
        {"seconds beyond any run", {"--seconds", "1e300"}, 105, "--seconds: '1e300' is not"},
        {"frame time of 0", {"--dt", "0"}, 105, "--dt: must be more than 0, not 0"},
        // Empty paths and names would quietly mean the default (the user's real store).
        {"empty store", {"--store", ""}, 105, "--store: must not be empty"},
        {"empty scene", {"--scene", ""}, 105, "--scene: must not be empty"},
        {"empty content", {"--content", ""}, 105, "--content: must not be empty"},
        {"empty script", {"--script", ""}, 105, "--script: must not be empty"},
        {"empty log", {"--log", ""}, 105, "--log: must not be empty"},
        {"empty store for play",
         {"--store", "", "--headless"},
         105,
         "--store: must not be empty",
         "play"},
        {"drawing only a script's screenshots without a script",
         {"--draw-only-screenshots", "--headless"},
         107,
         "--draw-only-screenshots requires --script",
         "play"},
        {"empty store for the store command",
         {"--store", "", "dump"},
         105,
         "--store: must not be empty",
         "store"},
        {"unknown command", {}, 106, "outrider: unknown command 'jmp'", "jmp"},
    };
    const auto before = snapshot(dir_);
    auto expand = [&](std::string a) {
        for (std::size_t at; (at = a.find("{dir}")) != std::string::npos;)
            a.replace(at, 5, dir_.string());
        return a;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args{c.command};
        auto given = [&](const char* option) {
            return std::find(c.args.begin(), c.args.end(), option) != c.args.end();
        };
        if (std::string_view(c.command) == "run" || std::string_view(c.command) == "play") {
            if (!given("--store")) args.insert(args.end(), {"--store", store_.string()});
            if (!given("--content"))
                args.insert(args.end(), {"--content", fixture("content").string()});
            if (!given("--frames") && !given("--seconds"))
                args.insert(args.end(), {"--frames", "5"});
        }
        for (const std::string& a : c.args) args.push_back(expand(a));
        const Result r = runOutrider(args);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_NE(r.err.find(expand(c.err)), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(snapshot(dir_), before) << "a refused run changed the folder";
    }
}

// Standard output redirected onto the store (`outrider run > store.db`, or `>>`) is refused
// as a log file onto it would be; the file stays as it was.
TEST_F(BadArguments, StandardOutputOnTheStoreIsRefused) {
    const auto before = snapshot(dir_);
    const int fd = ::open(store_.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    const std::string storeArg = store_.string(), content = fixture("content").string();
    const char* argv[] = {"outrider",  "run",           "--store",  storeArg.c_str(),
                          "--content", content.c_str(), "--frames", "5"};
    std::ostringstream out, err;
    const int status = outrider::runProgram(8, argv, out, err, fd);
    ::close(fd);
    EXPECT_EQ(status, 2);
    EXPECT_NE(err.str().find("standard output, where the log goes, is the store"),
              std::string::npos)
        << err.str();
    EXPECT_EQ(snapshot(dir_), before);
}

// Output that cannot be written (standard output on a full disk, /dev/full) ends the run with
// status 1 and says so, instead of a success with the record lost.
TEST_F(BadArguments, ALogThatCannotBeWrittenFailsTheRun) {
    struct FullDisk : std::streambuf {
        int overflow(int) override { return traits_type::eof(); }
        std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
    } full;
    std::ostream out(&full);
    std::ostringstream err;
    const std::string content = fixture("content").string();
    const char* argv[] = {
        "outrider", "run", "--store", ":memory:", "--content", content.c_str(), "--frames", "5"};
    EXPECT_EQ(outrider::runProgram(8, argv, out, err), 1);
    EXPECT_NE(err.str().find("outrider run: cannot write the log to the output: "),
              std::string::npos)
        << err.str();

    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    const Result r = runOutrider({"run", "--store", ":memory:", "--content", content, "--frames",
                                  "5", "--log", "/dev/full"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("cannot write the log to '/dev/full': No space left on device"),
              std::string::npos)
        << r.err;
}

}  // namespace
