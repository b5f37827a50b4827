// Store files that cannot be used: a file of ours is moved aside whole (with its journals) and
// the game starts on a fresh store; anything else (a directory, a device, a fifo, a socket, a
// file that is plainly not ours) is left exactly as it is; and when no file can be used at all
// the game runs on an in-memory store.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <random>

#include "platform/core/log.h"
#include "platform/store/store.h"
#include "store_test_util.h"

namespace {

namespace fs = std::filesystem;
using engine::Log;
using engine::LogLevel;
using engine::Store;
using storetest::RawDb;
using storetest::readFile;
using storetest::snapshot;
using storetest::TempDir;
using storetest::writeFile;
using testworld::makeSocket;

// A store of ours with `keys` values of 100 bytes, closed (its journal copied back).
void makeStore(const fs::path& path, int keys) {
    // The log is declared first so that it outlives the store that was given it. The store closes
    // when the function returns, so a caller may alter the file directly afterwards.
    Log log;
    auto store = Store::openFile(path, log);
    for (int i = 0; i < keys; ++i)
        store->setString("key" + std::to_string(i), std::string(100, 'v'));
    ASSERT_TRUE(store->commitFrame());
}

// A plain SQLite file made by `sql`, as another program would leave it.
void makeDb(const fs::path& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// The -wal journal of another program's live database, copied to `target`.
void copyForeignWal(const fs::path& scratch, const fs::path& target) {
    fs::path other = scratch / "other.db";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(other.c_str(), &db), SQLITE_OK);
    // With automatic checkpoints off, the rows stay in the -wal file instead of being moved into
    // other.db. The recursion adds i + 1 while i < 200, so the rows run from player1 to player200.
    ASSERT_EQ(sqlite3_exec(db,
                           "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0;"
                           "CREATE TABLE scores (name TEXT, points INTEGER);"
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                           "WHERE i < 200) INSERT INTO scores SELECT 'player' || i, i FROM n;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Copied while the connection is still open: closing the last connection to a WAL database
    // checkpoints it and deletes the -wal file.
    fs::copy_file(fs::path(other.string() + "-wal"), target);
    sqlite3_close(db);
}

std::string randomBytes(std::size_t n) {
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(7);
    std::string bytes(n, '\0');
    for (char& c : bytes) c = static_cast<char>(random() & 0xff);
    return bytes;
}

// The header of a hot rollback journal that would restore a five-page database.
std::string foreignRollbackJournal() {
    // The header fills a whole 512-byte sector; what follows the 28 bytes of fields stays zero.
    std::string header(512, '\0');
    // Numbers in the journal are big-endian: 0, 0, 2, 0 is 2 * 256 = 512, the same as the length
    // of the header above, and 0, 0, 16, 0 is 16 * 256 = 4096.
    const unsigned char fields[] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7,  // magic
                                    0,    0,    0,    1,                             // pages
                                    0x12, 0x34, 0x56, 0x78,                          // checksum
                                    0,    0,    0,    5,                             // size
                                    0,    0,    2,    0,                             // sector
                                    0,    0,    16,   0};                            // page
    std::copy(std::begin(fields), std::end(fields), header.begin());
    // Room for one page record: a 4-byte page number, 4096 bytes of page and a 4-byte checksum.
    // The whole journal is 512 + 4104 = 4616 bytes.
    return header + std::string(4096 + 8, 'j');
}

// A unix socket bound at `path`, left behind as a dead socket file once closed.

// Refused: left untouched, the session on memory, `openFault()` NotAStore.
enum class Outcome { Fresh, MovedAside, InMemory, Refused };

struct FileCase {
    const char* name;
    // Makes the files at `path`; `scratch` is a directory for helper files.
    std::function<void(const fs::path& path, const fs::path& scratch)> prepare;
    // Expected from openFile, and from openOwnFile too unless inOwnFolder is set.
    Outcome outcome;
    const char* reason;  // part of the error line
    bool needsNonRoot = false;
    // What the store's own folder does with it (openOwnFile, as openDefault does), when that
    // differs: there every regular file is the store's to move aside.
    std::optional<Outcome> inOwnFolder = std::nullopt;
};

const std::string ourId = std::to_string(0x4f545244);

// Each row is run twice, through openFile and through openOwnFile. Fields left out at the end of a
// row take their defaults, so a row spells out inOwnFolder only when the two calls differ: random
// bytes are refused by the first and moved aside by the second.
const FileCase fileCases[] = {
    {"empty file", [](auto& p, auto&) { writeFile(p, ""); }, Outcome::Fresh, ""},
    {"SQLite database without tables",
     [](auto& p, auto&) { makeDb(p, "CREATE TABLE t (x); DROP TABLE t;"); }, Outcome::Fresh, ""},
    {"random bytes", [](auto& p, auto&) { writeFile(p, randomBytes(8192)); }, Outcome::Refused,
     "file is not a database", false, Outcome::MovedAside},
    {"a text file given by mistake", [](auto& p, auto&) { writeFile(p, "shopping list\nmilk\n"); },
     Outcome::Refused, "file is not a database", false, Outcome::MovedAside},
    {"SQLite file damaged past reading",
     [](auto& p, auto&) { writeFile(p, std::string("SQLite format 3\0", 16) + randomBytes(4000)); },
     Outcome::MovedAside, "not a database"},
    {"truncated store",
     [](auto& p, auto&) {
         // 400 values of 100 bytes are 40,000 bytes, so cutting the file in half drops table pages
         // while the header at the front survives.
         makeStore(p, 400);
         fs::resize_file(p, fs::file_size(p) / 2);
     },
     Outcome::MovedAside, "malformed"},
    {"-wal journal of another database",
     [](auto& p, auto& scratch) {
         // The store must be closed before the foreign journal goes in. copy_file without an
         // overwrite option throws if the target exists, so no -wal file of the store's own may
         // remain.
         makeStore(p, 20);
         copyForeignWal(scratch, p.string() + "-wal");
     },
     Outcome::MovedAside, "another program"},
    {"-wal journal beside an empty file",
     [](auto& p, auto& scratch) {
         // The same zero-byte file as in the first row, which opens as a fresh store; here the
         // journal alone changes the outcome to MovedAside.
         writeFile(p, "");
         copyForeignWal(scratch, p.string() + "-wal");
     },
     Outcome::MovedAside, "journal belongs to another database"},
    {"rollback journal of another database",
     [](auto& p, auto&) {
         // SQLite plays a hot journal back into the database beside it, and this header would cut
         // the store to five pages. The journal therefore has to be noticed before SQLite acts on
         // it.
         makeStore(p, 20);
         writeFile(p.string() + "-journal", foreignRollbackJournal());
     },
     Outcome::MovedAside, "rollback journal"},
    {"directory",
     [](auto& p, auto&) {
         fs::create_directory(p);
         writeFile(p / "note.txt", "keep me");
     },
     Outcome::Refused, "it is a directory, not a store file"},
    {"link to a device", [](auto& p, auto&) { fs::create_symlink("/dev/null", p); },
     Outcome::Refused, "it is a device, not a store file"},
    {"link to nothing", [](auto& p, auto&) { fs::create_symlink("gone.db", p); }, Outcome::Refused,
     "it is a symbolic link to nothing (gone.db)"},
    {"fifo", [](auto& p, auto&) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, Outcome::Refused,
     "it is a fifo, not a store file"},
    {"socket", [](auto& p, auto&) { makeSocket(p); }, Outcome::Refused,
     "it is a socket, not a store file"},
    {"a directory where the journal goes",
     [](auto& p, auto&) {
         // The store itself is good here; the refusal comes only from what stands at its journal's
         // path, and it holds for both ways of opening.
         makeStore(p, 3);
         fs::create_directory(p.string() + "-wal");
     },
     Outcome::Refused, "-wal is not a file (it is a directory"},
    {"store table with other column types",
     [](auto& p, auto&) {
         // The application id marks this file as the store's, so it is moved aside even by
         // openFile. The scores database below never sets an id, is reported with application_id 0
         // and is refused there.
         makeDb(p,
                "CREATE TABLE kv (key INTEGER PRIMARY KEY, value BLOB);"
                "PRAGMA application_id = " +
                    ourId + "; PRAGMA user_version = 1;");
     },
     Outcome::MovedAside, "tables are not the store's"},
    {"another program's database",
     [](auto& p, auto&) {
         makeDb(p, "CREATE TABLE scores (name, points); INSERT INTO scores VALUES ('a', 1);");
     },
     Outcome::Refused, "another program (application_id 0, tables: scores)", false,
     Outcome::MovedAside},
    {"store of a newer format",
     [](auto& p, auto&) {
         // makeDb opens the file makeStore has just closed rather than creating one, so only the
         // format number changes and the tables stay the store's.
         makeStore(p, 3);
         makeDb(p, "PRAGMA user_version = 2;");
     },
     Outcome::MovedAside, "store format 2"},
    {"store without read permission",
     [](auto& p, auto&) {
         // Renaming a file needs write permission on its directory, not on the file, so the
         // store's own folder can still move this one aside.
         makeStore(p, 3);
         fs::permissions(p, fs::perms::none);
     },
     Outcome::Refused, "cannot be read", true, Outcome::MovedAside},
    {"parent directory is a file",
     [](auto& p, auto&) { writeFile(p.parent_path(), "not a directory"); }, Outcome::InMemory,
     "cannot create the directory"},
};

// Leaves out Info lines only, so an empty result means that nothing more serious was logged.
std::vector<std::string> errorLines(const Log& log) {
    std::vector<std::string> lines;
    for (const auto& line : log.lines()) {
        if (line.level != LogLevel::Info) lines.push_back(line.text);
    }
    return lines;
}

TEST(StoreFiles, UnusableFilesAreMovedAsideAndTheGameGoesOn) {
    for (const FileCase& c : fileCases) {
        for (bool ownFolder : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (ownFolder ? ", in the store's own folder" : ""));
            if (c.needsNonRoot && geteuid() == 0) continue;  // root reads any file
            const Outcome outcome = ownFolder && c.inOwnFolder ? *c.inOwnFolder : c.outcome;
            // New directories for every run keep the cases independent. Helper files go to
            // scratch, outside the directory that is compared before and after.
            TempDir dir, scratch;
            // The extra level lets the case put a plain file where the directory "data" would have
            // to be, so creating the parent fails.
            bool nested = outcome == Outcome::InMemory;
            fs::path path = nested ? dir / "data" / "store.db" : dir / "store.db";
            c.prepare(path, scratch.path());
            const auto before = snapshot(dir.path());

            Log log;
            auto store = ownFolder ? Store::openOwnFile(path, log) : Store::openFile(path, log);
            // Taken before the test writes any value, so differences from the first snapshot come
            // from opening alone.
            const auto after = snapshot(dir.path());
            std::vector<std::string> errors = errorLines(log);

            if (outcome == Outcome::InMemory || outcome == Outcome::Refused) {
                EXPECT_FALSE(store->persistent());
                EXPECT_EQ(store->openFault(), outcome == Outcome::Refused
                                                  ? engine::StoreOpenFault::NotAStore
                                                  : engine::StoreOpenFault::Unavailable);
                // A fatal check, since errors[0] is read next; it also holds the store to one
                // error line per failed open.
                ASSERT_EQ(errors.size(), 1u);
                EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
                EXPECT_NE(errors[0].find("in memory only"), std::string::npos) << errors[0];
                if (outcome == Outcome::Refused) {
                    EXPECT_NE(errors[0].find(path.string() + " was not used"), std::string::npos)
                        << errors[0];
                }
                EXPECT_EQ(after, before) << "a file was touched";
                // The memory store accepts values and its commits succeed, but the change still
                // counts as unsaved because it has reached no file.
                store->setInt("k", 3);
                EXPECT_TRUE(store->commitFrame());
                EXPECT_EQ(store->getInt("k"), 3);
                EXPECT_EQ(store->unsavedChanges(), 1u);
                // Destroys the store now, so that the comparison also covers anything written
                // while closing.
                store.reset();
                EXPECT_EQ(snapshot(dir.path()), before) << "a file was touched at close";
                continue;
            }
            EXPECT_EQ(store->openFault(), engine::StoreOpenFault::None);

            ASSERT_TRUE(store->persistent());
            if (outcome == Outcome::Fresh) {
                EXPECT_EQ(errors, std::vector<std::string>{});
            } else {
                ASSERT_EQ(errors.size(), 1u);
                const std::string& line = errors[0];
                EXPECT_NE(line.find(c.reason), std::string::npos) << line;
                EXPECT_NE(line.find(path.string() + " cannot be used"), std::string::npos) << line;

                // Every file of the broken store is kept, byte for byte, under the new name.
                std::string aside;
                // Finds the new name of the main file. Its journals share the prefix, so names
                // with their suffixes are passed over, as are paths inside a directory.
                for (const auto& [name, bytes] : after) {
                    if (name.rfind("store.db.broken-", 0) == 0 &&
                        name.find_first_of("/") == std::string::npos && !name.ends_with("-wal") &&
                        !name.ends_with("-shm") && !name.ends_with("-journal")) {
                        aside = name;
                    }
                }
                ASSERT_FALSE(aside.empty());
                EXPECT_NE(line.find((dir / aside).string() + " and started a fresh store"),
                          std::string::npos)
                    << line;
                // The part after "store.db" is carried over to the new name: "store.db-wal" must
                // be found as aside + "-wal", and "store.db" itself as aside alone.
                for (const auto& [name, bytes] : before) {
                    auto moved = after.find(aside + name.substr(std::string("store.db").size()));
                    ASSERT_NE(moved, after.end()) << name << " was not kept";
                    EXPECT_EQ(moved->second, bytes) << name << " was changed";
                }
            }

            // The fresh store works and opens cleanly next time.
            store->setInt("fresh", 1);
            ASSERT_TRUE(store->commitFrame());
            store.reset();
            Log again;
            // Reopened with openFile in both runs, so a store made by openOwnFile must also pass
            // the stricter check that refuses files not plainly the store's.
            auto reopened = Store::openFile(path, again);
            EXPECT_EQ(reopened->getInt("fresh"), 1);
            EXPECT_EQ(errorLines(again), std::vector<std::string>{});
        }
    }
}

TEST(StoreFiles, ValuesOfATypeTheStoreDoesNotReadStayOnDisk) {
    TempDir dir;
    fs::path path = dir / "store.db";
    makeStore(path, 1);
    {
        RawDb raw(path, false);
        // 1099511627776 is 2 to the power 40, far above 2147483647, the largest 32-bit int. The
        // inner block closes this connection before the store opens the file.
        ASSERT_EQ(raw.exec("INSERT INTO kv VALUES ('big', 1099511627776)"), "");
    }
    Log log;
    auto store = Store::openFile(path, log);
    EXPECT_TRUE(log.mentions("(such as \"big\") are out of range"));
    EXPECT_FALSE(store->hasKey("big"));
    // The skipped value acts as a missing key, so the caller's fallback comes back instead of a
    // truncated number.
    EXPECT_EQ(store->getInt("big", -1), -1);
    // Committing another key must write that change without dropping the row the store could not
    // load.
    store->setInt("other", 1);
    ASSERT_TRUE(store->commitFrame());
    EXPECT_EQ(RawDb(path).value("big"), "1099511627776");
    // Deleting it (or setting it) does reach the file.
    store->deleteKey("big");
    ASSERT_TRUE(store->commitFrame());
    EXPECT_EQ(RawDb(path).value("big"), "<none>");
}

}  // namespace
