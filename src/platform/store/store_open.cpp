// Opening a store file: finding it, checking that it is a healthy store of ours before a byte
// of it is written, moving a broken one aside, and falling back to memory when no file works.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/core/log.h"
#include "platform/store/checkpointer.h"
#include "platform/store/store.h"
#include "platform/store/store_files.h"
#include "platform/store/store_internal.h"

namespace engine {

namespace fs = std::filesystem;
using storefiles::foreignJournal;
using storefiles::moveAside;
using storefiles::sizeOf;

namespace {

enum class Verdict { Healthy, Fresh, Broken, Unavailable };

struct Probe {
    Verdict verdict = Verdict::Unavailable;
    std::string reason;
};

// Errors that mean the file itself is unusable, as opposed to locked, out of memory or in
// a directory we may not write: only for these is a file moved aside.
bool isBrokenFileError(int extendedCode) {
    int code = extendedCode & 0xff;
    return code == SQLITE_CORRUPT || code == SQLITE_NOTADB || code == SQLITE_FORMAT ||
           extendedCode == SQLITE_IOERR_READ || extendedCode == SQLITE_IOERR_SHORT_READ;
}

Probe fromError(sqlite3* db, int code) {
    return {isBrokenFileError(code) ? Verdict::Broken : Verdict::Unavailable,
            sqliteError(db, code)};
}

// Runs a one-value query into `out`; returns the SQLite result.
int queryText(sqlite3* db, const char* sql, std::string& out) {
    Statement stmt(db, sql);
    if (!stmt.ok()) return sqlite3_errcode(db);
    int rc = sqlite3_step(stmt.get());
    if (rc == SQLITE_ROW) {
        const auto* text = sqlite3_column_text(stmt.get(), 0);
        out = text ? reinterpret_cast<const char*>(text) : "";
        rc = SQLITE_DONE;
        while (sqlite3_step(stmt.get()) == SQLITE_ROW) {
        }
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Is the open database a healthy store of this build's format? Nothing is written.
Probe checkContents(sqlite3* db) {
    std::string integrity;
    if (int rc = queryText(db, "PRAGMA integrity_check", integrity)) return fromError(db, rc);
    if (integrity != "ok") {
        return {Verdict::Broken, "it fails SQLite's integrity check (" + integrity + ")"};
    }
    std::string appId, version;
    if (int rc = queryText(db, "PRAGMA application_id", appId)) return fromError(db, rc);
    if (int rc = queryText(db, "PRAGMA user_version", version)) return fromError(db, rc);

    Statement schema(db, "SELECT type, name, sql FROM sqlite_schema ORDER BY name");
    if (!schema.ok()) return fromError(db, sqlite3_errcode(db));
    std::string names;
    bool layoutOk = true;
    int entries = 0;
    int rc;
    while ((rc = sqlite3_step(schema.get())) == SQLITE_ROW) {
        auto column = [&](int i) {
            const auto* text = sqlite3_column_text(schema.get(), i);
            return std::string(text ? reinterpret_cast<const char*>(text) : "");
        };
        ++entries;
        names += (names.empty() ? "" : ", ") + column(1);
        layoutOk = layoutOk && column(0) == "table" && column(1) == "kv" &&
                   column(2) == storefile::tableSql;
    }
    if (rc != SQLITE_DONE) return fromError(db, rc);

    if (entries == 0 && appId == "0" && version == "0") return {Verdict::Fresh, ""};
    if (appId != std::to_string(storefile::applicationId)) {
        return {Verdict::Broken, "it is a SQLite database of another program (application_id " +
                                     appId + ", tables: " + (names.empty() ? "none" : names) + ")"};
    }
    if (version != std::to_string(storefile::formatVersion)) {
        return {Verdict::Broken, "it is in store format " + version + "; this build reads format " +
                                     std::to_string(storefile::formatVersion)};
    }
    if (!layoutOk || entries != 1) {
        return {Verdict::Broken, "its tables are not the store's (found: " + names + ")"};
    }
    return {Verdict::Healthy, ""};
}

}  // namespace

// Builds a store's connection; a friend of Store so it can fill it in.
class StoreOpener {
public:
    explicit StoreOpener(Store& store) : store_(store) {}

    void open(const fs::path& path) {
        store_.path_ = path;
        std::error_code ec;
        if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
        if (ec) {
            fallBack("cannot create the directory " + path.parent_path().string() + ": " +
                     ec.message());
            return;
        }
        Probe probe = probeFile(path);
        if (probe.verdict == Verdict::Broken) {
            std::string error;
            fs::path aside = moveAside(path, error);
            if (aside.empty()) {
                fallBack(path.string() + " cannot be used: " + probe.reason +
                         "; it also cannot be moved aside (" + error + "), so it is left as it is");
                return;
            }
            store_.log_.error("store: " + path.string() + " cannot be used: " + probe.reason +
                              "; moved it (with any journal files beside it) to " + aside.string() +
                              " and started a fresh store");
            probe = probeFile(path);
        }
        if (probe.verdict == Verdict::Broken || probe.verdict == Verdict::Unavailable) {
            fallBack("cannot open " + path.string() + ": " + probe.reason);
            return;
        }
        if (std::string error = setUp(probe.verdict == Verdict::Fresh); !error.empty()) {
            fallBack("cannot write to " + path.string() + ": " + error);
        }
    }

private:
    // Opens the file and checks it. On Healthy and Fresh the connection stays in `db_`.
    Probe probeFile(const fs::path& path) {
        closeDb();
        std::error_code ec;
        fs::file_status status = fs::status(path, ec);
        bool exists = fs::exists(status);
        if (exists && fs::is_directory(status)) {
            return {Verdict::Broken, "it is a directory, not a store file"};
        }
        if (exists && !fs::is_regular_file(status)) {
            return {Verdict::Broken, "it is not a regular file"};
        }
        if (std::string why = foreignJournal(path, exists ? sizeOf(path) : -1); !why.empty()) {
            return {Verdict::Broken, why};
        }
        if (exists && ::access(path.c_str(), R_OK) != 0) {
            return {Verdict::Broken, std::string("it cannot be read: ") + std::strerror(errno)};
        }

        int rc = sqlite3_open_v2(path.c_str(), &db_,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                 nullptr);
        if (rc != SQLITE_OK) {
            Probe probe{exists ? Verdict::Broken : Verdict::Unavailable, sqliteError(db_, rc)};
            closeDb();
            return probe;
        }
        sqlite3_extended_result_codes(db_, 1);
        // Until the file is known to be ours, closing it must not checkpoint a journal into
        // it (the journal may be another database's).
        sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        // Opening may wait for another process that is recovering the journal.
        sqlite3_busy_timeout(db_, 2000);
        Probe probe = checkContents(db_);
        if (probe.verdict == Verdict::Healthy) {
            if (std::string error = loadValues(); !error.empty()) probe = {Verdict::Broken, error};
        }
        if (probe.verdict != Verdict::Healthy && probe.verdict != Verdict::Fresh) closeDb();
        return probe;
    }

    // Reads every row into the store's memory. A row of a type the store does not read is
    // kept on disk untouched and reads as absent.
    std::string loadValues() {
        Statement select(db_, "SELECT key, value FROM kv");
        if (!select.ok()) return sqliteError(db_, sqlite3_errcode(db_));
        sqlite3_stmt* stmt = select.get();
        int rc;
        int unreadable = 0;
        std::string example;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            const auto* keyText = static_cast<const char*>(sqlite3_column_blob(stmt, 0));
            std::string key(keyText ? keyText : "",
                            static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
            Store::Entry entry;
            switch (sqlite3_column_type(stmt, 1)) {
                case SQLITE_INTEGER: {
                    sqlite3_int64 v = sqlite3_column_int64(stmt, 1);
                    entry.present = v >= INT32_MIN && v <= INT32_MAX;
                    entry.value = static_cast<int>(v);
                    break;
                }
                case SQLITE_FLOAT:
                    entry.value = static_cast<float>(sqlite3_column_double(stmt, 1));
                    break;
                case SQLITE_TEXT: {
                    const auto* text = static_cast<const char*>(sqlite3_column_blob(stmt, 1));
                    entry.value = std::string(
                        text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, 1)));
                    break;
                }
                default:
                    entry.present = false;
            }
            if (!entry.present && unreadable++ == 0) example = key;
            store_.values_.insert_or_assign(std::move(key), std::move(entry));
        }
        if (rc != SQLITE_DONE) {
            store_.values_.clear();
            return sqliteError(db_, rc);
        }
        if (unreadable > 0) {
            store_.log_.warning("store: " + std::to_string(unreadable) + " values in " +
                                store_.path_.string() + " (such as \"" + example +
                                "\") are out of range; they read as absent and stay on disk");
        }
        return "";
    }

