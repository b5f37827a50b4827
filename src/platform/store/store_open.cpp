// Opening a store file: finding it, checking that it is a healthy store of ours before a byte
// of it is written, moving a broken one aside, and falling back to memory when no file works.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/core/file_kind.h"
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
    bool foreign = false;  // a readable SQLite database that another program made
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
        return {Verdict::Broken,
                "it is a SQLite database of another program (application_id " + appId +
                    ", tables: " + (names.empty() ? "none" : names) + ")",
                true};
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

// What a path that exists but is not a regular file is, for the refusal; "" for a regular
// file or nothing at all. Symbolic links are followed: what counts is what they point at.
std::string notARegularFile(const fs::path& path) {
    std::error_code ec;
    fs::file_status status = fs::status(path, ec);
    if (!fs::exists(status) && fs::is_symlink(fs::symlink_status(path, ec)))
        return "it is a symbolic link to nothing (" + fs::read_symlink(path, ec).string() + ")";
    if (!fs::exists(status) || fs::is_regular_file(status)) return "";
    if (const std::string_view kind = engine::fileKindName(status.type()); !kind.empty())
        return "it is " + std::string(kind) + ", not a store file";
    return "it is not a regular file";
}

// The first bytes of every SQLite database file.
constexpr std::string_view sqliteHeader{"SQLite format 3\0", 16};

// Whether a regular file that failed the checks is plainly the store's own, so that moving it
// aside for a fresh store is what its owner wants: it is empty, or it is a SQLite file that
// carries the store's application id (however damaged the rest), or a SQLite file so damaged
// that it cannot be read at all. A readable database of another program, a text file or any
// other bytes are someone else's and are left alone.
bool plainlyOurs(const fs::path& path, const Probe& probe) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return false;
    unsigned char header[100] = {};
    ssize_t got = ::read(fd, header, sizeof header);
    ::close(fd);
    if (got == 0) return true;
    if (got < static_cast<ssize_t>(sqliteHeader.size()) ||
        std::string_view(reinterpret_cast<const char*>(header), sqliteHeader.size()) !=
            sqliteHeader) {
        return false;
    }
    if (got >= 72) {
        std::uint32_t id = std::uint32_t{header[68]} << 24 | std::uint32_t{header[69]} << 16 |
                           std::uint32_t{header[70]} << 8 | std::uint32_t{header[71]};
        if (id == static_cast<std::uint32_t>(storefile::applicationId)) return true;
    }
    return !probe.foreign;
}

bool onReadOnlyFilesystem(const fs::path& path) {
    fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
    struct statvfs info {};
    return ::statvfs(dir.c_str(), &info) == 0 && (info.f_flag & ST_RDONLY) != 0;
}

}  // namespace

// Builds a store's connection; a friend of Store so it can fill it in.
class StoreOpener {
public:
    explicit StoreOpener(Store& store) : store_(store) {}

