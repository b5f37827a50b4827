#pragma once
// The persistent key-value store: the game's saved settings and progress (ints, floats and
// text by key), kept in one SQLite file in the user's data directory.
//
// Reads and writes go to an in-memory copy of every value, so neither ever touches the disk.
// The writes of a frame are committed together, in one transaction, at the end of the frame
// (`endFrame`), and only when something changed. Once that commit has returned the values
// survive a killed process, and with `synchronous=FULL` a power cut too.
//
// Faults never stop the game and never damage a file that is not the store's:
// - a path that is not a regular file (a directory, a device, a fifo, a socket) is refused
//   and left untouched, as is a regular file that is plainly something else (a text file,
//   another program's database); the session runs on an in-memory store;
// - a store file of ours that cannot be read (corrupt, foreign journal files, a table layout
//   this build does not know) is moved aside with its journal files to
//   `<file>.broken-<UTC time>` and the game starts on a fresh store;
// - a store file another outrider program has open is refused (`openFault() == InUse`):
//   two writers would each overwrite the other's values;
// - when no store file can be opened at all, the session runs on an in-memory store;
// - a failed commit (disk full, file locked by another process) keeps every pending change
//   in memory and is retried on later frames until it lands.
// Each of these writes one error line, starting with "store: ", to the log; `openFault`
// and `unsavedChanges` let a program turn them into its exit status.
//
// Threads: main thread only. A background thread owned by the store copies the journal
// back into the database (checkpoints) off the frame's path; it is joined on destruction.
// The `Log` given to a store must outlive it.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

#include "platform/core/service.h"

struct sqlite3;

namespace engine {

class Log;
class Checkpointer;
struct StoreStatements;

struct StoreOptions {
    // The background thread checkpoints once the journal (the -wal file) holds this many
    // pages (4 KiB each). Lower than SQLite's 1000: a checkpoint copies only the latest copy
    // of each page, which for a store rewriting a few pages is cheap, and a journal that has
    // reached its working size is overwritten in place, which syncs faster than growing it.
    int checkpointPages = 64;
    // How long a commit outside a frame (`flush`, the save at close) waits for a lock held by
    // another connection before it gives up. A frame never waits: it retries on later frames.
    std::chrono::milliseconds lockWait{3000};
    // Open only to read (`outrider store dump`): nothing is created, locked, moved aside or
    // written, so a store on a read-only filesystem can be read. Changes stay in memory.
    bool readOnly = false;
};

// What became of the file a store was asked to use.
enum class StoreOpenFault {
    None,         // the file is in use (or it is an in-memory store by request)
    NotAStore,    // refused, left untouched: not a regular file, or plainly not a store
    InUse,        // refused, left untouched: another outrider program has it open
    Unavailable,  // cannot be opened or written (read-only, locked, missing folder rights)
};

struct StoreStats {
    std::uint64_t commits = 0;           // transactions committed
    std::uint64_t failedCommits = 0;     // commits that failed and were rolled back
    std::uint64_t checkpoints = 0;       // background checkpoints that copied pages back
    std::uint64_t frameCheckpoints = 0;  // the few the frame ran after back-to-back commits
    int journalPages = 0;                // pages in the -wal journal after the last commit
};

class Store : public Service {
public:
    // The store in the user's data directory: `$XDG_DATA_HOME/outrider/store.db`, or
    // `$HOME/.local/share/outrider/store.db` when XDG_DATA_HOME is unset or not absolute.
    // Missing directories are created. Never fails: see the fault rules above.
    static std::unique_ptr<Store> openDefault(Log& log, StoreOptions options = {});
    // The store in `path`; missing parent directories are created.
    static std::unique_ptr<Store> openFile(const std::filesystem::path& path, Log& log,
                                           StoreOptions options = {});
    // Like openFile, but every regular file that fails the checks is moved aside: for the
    // store's own folder in the user's data directory, where nothing else keeps files.
    static std::unique_ptr<Store> openOwnFile(const std::filesystem::path& path, Log& log,
                                              StoreOptions options = {});
    // A store that keeps its values in memory only (tests, and the fallback above).
    static std::unique_ptr<Store> inMemory(Log& log);
    // Where `openDefault` puts the store; empty when neither variable gives a place.
    static std::filesystem::path defaultPath();
    // The files a store at `path` is kept in: the database file itself, then the journal files
    // SQLite keeps beside it. Writing over any of them loses committed changes.
    static std::vector<std::filesystem::path> filesOf(const std::filesystem::path& path);