    // Makes the checked connection the store's. Returns "" or what went wrong.
    std::string setUp(bool fresh) {
        if (sqlite3_db_readonly(db_, "main") == 1) return "the file is read-only";
        std::string mode;
        if (int rc = queryText(db_, "PRAGMA journal_mode = WAL", mode)) {
            return sqliteError(db_, rc);
        }
        if (mode != "wal") return "SQLite could not switch it to WAL journaling";
        // Each commit is synced to the journal before it returns.
        sqlite3_exec(db_, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
        // When the journal starts over after a burst it is cut back to a few times its
        // working size; below that it is kept, to be overwritten in place.
        long long limit = std::max(1LL << 20, 4LL * 4120 * store_.options_.checkpointPages);
        sqlite3_exec(db_, ("PRAGMA journal_size_limit = " + std::to_string(limit)).c_str(), nullptr,
                     nullptr, nullptr);
        if (fresh) {
            std::string sql =
                "BEGIN IMMEDIATE; " + std::string(storefile::tableSql) +
                "; PRAGMA application_id = " + std::to_string(storefile::applicationId) +
                "; PRAGMA user_version = " + std::to_string(storefile::formatVersion) + "; COMMIT";
            if (int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr)) {
                std::string error = sqliteError(db_, rc);
                sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
                return error;
            }
        }
        auto statements = std::make_unique<StoreStatements>(db_);
        if (!statements->ok()) return sqliteError(db_, sqlite3_errcode(db_));

        // Checkpoints move to the background thread: the frame's connection never runs one
        // and only learns, through the hook, how long the journal has grown.
        sqlite3_wal_autocheckpoint(db_, 0);
        sqlite3_wal_hook(
            db_,
            [](void* store, sqlite3*, const char*, int pages) {
                static_cast<Store*>(store)->walPages_ = pages;
                return SQLITE_OK;
            },
            &store_);
        auto checkpointer = std::make_unique<Checkpointer>(store_.path_);
        if (checkpointer->ok()) {
            checkpointer->request();  // a journal left by a killed session is copied back
            store_.checkpointer_ = std::move(checkpointer);
        } else {
            store_.log_.warning("store: no background checkpoints for " + store_.path_.string() +
                                " (" + checkpointer->openError() + "); commits run them instead");
            sqlite3_wal_autocheckpoint(db_, store_.options_.checkpointPages);
        }

        // From here on the file is ours: a frame never waits for a lock, and the last
        // connection to close copies the journal back.
        sqlite3_busy_timeout(db_, 0);
        sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        store_.statements_ = std::move(statements);
        store_.db_ = std::exchange(db_, nullptr);
        return "";
    }

    void fallBack(const std::string& reason) {
        closeDb();
        store_.path_.clear();
        store_.log_.error("store: " + reason +
                          "; this session keeps its values in memory only and saves nothing");
    }

    void closeDb() {
        if (db_) sqlite3_close_v2(db_);
        db_ = nullptr;
    }

    Store& store_;
    sqlite3* db_ = nullptr;
};

std::unique_ptr<Store> Store::openFile(const fs::path& path, Log& log, StoreOptions options) {
    std::unique_ptr<Store> store(new Store(log, options));
    StoreOpener(*store).open(path);
    return store;
}

std::unique_ptr<Store> Store::openDefault(Log& log, StoreOptions options) {
    fs::path path = defaultPath();
    if (path.empty()) {
        log.error(
            "store: neither XDG_DATA_HOME nor HOME says where to keep the store; this "
            "session keeps its values in memory only and saves nothing");
        return inMemory(log);
    }
    return openFile(path, log, options);
}

fs::path Store::defaultPath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // The XDG rules say a relative value is to be ignored.
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "outrider" / "store.db";
    const char* home = std::getenv("HOME");
    if (home && *home) return fs::path(home) / ".local" / "share" / "outrider" / "store.db";
    return {};
}

}  // namespace engine
