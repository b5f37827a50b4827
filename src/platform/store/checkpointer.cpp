#include "platform/store/checkpointer.h"

#include <utility>

#include "platform/store/store_internal.h"

namespace engine {

Checkpointer::Checkpointer(const std::filesystem::path& path) : path_(path) {
    sqlite3* db = nullptr;
    int rc =
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        openError_ = sqliteError(db, rc);
        sqlite3_close_v2(db);
        return;
    }
    // Closing this connection must never checkpoint on the caller's thread; the frame's
    // connection does the last one when the store closes.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_wal_autocheckpoint(db, 0);
    // The checkpoint syncs the database before the journal may start over.
    sqlite3_exec(db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
    db_ = db;
    thread_ = std::thread([this] { run(); });
}

Checkpointer::~Checkpointer() {
    if (thread_.joinable()) {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }
    sqlite3_close_v2(db_);
}

void Checkpointer::request() {
    if (!db_) return;
    {
        std::lock_guard lock(mutex_);
        if (requested_) return;
        requested_ = true;
    }
    wake_.notify_one();
}

bool Checkpointer::waitIdle(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return idle_.wait_for(lock, timeout, [this] { return !requested_ && !running_; });
}

std::vector<std::string> Checkpointer::takeMessages() {
    std::lock_guard lock(mutex_);
    hasMessages_.store(false, std::memory_order_release);
    return std::exchange(messages_, {});
}

void Checkpointer::run() {
    int lastError = SQLITE_OK;
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || requested_; });
        if (stop_) break;
        requested_ = false;
        running_ = true;
        lock.unlock();

        int walPages = 0;
        int copiedPages = 0;
        int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &walPages,
                                           &copiedPages);
        std::string message;
        if (rc == SQLITE_OK) {
            if (copiedPages > 0) checkpoints_.fetch_add(1, std::memory_order_relaxed);
            lastError = SQLITE_OK;
        } else if (rc != SQLITE_BUSY && rc != SQLITE_LOCKED && rc != lastError) {
            // Busy means another checkpoint is running (another process); it is no fault.
            // A lasting error is reported once, not on every request.
            message = "store: background checkpoint of " + path_.string() +
                      " failed: " + sqliteError(db_, rc) + "; the journal keeps growing";
            lastError = rc;
        }

        lock.lock();
        running_ = false;
        if (!message.empty()) {
            messages_.push_back(std::move(message));
            hasMessages_.store(true, std::memory_order_release);
        }
        idle_.notify_all();
    }
}

}  // namespace engine
