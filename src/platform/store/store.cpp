#include "platform/store/store.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include <sys/file.h>
#include <unistd.h>

#include "platform/core/log.h"
#include "platform/store/checkpointer.h"
#include "platform/store/store_internal.h"

namespace engine {

namespace {

// After the n-th failed commit in a row, skip this many frames before trying again:
// 0, 1, 3, 7, 15, then 31 frames (about half a second at 60 frames per second).
int framesBeforeRetry(int failedAttempts) {
    return (1 << std::min(failedAttempts - 1, 5)) - 1;
}

// SQLite refuses longer strings (SQLITE_MAX_LENGTH); one such value would make every later
// commit fail, so it is refused when it is set.
constexpr std::size_t maxTextBytes = 1'000'000'000;

}  // namespace

std::string sqliteError(sqlite3* db, int code) {
    std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    if (db && sqlite3_errcode(db) != code) text = sqlite3_errstr(code);
    return text + " (SQLite error " + std::to_string(code) + ")";
}

Statement::Statement(sqlite3* db, std::string_view sql) {
    if (sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                           &stmt_, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
    }
}

int Statement::run() {
    int rc;
    while ((rc = sqlite3_step(stmt_)) == SQLITE_ROW) {
    }
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    return rc;
}

StoreStatements::StoreStatements(sqlite3* db)
    : begin(db, "BEGIN IMMEDIATE"),
      commit(db, "COMMIT"),
      rollback(db, "ROLLBACK"),
      upsert(db,
             "INSERT INTO kv (key, value) VALUES (?1, ?2) "
             "ON CONFLICT (key) DO UPDATE SET value = excluded.value"),
      remove(db, "DELETE FROM kv WHERE key = ?1"),
      clear(db, "DELETE FROM kv") {}

bool StoreStatements::ok() const {
    return begin.ok() && commit.ok() && rollback.ok() && upsert.ok() && remove.ok() && clear.ok();
}

Store::Store(Log& log, StoreOptions options) : log_(log), options_(options) {}

Store::~Store() {
    close();
}

std::unique_ptr<Store> Store::inMemory(Log& log) {
    return std::unique_ptr<Store>(new Store(log, StoreOptions{}));
}

void Store::close() {
    // A save that has just waited for a lock and given up does not wait again.
    if (lockWaitGaveUp_ && db_) sqlite3_busy_timeout(db_, 0);
    if (db_ && pendingChanges() > 0 && !(lockWaitGaveUp_ ? commit() : flush())) {
        log_.error("store: " + std::to_string(pendingChanges()) +
                   " changes could not be saved to " + path_.string() +
                   " before it closed; they are lost");
    }
    drainBackgroundMessages();
    checkpointer_.reset();  // joins the thread before its connection's file goes away
    statements_.reset();
    if (db_) {
        // The last connection to close copies the journal back and removes it.
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
    if (lockFd_ >= 0) ::close(lockFd_);  // releases the lock last, once the file is closed
    lockFd_ = -1;
}

std::size_t Store::unsavedChanges() const {
    return db_ ? pendingChanges() : unsavedKeys_.size() + (unsavedClear_ ? 1 : 0);
}

void Store::shutdown(Engine&) {
    flush();
}

StoreStats Store::stats() const {
    StoreStats s = stats_;
    if (checkpointer_) s.checkpoints = checkpointer_->checkpoints();
    s.journalPages = walPages_;
    return s;
}

bool Store::waitForCheckpoints(std::chrono::milliseconds timeout) {
    return !checkpointer_ || checkpointer_->waitIdle(timeout);
}

// ---- values ---------------------------------------------------------------------------------

template <class T>
T Store::get(std::string_view key, T defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end() || !it->second.present) return defaultValue;
    const T* value = std::get_if<T>(&it->second.value);
    return value ? *value : defaultValue;
}

int Store::getInt(std::string_view key, int defaultValue) const {
    return get(key, defaultValue);
}

float Store::getFloat(std::string_view key, float defaultValue) const {
    return get(key, defaultValue);
}

std::string Store::getString(std::string_view key, std::string_view defaultValue) const {
    auto it = values_.find(key);
    if (it != values_.end() && it->second.present) {
        if (const auto* value = std::get_if<std::string>(&it->second.value)) return *value;
    }
    return std::string(defaultValue);
}

bool Store::hasKey(std::string_view key) const {
    auto it = values_.find(key);
    return it != values_.end() && it->second.present;
}

std::vector<std::pair<std::string, Store::StoredValue>> Store::entries() const {
    std::vector<std::pair<std::string, StoredValue>> out;
    for (const auto& [key, entry] : values_)
        if (entry.present) out.emplace_back(key, entry.value);
    std::sort(out.begin(), out.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    return out;
}

void Store::setInt(std::string_view key, int value) {
    set(key, value);
}

void Store::setFloat(std::string_view key, float value) {
    if (std::isnan(value)) {
        log_.error("store: setFloat(\"" + std::string(key) +
                   "\") was given NaN, which cannot be stored; the key keeps its value");
        return;
    }
    set(key, value);
}

void Store::setString(std::string_view key, std::string_view value) {
    if (key.size() + value.size() > maxTextBytes) {
        log_.error("store: setString(\"" + std::string(key.substr(0, 64)) + "\") was given " +
                   std::to_string(value.size()) +
                   " bytes, more than a stored value may hold; the key keeps its value");
        return;
    }
    set(key, std::string(value));
}

void Store::set(std::string_view key, Value value) {
    noteUnsaved(key);
    auto it = values_.find(key);
    if (it == values_.end()) {
        it = values_.try_emplace(std::string(key)).first;
    } else if (it->second.present && it->second.value.index() == value.index()) {
        // Writing the value a key already holds changes nothing and costs no commit.
        // Floats compare by bits so that 0 and -0 stay apart.
        const Value& old = it->second.value;
        bool same = std::holds_alternative<float>(value)
                        ? std::bit_cast<std::uint32_t>(std::get<float>(old)) ==
                              std::bit_cast<std::uint32_t>(std::get<float>(value))
                        : old == value;
        if (same) return;
    }
    it->second.value = std::move(value);
    it->second.present = true;
    markDirty(*it);
}

void Store::deleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;  // not in the store, so not on disk either
    noteUnsaved(key);
    if (!it->second.present && it->second.dirty) return;
    it->second.present = false;
    markDirty(*it);
}

void Store::deleteAll() {
    if (!db_ && (openFault_ != StoreOpenFault::None || options_.readOnly)) {
        unsavedKeys_.clear();  // the one change that is lost now is the clearing
        unsavedClear_ = true;
    }
    values_.clear();
    dirty_.clear();
    clearPending_ = true;
}

void Store::noteUnsaved(std::string_view key) {
    // Only a store whose file could not be used (or was opened to read) loses what it is given.
    if (db_ || (openFault_ == StoreOpenFault::None && !options_.readOnly)) return;
    unsavedKeys_.emplace(key);
}

void Store::markDirty(Values::value_type& item) {
    if (item.second.dirty) return;
    item.second.dirty = true;
    dirty_.push_back(&item);
}

// ---- commits --------------------------------------------------------------------------------

bool Store::commitFrame() {
    drainBackgroundMessages();
    if (pendingChanges() == 0) return true;
    if (framesToWait_ > 0) {
        --framesToWait_;
        return false;
    }
    return commit();
}

bool Store::flush() {
    drainBackgroundMessages();
    if (pendingChanges() == 0) return true;
    return commitWaitingForLocks();
}

bool Store::commitWaitingForLocks() {
    if (!db_) return commit();
    // Outside a frame a lock held by another connection is waited for, up to a bound.
    sqlite3_busy_timeout(db_, static_cast<int>(options_.lockWait.count()));
    bool landed = commit();
    sqlite3_busy_timeout(db_, 0);
    lockWaitGaveUp_ = !landed;
    return landed;
}

bool Store::commit() {
    if (db_) {
        StoreStatements& s = *statements_;
        int rc = s.begin.run();
        if (rc == SQLITE_DONE && clearPending_) rc = s.clear.run();
        for (const auto* item : dirty_) {
            if (rc != SQLITE_DONE) break;
            const std::string& key = item->first;
            const Entry& entry = item->second;
            sqlite3_stmt* stmt = entry.present ? s.upsert.get() : s.remove.get();
            // Keys and values are bound, never written into the SQL text.
            sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            if (entry.present) {
                if (const int* i = std::get_if<int>(&entry.value)) {
                    sqlite3_bind_int(stmt, 2, *i);
                } else if (const float* f = std::get_if<float>(&entry.value)) {
                    sqlite3_bind_double(stmt, 2, static_cast<double>(*f));
                } else {
                    const std::string& text = std::get<std::string>(entry.value);
                    sqlite3_bind_text(stmt, 2, text.data(), static_cast<int>(text.size()),
                                      SQLITE_STATIC);
                }
            }
            rc = entry.present ? s.upsert.run() : s.remove.run();
        }
        if (rc == SQLITE_DONE) rc = s.commit.run();
        if (rc != SQLITE_DONE) {
            std::string message = sqliteError(db_, rc);
            // Some errors end the transaction by themselves; otherwise undo it here so the
            // file keeps exactly what the last good commit wrote.
            if (!sqlite3_get_autocommit(db_)) s.rollback.run();
            reportCommitFailure(rc, message);
            return false;
        }
        ++stats_.commits;
        saveProblem_.clear();
        lockWaitGaveUp_ = false;
        if (failedAttempts_ > 0) {
            log_.info("store: saved the pending changes to " + path_.string() + " after " +
                      std::to_string(failedAttempts_) + " failed attempts");
            failedAttempts_ = 0;
            framesToWait_ = 0;
            lastFailureCode_ = 0;
        }
        scheduleCheckpoint();
    }

    for (auto* item : dirty_) {
        if (item->second.present) {
            item->second.dirty = false;
        } else {
            values_.erase(values_.find(item->first));
        }
    }
    dirty_.clear();
    clearPending_ = false;
    return true;
}

void Store::scheduleCheckpoint() {
    if (!checkpointer_) return;
    const int bound = options_.checkpointPages;
    if (walPages_ < walPagesAtRequest_) walPagesAtRequest_ = 0;  // the journal started over
    if (walPages_ >= 2 * bound) {
        // Commits that come back to back never leave the thread a moment in which the whole
        // journal has been copied, so it never starts over and every commit appends to it.
        // Once it has grown to twice the bound, the frame copies the few pages the thread
        // has not, and the next commit starts over. PASSIVE gives up at once (SQLITE_BUSY)
        // while the thread is checkpointing; the next commit tries again.
        int walPages = 0;
        int copied = 0;
        if (sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &walPages,
                                      &copied) == SQLITE_OK) {
            ++stats_.frameCheckpoints;
        }
        return;
    }
    // Past the bound, ask again only after another eighth of it, so that back-to-back
    // commits do not pile up checkpoint syncs that compete with their own.
    int again = walPagesAtRequest_ == 0 ? 0 : std::max(1, bound / 8);
    if (walPages_ >= bound && walPages_ >= walPagesAtRequest_ + again) {
        walPagesAtRequest_ = walPages_;
        checkpointer_->request();
    }
}

void Store::reportCommitFailure(int code, const std::string& message) {
    saveProblem_ = message;
    ++stats_.failedCommits;
    ++failedAttempts_;
    framesToWait_ = framesBeforeRetry(failedAttempts_);
    // One line per kind of failure, not one per frame while the disk stays full.
    if (code == lastFailureCode_) return;
    lastFailureCode_ = code;
    log_.error("store: could not save " + std::to_string(pendingChanges()) + " changes to " +
               path_.string() + ": " + message +
               "; they are kept in memory and retried on later frames");
}

void Store::drainBackgroundMessages() {
    if (!checkpointer_ || !checkpointer_->hasMessages()) return;
    for (const std::string& line : checkpointer_->takeMessages()) log_.error(line);
}

}  // namespace engine
