// What `--store` may name. Anything but a store file (a directory, a device, a fifo, a socket,
// a file of something else) is refused by `run`, `play` and `store` with status 2 and a message
// naming it, and is left exactly as it was; a missing folder is made. A store another program
// holds is refused with status 4, and so is a run whose changes could not be saved.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <map>

#include "cli_support.h"
#include "folder_snapshot.h"
#include "platform/core/log.h"
#include "platform/store/store.h"

namespace {

using namespace clitest;
using testworld::makeSocket;
using testworld::snapshot;

// Every entry under `dir`: regular files by their bytes, the rest by kind (never opened).

class StorePaths : public CliTest {
protected:
    // The commands that open a store, each as it would be typed with `--store <path>`.
    std::vector<std::vector<std::string>> commands(const std::string& path) const {
        const std::string content = fixture("content").string();
        return {
            {"run", "--content", content, "--frames", "1", "--store", path},
            {"play", "--headless", "--content", content, "--frames", "1", "--store", path},
            {"store", "--store", path, "dump"},
            {"store", "--store", path, "get", "Level"},
            {"store", "--store", path, "set", "Level", "int", "3"},
        };
    }
};

TEST_F(StorePaths, AnythingButAStoreFileIsRefusedAndLeftAsItWas) {
    struct Case {
        const char* name;
        // Makes what `--store` names and returns that path.
        std::function<fs::path(const fs::path& dir)> make;
        const char* why;  // part of the message
    };
    const Case cases[] = {
        {"directory",
         [](const fs::path& dir) {
             writeFile(dir / "saves" / "note.txt", "keep me");
             return dir / "saves";
         },
         "it is a directory, not a store file"},
        {"device", [](const fs::path&) { return fs::path("/dev/null"); },
         "it is a device, not a store file"},
        {"link to a device",
         [](const fs::path& dir) {
             fs::create_symlink("/dev/null", dir / "store.db");
             return dir / "store.db";
         },
         "it is a device, not a store file"},
        {"fifo",
         [](const fs::path& dir) {
             EXPECT_EQ(::mkfifo((dir / "store.db").c_str(), 0600), 0);
             return dir / "store.db";
         },
         "it is a fifo, not a store file"},
        {"socket",
         [](const fs::path& dir) {
             makeSocket(dir / "s.db");
             return dir / "s.db";
         },
         "it is a socket, not a store file"},
        {"a text file given by mistake",
         [](const fs::path& dir) {
             writeFile(dir / "notes.txt", "milk\neggs\n");
             return dir / "notes.txt";
         },
         "it is not a store file (file is not a database"},
    };
    for (const Case& c : cases) {
        for (std::size_t command = 0; command < commands("").size(); ++command) {
            fs::remove_all(dir_);
            fs::create_directories(dir_);
            const fs::path path = c.make(dir_);
            const std::vector<std::string> typed = commands(path.string())[command];
            SCOPED_TRACE(std::string(c.name) + ": " + typed[0] + " " + typed.back());
            const auto before = snapshot(dir_);
            const Result r = runOutrider(typed);
            EXPECT_EQ(r.status, 2) << r.err;
            EXPECT_NE(r.err.find("--store " + path.string() + ": " + c.why), std::string::npos)
                << r.err;
            EXPECT_EQ(snapshot(dir_), before) << "a file was touched";
            struct stat devNull {};
            ASSERT_EQ(::stat("/dev/null", &devNull), 0);
            EXPECT_TRUE(S_ISCHR(devNull.st_mode)) << "/dev/null is not a device any more";
        }
    }
}

TEST_F(StorePaths, AMissingFolderIsMadeForAStoreThatWrites) {
    const fs::path path = dir_ / "missing" / "folder" / "store.db";
    const Result dump = runOutrider({"store", "--store", path.string(), "dump"});
    EXPECT_EQ(dump.status, 1);
    EXPECT_NE(dump.err.find("there is no store file at " + path.string()), std::string::npos)
        << dump.err;
    EXPECT_FALSE(fs::exists(dir_ / "missing")) << "reading made something";

    const Result set = runOutrider({"store", "--store", path.string(), "set", "Level", "int", "3"});
    EXPECT_EQ(set.status, 0) << set.err;
    EXPECT_EQ(runOutrider({"store", "--store", path.string(), "get", "Level"}).out, "3\n");
    // The store closed cleanly and reading left no journal files behind.
    EXPECT_EQ(snapshot(path.parent_path()).size(), 1u);
}

// A second program on a store is refused before anything runs, with status 4, and the store
// keeps what the first one has.
TEST_F(StorePaths, AStoreInUseByAnotherProgramIsRefused) {
    const fs::path path = dir_ / "store.db";
    engine::Log log;
    auto first = engine::Store::openFile(path, log);
    first->setInt("Level", 2);
    ASSERT_TRUE(first->commitFrame());
    for (const auto& args : commands(path.string())) {
        if (args[2] == path.string() && args[3] != "set") continue;  // reading is allowed
        SCOPED_TRACE(args[0] + " " + args.back());
        const Result r = runOutrider(args);
        EXPECT_EQ(r.status, 4) << r.err;
        EXPECT_NE(r.err.find(path.string() + " is in use by another outrider program"),
                  std::string::npos)
            << r.err;
    }
    EXPECT_EQ(runOutrider({"store", "--store", path.string(), "get", "Level"}).out, "2\n");
}

// A run whose changes never reach the file (here: the store is on a read-only filesystem)
// ends with status 4 and says how many changes were lost.
TEST_F(StorePaths, ARunWhoseChangesCannotBeSavedEndsWithStatus4) {
    const fs::path mount = dir_ / "ro";
    fs::create_directories(mount);
    if (::mount("tmpfs", mount.c_str(), "tmpfs", 0, "size=1m") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here (needs root)";
    const fs::path path = mount / "store.db";
    ASSERT_EQ(runOutrider({"store", "--store", path.string(), "set", "Lives", "int", "3"}).status,
              0);
    ASSERT_EQ(::mount(nullptr, mount.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);

    writeFile(dir_ / "play.txt",
              "frames 2\nclick TitleCanvas/Play\nframes 3\n"
              "click SelectionCanvas/Levels/Level Button 1\nframes 2\n");
    const Result r =
        runOutrider({"run", "--content", OUTRIDER_REPOSITORY_CONTENT, "--scene", "Menu", "--script",
                     (dir_ / "play.txt").string(), "--store", path.string()});
    EXPECT_EQ(r.status, 4) << r.err;
    EXPECT_NE(r.err.find("could not be saved to " + path.string()), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("read-only filesystem); they are lost"), std::string::npos) << r.err;
    // Reading still works there.
    const Result got = runOutrider({"store", "--store", path.string(), "get", "Lives"});
    EXPECT_EQ(got.status, 0) << got.err;
    EXPECT_EQ(got.out, "3\n");
    ::umount2(mount.c_str(), MNT_DETACH);
}

}  // namespace
