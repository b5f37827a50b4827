// Commits that fail (a full disk, a file locked by another writer) lose nothing: the file
// keeps its last good values, memory keeps the new ones, and they land once the fault is gone.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/mount.h>

#include <chrono>
#include <functional>
#include <iostream>
#include <memory>
#include <thread>

#include "platform/core/log.h"
#include "platform/store/store.h"
#include "store_test_util.h"

namespace {

namespace fs = std::filesystem;
using engine::Log;
using engine::Store;
using engine::StoreOptions;
using storetest::RawDb;
using storetest::TempDir;

std::string execOn(sqlite3* db, const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) == SQLITE_OK) return "";
    std::string text = error ? error : "error";
    sqlite3_free(error);
    return text;
}

std::string pageCount(sqlite3* db) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA page_count", -1, &stmt, nullptr);
    sqlite3_step(stmt);
    std::string count = std::to_string(sqlite3_column_int64(stmt, 0));
    sqlite3_finalize(stmt);
    return count;
}

// Starts a fault; the returned function ends it.
using Fault = std::function<std::function<void()>(Store& store, const fs::path& path)>;

struct FailureCase {
    const char* name;
    Fault start;
    const char* error;  // SQLite's words for it, as the log line must give them
};

const FailureCase failureCases[] = {
    {"full disk",
     [](Store& store, const fs::path&) {
         // SQLite's own full-disk path: the file may not grow past the pages it has now.
         sqlite3* db = store.connection();
         EXPECT_EQ(execOn(db, "PRAGMA max_page_count = " + pageCount(db)), "");
         return std::function<void()>(
             [db] { EXPECT_EQ(execOn(db, "PRAGMA max_page_count = 1000000"), ""); });
     },
     "database or disk is full"},
    {"locked by another writer",
     [](Store&, const fs::path& path) {
         auto other = std::make_shared<RawDb>(path, false);
         EXPECT_EQ(other->exec("BEGIN IMMEDIATE"), "");
         return std::function<void()>([other] { EXPECT_EQ(other->exec("ROLLBACK"), ""); });
     },
     "database is locked"},
};

TEST(StoreFailures, AFailedCommitKeepsEverythingAndLandsLater) {
    const std::string bigText(64 * 1024, 'b');  // needs new pages
    for (const FailureCase& c : failureCases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        fs::path path = dir / "store.db";
        Log log;
        auto store = Store::openFile(path, log);
        store->setInt("level", 3);
        store->setString("name", "before");
        ASSERT_TRUE(store->commitFrame());

        std::function<void()> endFault = c.start(*store, path);
        store->setInt("level", 4);
        store->setString("name", bigText);
        EXPECT_FALSE(store->commitFrame());
        EXPECT_EQ(store->getInt("level"), 4);
        EXPECT_EQ(store->getString("name"), bigText);
        {
            RawDb raw(path);
            EXPECT_EQ(raw.value("level"), "3");
            EXPECT_EQ(raw.value("name"), "before");
            EXPECT_EQ(raw.query("PRAGMA integrity_check"), "ok");
        }

        // Frames go on while the fault lasts: their writes join the pending ones, and the
        // log says it once rather than once a frame.
        for (int frame = 0; frame < 40; ++frame) {
            store->setInt("frame", frame);
            EXPECT_FALSE(store->commitFrame());
        }
        EXPECT_EQ(store->pendingChanges(), 3u);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].text.find(c.error), std::string::npos) << log.lines()[0].text;
        EXPECT_NE(log.lines()[0].text.find("could not save 2 changes to " + path.string()),
                  std::string::npos)
            << log.lines()[0].text;

        endFault();
        bool landed = false;
        for (int frame = 0; frame < 64 && !landed; ++frame) landed = store->commitFrame();
        EXPECT_TRUE(landed);
        EXPECT_EQ(store->pendingChanges(), 0u);
        EXPECT_TRUE(log.mentions("saved the pending changes to " + path.string()));
        EXPECT_GT(store->stats().failedCommits, 1u);

        RawDb raw(path);
        EXPECT_EQ(raw.value("level"), "4");
        EXPECT_EQ(raw.value("name"), bigText);
        EXPECT_EQ(raw.value("frame"), "39");
        EXPECT_EQ(raw.query("PRAGMA integrity_check"), "ok");
    }
}