    void open(const fs::path& path, bool ownFolder) {
        store_.path_ = path;
        if (store_.options_.readOnly) {
            openToRead(path);
            return;
        }
        std::error_code ec;
        if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
        if (ec) {
            fallBack("cannot create the directory " + path.parent_path().string() + ": " +
                     ec.message());
            return;
        }
        if (std::string why = notAStoreKind(path); !why.empty()) {
            refuse(StoreOpenFault::NotAStore, path, why);
            return;
        }
        if (!lock(path)) return;
        Probe probe = probeFile(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        if (probe.verdict == Verdict::Broken) {
            if (!ownFolder && !plainlyOurs(path, probe)) {
                refuse(
                    StoreOpenFault::NotAStore, path,
                    probe.foreign ? probe.reason : "it is not a store file (" + probe.reason + ")");
                return;
            }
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
            // The lock went with the old file; the fresh one gets its own.
            if (!lock(path)) return;
            probe = probeFile(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        }
        if (probe.verdict == Verdict::Unavailable && onReadOnlyFilesystem(path)) {
            // Nothing can be saved there, but the values can still be read and played with.
            probe = probeFile(path, SQLITE_OPEN_READONLY, true);
            fallBack("cannot write to " + path.string() + ": it is on a read-only filesystem");
            return;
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
    // Why the file or one of its journals is not something a store can be, or "".
    static std::string notAStoreKind(const fs::path& path) {
        if (std::string why = notARegularFile(path); !why.empty()) return why;
        for (const char* suffix : storefiles::journalSuffixes) {
            fs::path journal(path.string() + suffix);
            if (std::string why = notARegularFile(journal); !why.empty())
                return "its journal " + journal.string() + " is not a file (" + why + ")";
        }
        return "";
    }

    // Takes the file's exclusive lock, creating the file when it is missing. Another outrider
    // program holding it refuses this one: each keeps every value in memory and writes only
    // what it changed, so two at once would overwrite each other's values without a word.
    // Returns false when it refused or fell back.
    bool lock(const fs::path& path) {
        releaseLock();
        for (int attempt = 0; attempt < 5; ++attempt) {
            int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
            if (fd < 0 && errno == ENOENT) {
                fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
                if (fd < 0 && errno == EEXIST) continue;  // made meanwhile: open it as it is
            }
            if (fd < 0) {
                // An unreadable file is the probe's to judge; anything else means no file.
                if (errno == EACCES && fs::exists(path)) return true;
                fallBack("cannot open " + path.string() + ": " + std::strerror(errno));
                return false;
            }
            struct stat opened {};
            if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
                ::close(fd);
                refuse(StoreOpenFault::NotAStore, path, "it is not a regular file");
                return false;
            }
            if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
                int error = errno;
                ::close(fd);
                if (error == EWOULDBLOCK) {
                    refuse(StoreOpenFault::InUse, path,
                           "it is in use by another outrider program; two programs on one store "
                           "would overwrite each other's values");
                    return false;
                }
                return true;  // a filesystem without locks: go on as SQLite does
            }
            // The name may have been given to another file meanwhile (moved aside by the
            // program that held the lock): the lock must be the file's at that name.
            struct stat named {};
            if (::stat(path.c_str(), &named) == 0 && named.st_dev == opened.st_dev &&
                named.st_ino == opened.st_ino) {
                store_.lockFd_ = fd;
                return true;
            }
            ::close(fd);
        }
        fallBack("cannot lock " + path.string() + ": it keeps changing under this program");
        return false;
    }

    // `outrider store dump`: reads the file without writing, creating or locking anything.
    void openToRead(const fs::path& path) {
        if (std::string why = notARegularFile(path); !why.empty()) {
            refuse(StoreOpenFault::NotAStore, path, why);
            return;
        }
        std::error_code ec;
        if (!fs::exists(path, ec)) {
            fallBack("there is no store file at " + path.string());
            return;
        }
        // With no writer (the shared lock is free) and no journal, everything is in the file
        // itself: it is read as immutable, so SQLite makes no journal files beside it. With a
        // game running it is read as SQLite reads a live WAL database.
        int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        const bool noWriter = fd >= 0 && ::flock(fd, LOCK_SH | LOCK_NB) == 0;
        const bool settled = noWriter && !fs::exists(path.string() + "-wal", ec);
        Probe probe = probeFile(path, SQLITE_OPEN_READONLY, settled);
        // On a read-only filesystem SQLite cannot make the journal's index beside a WAL file;
        // nothing can change the file there, so it may be read as immutable.
        if (probe.verdict == Verdict::Unavailable && !settled && onReadOnlyFilesystem(path)) {
            probe = probeFile(path, SQLITE_OPEN_READONLY, true);
        }
        closeDb();
        if (fd >= 0) ::close(fd);
        if (probe.verdict == Verdict::Broken && !plainlyOurs(path, probe)) {
            refuse(StoreOpenFault::NotAStore, path,
                   probe.foreign ? probe.reason : "it is not a store file (" + probe.reason + ")");
        } else if (probe.verdict == Verdict::Broken) {
            fallBack("cannot read " + path.string() + ": " + probe.reason +
                     " (a store that only reads moves nothing aside)");
        } else if (probe.verdict == Verdict::Unavailable) {
            fallBack("cannot read " + path.string() + ": " + probe.reason);
        }
    }

    // Opens the file and checks it. On Healthy and Fresh the connection stays in `db_`.
    Probe probeFile(const fs::path& path, int flags, bool immutable = false) {
        closeDb();
        std::error_code ec;
        bool exists = fs::exists(fs::status(path, ec));
        if (std::string why = foreignJournal(path, exists ? sizeOf(path) : -1); !why.empty()) {
            return {Verdict::Broken, why};
        }
        if (exists && ::access(path.c_str(), R_OK) != 0) {
            return {Verdict::Broken, std::string("it cannot be read: ") + std::strerror(errno)};
        }

        int rc;
        if (immutable) {
            sqlite3_str* uri = sqlite3_str_new(nullptr);
            sqlite3_str_appendall(uri, "file:");
            for (char c : fs::absolute(path).string()) {
                if (c == '?' || c == '#' || c == '%') {
                    sqlite3_str_appendf(uri, "%%%02X", static_cast<unsigned char>(c));
                } else {
                    sqlite3_str_appendchar(uri, 1, c);
                }
            }
            sqlite3_str_appendall(uri, "?immutable=1");
            char* name = sqlite3_str_finish(uri);
            rc =
                sqlite3_open_v2(name, &db_, flags | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
            sqlite3_free(name);
        } else {
            rc = sqlite3_open_v2(path.c_str(), &db_, flags | SQLITE_OPEN_NOMUTEX, nullptr);
        }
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
        releaseLock();
        store_.openFault_ = StoreOpenFault::Unavailable;
        store_.openProblem_ = reason;
        store_.saveProblem_ = reason;
        store_.path_.clear();
        store_.log_.error("store: " + reason +
                          "; this session keeps its values in memory only and saves nothing");
    }

    // Leaves the file exactly as it is and runs on memory.
    void refuse(StoreOpenFault fault, const fs::path& path, const std::string& reason) {
        closeDb();
        releaseLock();
        store_.openFault_ = fault;
        store_.openProblem_ = reason;
        store_.saveProblem_ = path.string() + " was not used: " + reason;
        store_.path_.clear();
        store_.values_.clear();
        store_.log_.error("store: " + path.string() + " was not used: " + reason +
                          "; it is left as it is, and this session keeps its values in memory "
                          "only and saves nothing");
    }

    void releaseLock() {
        if (store_.lockFd_ >= 0) ::close(store_.lockFd_);
        store_.lockFd_ = -1;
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
    StoreOpener(*store).open(path, false);
    return store;
}

std::unique_ptr<Store> Store::openOwnFile(const fs::path& path, Log& log, StoreOptions options) {
    std::unique_ptr<Store> store(new Store(log, options));
    StoreOpener(*store).open(path, true);
    return store;
}

std::unique_ptr<Store> Store::openDefault(Log& log, StoreOptions options) {
    fs::path path = defaultPath();
    if (path.empty()) {
        log.error(
            "store: neither XDG_DATA_HOME nor HOME says where to keep the store; this "
            "session keeps its values in memory only and saves nothing");
        auto store = inMemory(log);
        store->openFault_ = StoreOpenFault::Unavailable;
        store->openProblem_ = store->saveProblem_ = "no place for the store";
        return store;
    }
    return openOwnFile(path, log, options);
}

std::vector<fs::path> Store::filesOf(const fs::path& path) {
    std::vector<fs::path> files{path};
    for (const char* suffix : storefiles::journalSuffixes)
        files.emplace_back(path.string() + suffix);
    return files;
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