    // Commits what is pending (as `flush` does), stops the background thread, closes the file
    // and releases its lock.
    ~Store() override;
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // Values. A key holds one value of one type; setting it again replaces value and type.
    // A get returns `defaultValue` when the key is absent or holds another type.
    void setInt(std::string_view key, int value);
    int getInt(std::string_view key, int defaultValue = 0) const;
    // NaN cannot be stored: it is refused with an error line and the key keeps its value.
    void setFloat(std::string_view key, float value);
    float getFloat(std::string_view key, float defaultValue = 0.f) const;
    void setString(std::string_view key, std::string_view value);
    std::string getString(std::string_view key, std::string_view defaultValue = "") const;
    bool hasKey(std::string_view key) const;
    // Every key with its value, sorted by key (tools: `outrider store dump`).
    using StoredValue = std::variant<int, float, std::string>;
    std::vector<std::pair<std::string, StoredValue>> entries() const;
    void deleteKey(std::string_view key);
    void deleteAll();

    // Commits the frame's changes in one transaction; does nothing when nothing changed.
    // After a failed commit the next attempts wait a few frames (up to about half a second
    // at 60 frames per second) so a full disk is not hammered every frame. Returns true
    // when nothing is left pending. Called by `endFrame`; public for tests and tools.
    bool commitFrame();
    // Commits what is pending now, ignoring the retry wait, and waiting up to
    // `StoreOptions::lockWait` for a lock another connection holds. Returns true when it
    // landed (for a store without a file: in memory; see `unsavedChanges`).
    bool flush();

    void endFrame(Engine&) override { commitFrame(); }
    void shutdown(Engine&) override;

    // False for an in-memory store (made so, or fallen back to).
    bool persistent() const { return db_ != nullptr; }
    // The store file; empty for an in-memory store.
    const std::filesystem::path& path() const { return path_; }
    // Changed keys not yet committed (a `deleteAll` counts as one).
    std::size_t pendingChanges() const { return dirty_.size() + (clearPending_ ? 1 : 0); }
    StoreStats stats() const;
    // Whether the file asked for is in use, and if not, why (`openProblem`: the reason, as
    // in the log line). None for a store made in memory on purpose.
    StoreOpenFault openFault() const { return openFault_; }
    const std::string& openProblem() const { return openProblem_; }
    // Changes this session made that are not on disk: the pending ones, plus, when the file
    // asked for could not be used, every key changed since (a `deleteAll` counts as one).
    std::size_t unsavedChanges() const;
    // Why the last commit, or the open, failed; "" when nothing did.
    const std::string& saveProblem() const { return saveProblem_; }
    // Blocks until the background thread has no checkpoint running or asked for, at most
    // `timeout`; returns whether it got there. For tests, and for tools that want the
    // journal copied back before they read the file. Never call it from a frame.
    bool waitForCheckpoints(std::chrono::milliseconds timeout);
    // The frame's SQLite connection, for tests and tools that inspect the file (tracing,
    // `PRAGMA max_page_count`). Null for an in-memory store. Do not keep it.
    sqlite3* connection() const { return db_; }

private:
    using Value = std::variant<int, float, std::string>;
    struct Entry {
        Value value;
        bool present = true;  // false: deleted (or unreadable on disk) but not yet committed
        bool dirty = false;   // listed in dirty_
    };
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const noexcept {
            return std::hash<std::string_view>{}(key);
        }
    };
    using Values = std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>>;

    Store(Log& log, StoreOptions options);
    // Opens (or creates) the file and loads it; on failure the caller falls back.
    friend class StoreOpener;

    template <class T>
    T get(std::string_view key, T defaultValue) const;
    void set(std::string_view key, Value value);
    void markDirty(Values::value_type& item);
    void noteUnsaved(std::string_view key);
    bool commit();
    void scheduleCheckpoint();
    void reportCommitFailure(int code, const std::string& message);
    void drainBackgroundMessages();
    void close();
    bool commitWaitingForLocks();

    Log& log_;
    StoreOptions options_;
    std::filesystem::path path_;
    sqlite3* db_ = nullptr;
    std::unique_ptr<StoreStatements> statements_;
    std::unique_ptr<Checkpointer> checkpointer_;

    Values values_;
    // Keys changed since the last commit, each once. A map's nodes never move, so these stay
    // valid until the entry is erased, which only a commit or `deleteAll` (which clears this
    // list too) does.
    std::vector<Values::value_type*> dirty_;
    bool clearPending_ = false;  // a deleteAll happens before the dirty keys

    // Retry state after failed commits.
    int failedAttempts_ = 0;
    int framesToWait_ = 0;
    int lastFailureCode_ = 0;

    // Written by the commit hook: how many pages the journal holds after the last commit.
    int walPages_ = 0;
    // The journal's length when a checkpoint was last asked for (0 once it started over).
    int walPagesAtRequest_ = 0;
    StoreStats stats_;

    StoreOpenFault openFault_ = StoreOpenFault::None;
    std::string openProblem_;
    std::string saveProblem_;
    // Keys changed while the file asked for is not in use (all of them lost at exit).
    std::unordered_set<std::string> unsavedKeys_;
    bool unsavedClear_ = false;
    bool lockWaitGaveUp_ = false;  // the last waiting commit failed and nothing changed since
    int lockFd_ = -1;              // holds the file's exclusive lock (flock) while open
};

}  // namespace engine
