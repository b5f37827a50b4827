// A value whose frame has ended survives the process being killed at any moment: a writer
// process commits frame after frame and is killed with SIGKILL, hundreds of times, and the
// file must always hold every frame it reported, whole.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <random>

#include "platform/core/log.h"
#include "platform/store/store.h"
#include "store_test_util.h"

namespace {

namespace fs = std::filesystem;
using engine::Log;
using engine::Store;
using storetest::RawDb;
using storetest::TempDir;

constexpr long long writerFailed = -1;

std::string frameText(long long n) {
    return "frame " + std::to_string(n) + std::string(300, '.');
}

bool readAll(int fd, void* data, std::size_t size) {
    auto* bytes = static_cast<char*>(data);
    while (size > 0) {
        ssize_t n = read(fd, bytes, size);
        if (n <= 0) return false;
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// The killed process: continues the count in the store, one frame after another, and
// reports each frame through `reports` once its commit has returned. Never returns.
[[noreturn]] void runWriter(const fs::path& path, int reports) {
    Log log;
    // A low bound, so that kills land in the middle of checkpoints too.
    auto store = Store::openFile(path, log, {.checkpointPages = 4});
    if (!store->persistent() || !log.lines().empty()) {
        (void)!write(reports, &writerFailed, sizeof writerFailed);
        _exit(3);
    }
    for (long long n = store->getInt("a") + 1;; ++n) {
        store->setInt("a", static_cast<int>(n));
        store->setString("text", frameText(n));
        store->setInt("b", static_cast<int>(n));
        if (!store->commitFrame()) {
            (void)!write(reports, &writerFailed, sizeof writerFailed);
            _exit(4);
        }
        if (write(reports, &n, sizeof n) != sizeof n) _exit(5);
    }
}

// Writers are forked by a helper process that is itself forked as this binary starts, while
// it is still small. Forking the grown test process (AddressSanitizer keeps freed memory in
// quarantine) costs milliseconds per fork and per exit, hundreds of times over.
class WriterSpawner {
public:
    WriterSpawner() {
        int commands[2], replies[2], reports[2];
        if (pipe(commands) != 0 || pipe(replies) != 0 || pipe(reports) != 0) return;
        pid_t helper = fork();
        if (helper == 0) {
            close(commands[1]);
            close(replies[0]);
            close(reports[0]);
            serve(commands[0], replies[1], reports[1]);
        }
        close(commands[0]);
        close(replies[1]);
        close(reports[1]);
        if (helper < 0) return;
        helper_ = helper;
        commands_ = commands[1];
        replies_ = replies[0];
        reports_ = reports[0];
    }
    ~WriterSpawner() {
        if (helper_ <= 0) return;
        close(commands_);  // the helper sees the end of its commands and exits
        close(replies_);
        close(reports_);
        waitpid(helper_, nullptr, 0);
    }

    bool ok() const { return helper_ > 0; }
    // Where every writer's frame numbers arrive, one 8-byte number per ended frame.
    int reports() const { return reports_; }
    // Starts a writer on `path`; returns its pid, or -1.
    pid_t start(const fs::path& path) {
        std::string text = path.string();
        auto size = static_cast<std::uint32_t>(text.size());
        if (write(commands_, &size, sizeof size) != sizeof size) return -1;
        if (write(commands_, text.data(), size) != static_cast<ssize_t>(size)) return -1;
        pid_t pid = -1;
        return readAll(replies_, &pid, sizeof pid) ? pid : -1;
    }
    // Waits until the last writer started is gone; returns its wait status.
    int reap() {
        int status = 0;
        return readAll(replies_, &status, sizeof status) ? status : -1;
    }

private:
    [[noreturn]] static void serve(int commands, int replies, int reports) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        std::uint32_t size = 0;
        while (readAll(commands, &size, sizeof size)) {
            std::string path(size, '\0');
            if (!readAll(commands, path.data(), size)) break;
            pid_t writer = fork();
            if (writer == 0) {
                prctl(PR_SET_PDEATHSIG, SIGKILL);
                runWriter(path, reports);
            }
            (void)!write(replies, &writer, sizeof writer);
            int status = 0;
            waitpid(writer, &status, 0);
            (void)!write(replies, &status, sizeof status);
        }
        _exit(0);
    }

    pid_t helper_ = -1;
    int commands_ = -1, replies_ = -1, reports_ = -1;
};

WriterSpawner spawner;

TEST(StoreDurability, AKilledWriterNeverLosesAnEndedFrame) {
    ASSERT_TRUE(spawner.ok());
    TempDir dir;
    const fs::path path = dir / "store.db";
    std::mt19937 random(1234567);
    std::uniform_int_distribution<int> delayMicros(0, 5000);
    long long lastReported = 0;
    int roundsWithFrames = 0;
    for (int round = 0; round < 250; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        pid_t writer = spawner.start(path);
        ASSERT_GT(writer, 0);

        // Kill it at a random moment: in even rounds counted from its start (so often while
        // it opens and recovers the file), in odd ones from its first frame (so mostly in the
        // middle of commits and checkpoints). Then take the reports it wrote before it died.
        long long reported = lastReported;
        bool writerFailedToRun = false;
        auto take = [&](int timeoutMs) {
            pollfd p{spawner.reports(), POLLIN, 0};
            if (poll(&p, 1, timeoutMs) <= 0) return false;
            long long n = 0;
            if (!readAll(spawner.reports(), &n, sizeof n)) return false;
            if (n == writerFailed) writerFailedToRun = true;
            reported = std::max(reported, n);
            return true;
        };
        if (round % 2 == 1) take(10'000);
        auto deadline =
            std::chrono::steady_clock::now() + std::chrono::microseconds(delayMicros(random));
        while (std::chrono::steady_clock::now() < deadline) take(0);
        kill(writer, SIGKILL);
        int status = spawner.reap();
        while (take(0)) {
        }
        ASSERT_FALSE(writerFailedToRun) << "the writer could not open or commit";
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself";
        if (reported > lastReported) ++roundsWithFrames;
        lastReported = reported;

        // What is on disk, read the way SQLite's recovery sees it (rolling back what it must).
        if (lastReported == 0 && !fs::exists(path)) continue;  // killed before creating it
        RawDb raw(path, false);
        ASSERT_EQ(raw.query("PRAGMA integrity_check"), "ok");
        std::string a = raw.value("a");
        if (a == "<error: no such table: kv>" && lastReported == 0) continue;  // still creating
        ASSERT_EQ(a, raw.value("b")) << "half a frame is on disk";
        long long stored = a == "<none>" ? 0 : std::stoll(a);
        ASSERT_GE(stored, lastReported) << "an ended frame was lost";
        if (stored > 0) {
            ASSERT_EQ(raw.value("text"), frameText(stored));
        }

        // Now and then the game itself opens it: cleanly, and with the same values.
        if (round % 10 == 9) {
            Log log;
            auto store = Store::openFile(path, log);
            ASSERT_TRUE(store->persistent());
            ASSERT_TRUE(log.lines().empty()) << log.lines()[0].text;
            ASSERT_EQ(store->getInt("a"), stored);
            ASSERT_EQ(store->getInt("b"), stored);
        }
    }
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        EXPECT_EQ(entry.path().filename().string().find(".broken-"), std::string::npos);
    }
    // Half the kills must have fallen between frames, not before the first one.
    EXPECT_GE(roundsWithFrames, 125);
}

}  // namespace
