#pragma once
// The store's background checkpoints. With WAL journaling a commit only appends to the
// -wal file; a checkpoint copies those pages back into the database so the journal can
// start over. SQLite would run it inside whichever commit crossed the bound, on the frame's
// path; the store turns that off and asks this thread instead.
//
// The thread has its own connection and runs PASSIVE checkpoints, which never wait for and
// never block the frame's writer. Errors are queued for the main thread, which owns the log.
// Main thread: construct, `request`, `takeMessages`, `waitIdle`, destroy (joins the thread).
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

class Checkpointer {
public:
    // Opens a second connection to `path` (which must already be a store in WAL mode) and
    // starts the thread. On failure `ok()` is false, `openError()` says why, no thread runs.
    explicit Checkpointer(const std::filesystem::path& path);
    ~Checkpointer();
    Checkpointer(const Checkpointer&) = delete;
    Checkpointer& operator=(const Checkpointer&) = delete;

    bool ok() const { return db_ != nullptr; }
    const std::string& openError() const { return openError_; }

    // Asks for a checkpoint soon. Never waits for one that is running.
    void request();
    // Blocks until no checkpoint is running or requested, or `timeout` has passed; returns
    // whether it is idle.
    bool waitIdle(std::chrono::milliseconds timeout);
    // Checkpoints that copied at least one page.
    std::uint64_t checkpoints() const { return checkpoints_.load(std::memory_order_relaxed); }
    bool hasMessages() const { return hasMessages_.load(std::memory_order_acquire); }
    std::vector<std::string> takeMessages();

private:
    void run();

    std::filesystem::path path_;
    sqlite3* db_ = nullptr;
    std::string openError_;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    bool requested_ = false;             // guarded by mutex_
    bool running_ = false;               // guarded by mutex_
    bool stop_ = false;                  // guarded by mutex_
    std::vector<std::string> messages_;  // guarded by mutex_
    std::atomic<bool> hasMessages_{false};
    std::atomic<std::uint64_t> checkpoints_{0};
    std::thread thread_;
};

}  // namespace engine
