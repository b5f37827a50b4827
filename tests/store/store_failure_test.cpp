// Commits that fail (a full disk, a file locked by another writer) lose nothing: the file
// keeps its last good values, memory keeps the new ones, and they land once the fault is gone.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <memory>

#include "platform/core/log.h"
#include "platform/store/store.h"
#include "store_test_util.h"

namespace {

namespace fs = std::filesystem;
using engine::Log;
using engine::Store;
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

}  // namespace