// A small tmpfs of its own (root only; the test skips where mounting is refused), unmounted
// when it ends.
class TinyFilesystem {
public:
    explicit TinyFilesystem(const fs::path& at, const char* size) : path_(at) {
        fs::create_directories(at);
        mounted_ = ::mount("tmpfs", at.c_str(), "tmpfs", 0, size) == 0;
    }
    ~TinyFilesystem() {
        if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    bool makeReadOnly() const {
        return ::mount(nullptr, path_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

private:
    fs::path path_;
    bool mounted_ = false;
};

// What every failed save must leave: the file at its last good state, the changes counted as
// unsaved, and SQLite's words (or the open's reason) for why.
struct LostSaveCase {
    const char* name;
    // Starts the fault in `dir` (kept alive by `fault`) and returns a store whose file held
    // level = 3, with the change "level = 4" made; null, with `skip` set, where it cannot.
    std::function<std::unique_ptr<Store>(const fs::path& dir, Log& log,
                                         std::shared_ptr<void>& fault, std::string& skip)>
        start;
    const char* problem;
};

std::unique_ptr<Store> storeWithLevel3(const fs::path& path, Log& log, StoreOptions options = {}) {
    auto store = Store::openFile(path, log, options);
    store->setInt("level", 3);
    EXPECT_TRUE(store->commitFrame());
    return store;
}

const LostSaveCase lostSaveCases[] = {
    {"locked by a second connection",
     [](const fs::path& dir, Log& log, std::shared_ptr<void>& fault, std::string&) {
         auto store =
             storeWithLevel3(dir / "store.db", log, {.lockWait = std::chrono::milliseconds(200)});
         auto other = std::make_shared<RawDb>(dir / "store.db", false);
         EXPECT_EQ(other->exec("BEGIN IMMEDIATE"), "");
         fault = other;
         store->setInt("level", 4);
         return store;
     },
     "database is locked"},
    {"read-only filesystem",
     [](const fs::path& dir, Log& log, std::shared_ptr<void>& fault,
        std::string& skip) -> std::unique_ptr<Store> {
         auto mount = std::make_shared<TinyFilesystem>(dir / "ro", "size=1m");
         if (!mount->mounted()) {
             skip = "cannot mount a tmpfs here (needs root)";
             return nullptr;
         }
         fault = mount;
         storeWithLevel3(dir / "ro" / "store.db", log).reset();
         EXPECT_TRUE(mount->makeReadOnly());
         auto store = Store::openFile(dir / "ro" / "store.db", log);
         EXPECT_EQ(store->openFault(), engine::StoreOpenFault::Unavailable);
         EXPECT_EQ(store->getInt("level"), 3);
         store->setInt("level", 4);
         return store;
     },
     "read-only"},
    {"full disk",
     [](const fs::path& dir, Log& log, std::shared_ptr<void>& fault,
        std::string&) -> std::unique_ptr<Store> {
         auto mount = std::make_shared<TinyFilesystem>(dir / "tiny", "size=160k");
         fault = mount;
         fs::path path = mount->mounted() ? dir / "tiny" / "store.db" : dir / "store.db";
         auto store = storeWithLevel3(path, log);
         if (!mount->mounted()) {
             // Without a mount, SQLite's own full-disk path: the file may not grow.
             EXPECT_EQ(execOn(store->connection(),
                              "PRAGMA max_page_count = " + pageCount(store->connection())),
                       "");
         }
         store->setInt("level", 4);
         store->setString("big", std::string(1 << 20, 'x'));
         return store;
     },
     "disk is full"},
};

TEST(StoreFailures, ASaveThatNeverLandsIsCountedAsLost) {
    for (const LostSaveCase& c : lostSaveCases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        std::shared_ptr<void> fault;
        Log log;
        std::string skip;
        std::unique_ptr<Store> store = c.start(dir.path(), log, fault, skip);
        if (!store) {
            std::cout << "[ skipped  ] " << c.name << ": " << skip << '\n';
            continue;
        }
        // A store fallen back to memory "lands" its commits there; they are still unsaved.
        EXPECT_FALSE(store->flush() && store->persistent());
        EXPECT_GE(store->unsavedChanges(), 1u);
        EXPECT_NE(store->saveProblem().find(c.problem), std::string::npos) << store->saveProblem();
        EXPECT_EQ(store->getInt("level"), 4);  // memory still has it
        const fs::path file = store->persistent() ? store->path() : fs::path();
        store.reset();
        if (!file.empty()) {
            EXPECT_TRUE(log.mentions("changes could not be saved to " + file.string()));
            RawDb raw(file);
            EXPECT_EQ(raw.value("level"), "3");
            EXPECT_EQ(raw.query("PRAGMA integrity_check"), "ok");
        }
    }
}

// The save at exit waits for a lock another connection holds briefly, and then lands.
TEST(StoreFailures, AFlushWaitsForABriefLock) {
    TempDir dir;
    Log log;
    auto store = storeWithLevel3(dir / "store.db", log);
    RawDb other(dir / "store.db", false);
    ASSERT_EQ(other.exec("BEGIN IMMEDIATE"), "");
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_EQ(other.exec("COMMIT"), "");
    });
    store->setInt("level", 4);
    EXPECT_FALSE(store->commitFrame());  // a frame never waits
    const bool landed = store->flush();
    release.join();
    EXPECT_TRUE(landed);
    EXPECT_EQ(store->unsavedChanges(), 0u);
    EXPECT_EQ(RawDb(dir / "store.db").value("level"), "4");
}

// A second outrider program on the same store is refused and leaves it alone; one that
// only reads may look while the first has it, and once it is closed the next one opens it.
TEST(StoreFailures, ASecondWriterIsRefusedAndAReaderIsNot) {
    TempDir dir;
    const fs::path path = dir / "store.db";
    Log log;
    auto first = storeWithLevel3(path, log);
    first->setInt("coins", 7);
    ASSERT_TRUE(first->commitFrame());

    Log secondLog;
    auto second = Store::openFile(path, secondLog);
    EXPECT_EQ(second->openFault(), engine::StoreOpenFault::InUse);
    EXPECT_FALSE(second->persistent());
    EXPECT_TRUE(secondLog.mentions(path.string() + " was not used: it is in use by another"));
    second->setInt("coins", 0);
    EXPECT_EQ(second->unsavedChanges(), 1u);
    second.reset();
    EXPECT_EQ(RawDb(path).value("coins"), "7");

    Log readerLog;
    auto reader = Store::openFile(path, readerLog, {.readOnly = true});
    EXPECT_EQ(reader->openFault(), engine::StoreOpenFault::None);
    EXPECT_EQ(reader->getInt("coins"), 7);
    reader.reset();

    first.reset();
    Log thirdLog;
    auto third = Store::openFile(path, thirdLog);
    EXPECT_EQ(third->openFault(), engine::StoreOpenFault::None);
    EXPECT_EQ(third->getInt("coins"), 7);
}

// Reading never writes: a store on a read-only filesystem reads whole.
TEST(StoreFailures, AStoreOnAReadOnlyFilesystemCanBeRead) {
    TempDir dir;
    TinyFilesystem mount(dir / "ro", "size=1m");
    if (!mount.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here (needs root)";
    {
        Log log;
        storeWithLevel3(dir / "ro" / "store.db", log);
    }
    ASSERT_TRUE(mount.makeReadOnly());
    Log log;
    auto reader = Store::openFile(dir / "ro" / "store.db", log, {.readOnly = true});
    EXPECT_EQ(reader->openFault(), engine::StoreOpenFault::None) << reader->openProblem();
    EXPECT_EQ(reader->getInt("level"), 3);
}

}  // namespace
