// The store's cost on the frame: what a commit of a few writes, and of a thousand, costs the
// main thread, and how long a frame waits for the store while checkpoints run.
//
// Each store benchmark has a baseline in the same run: raw SQLite doing the same transaction
// with the same settings (WAL, synchronous=FULL), and the disk's own append-and-sync, which is
// the floor for any durable commit. Every iteration is one frame, timed by hand; the counters
// give the 50th and 99th percentile and the slowest frame in microseconds.
//
// The files live in a scratch directory next to this binary (the build tree, on a real disk;
// tmpfs would make syncs free). Set OUTRIDER_BENCH_DIR to put them elsewhere.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/log.h"
#include "platform/store/store.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using engine::Log;
using engine::Store;

// The scratch directory, made once and removed when the program ends.
class BenchDir {
public:
    BenchDir() {
        fs::path base;
        if (const char* dir = std::getenv("OUTRIDER_BENCH_DIR")) {
            base = dir;
        } else {
            base = fs::read_symlink("/proc/self/exe").parent_path();
        }
        std::string pattern = (base / "store-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
        struct statfs fsInfo {};
        constexpr long tmpfsMagic = 0x01021994;
        if (!path_.empty() && statfs(path_.c_str(), &fsInfo) == 0 && fsInfo.f_type == tmpfsMagic) {
            std::fprintf(stderr, "store_bench: %s is on tmpfs; syncs cost nothing there\n",
                         path_.c_str());
        }
    }
    ~BenchDir() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    fs::path file(const std::string& name) const { return path_ / name; }

private:
    fs::path path_;
};

BenchDir& benchDir() {
    static BenchDir dir;
    return dir;
}

// Frame times in microseconds, summarised into the benchmark's counters.
class Samples {
public:
    explicit Samples(std::size_t expected) { us_.reserve(expected); }
    void add(Clock::duration d) { us_.push_back(std::chrono::duration<double, std::micro>(d).count()); }
    void report(benchmark::State& state) {
        if (us_.empty()) return;
        std::sort(us_.begin(), us_.end());
        auto at = [&](double q) { return us_[static_cast<std::size_t>(q * static_cast<double>(us_.size() - 1))]; };
        state.counters["p50_us"] = at(0.50);
        state.counters["p99_us"] = at(0.99);
        state.counters["max_us"] = us_.back();
    }

private:
    std::vector<double> us_;
};

// Runs `frame` once per iteration, timing it by hand.
template <class Frame>
void timeFrames(benchmark::State& state, Frame&& frame) {
    Samples samples(static_cast<std::size_t>(state.max_iterations));
    int n = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        frame(n++);
        auto took = Clock::now() - start;
        state.SetIterationTime(std::chrono::duration<double>(took).count());
        samples.add(took);
    }
    samples.report(state);
}

std::vector<std::string> makeKeys(int count) {
    std::vector<std::string> keys;
    for (int i = 0; i < count; ++i) keys.push_back("player.stat." + std::to_string(i));
    return keys;
}

// Raw SQLite with the store's settings and statements, for the baselines.
class RawStore {
public:
    RawStore(const fs::path& path, int autoCheckpointPages) {
        sqlite3_open(path.c_str(), &db_);
        sqlite3_exec(db_,
                     "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL;"
                     "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value NOT "
                     "NULL) WITHOUT ROWID",
                     nullptr, nullptr, nullptr);
        sqlite3_wal_autocheckpoint(db_, autoCheckpointPages);
        sqlite3_prepare_v2(db_,
                           "INSERT INTO kv (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO "
                           "UPDATE SET value = excluded.value",
                           -1, &upsert_, nullptr);
    }
    ~RawStore() {
        sqlite3_finalize(upsert_);
        sqlite3_close(db_);
    }
    void begin() { sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr); }
    void commit() { sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr); }
    void set(const std::string& key, int value) {
        sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(upsert_, 2, value);
        step();
    }
    void set(const std::string& key, const std::string& value) {
        sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_text(upsert_, 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
        step();
    }

private:
    void step() {
        sqlite3_step(upsert_);
        sqlite3_reset(upsert_);
    }
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
};

std::unique_ptr<Store> openStore(const std::string& name, engine::StoreOptions options = {}) {
    static Log log;
    auto store = Store::openFile(benchDir().file(name), log, options);
    if (!store->persistent()) std::fprintf(stderr, "store_bench: cannot open %s\n", name.c_str());
    return store;
}

// ---- (1) a frame with a handful of writes -----------------------------------------------------

void BM_Store_FrameOf5Writes(benchmark::State& state) {
    auto store = openStore("five.db");
    const auto keys = makeKeys(5);
    timeFrames(state, [&](int n) {
        for (const auto& key : keys) store->setInt(key, n);
        store->commitFrame();
    });
    state.counters["commits"] = static_cast<double>(store->stats().commits);
}
BENCHMARK(BM_Store_FrameOf5Writes)->UseManualTime()->Iterations(5000)->Unit(benchmark::kMicrosecond);

void BM_Baseline_RawSqliteFrameOf5Writes(benchmark::State& state) {
    RawStore raw(benchDir().file("five-raw.db"), 1000);
    const auto keys = makeKeys(5);
    timeFrames(state, [&](int n) {
        raw.begin();
        for (const auto& key : keys) raw.set(key, n);
        raw.commit();
    });
}
BENCHMARK(BM_Baseline_RawSqliteFrameOf5Writes)
    ->UseManualTime()
    ->Iterations(5000)
    ->Unit(benchmark::kMicrosecond);

// What the disk charges for appending one page and syncing it, as a WAL commit does, and
// for overwriting one, as a commit does once the journal has started over.
void diskSync(benchmark::State& state, bool append) {
    fs::path path = benchDir().file(append ? "append.bin" : "overwrite.bin");
    int fd = ::open(path.c_str(), O_CREAT | O_RDWR | O_TRUNC | O_CLOEXEC, 0644);
    std::vector<char> page(4096 + 24, 'p');
    if (!append) {
        for (int i = 0; i < 64; ++i) (void)!pwrite(fd, page.data(), page.size(), static_cast<off_t>(i * page.size()));
        fdatasync(fd);
    }
    timeFrames(state, [&](int n) {
        off_t at = static_cast<off_t>(static_cast<std::size_t>(append ? n : n % 64) * page.size());
        (void)!pwrite(fd, page.data(), page.size(), at);
        fdatasync(fd);
    });
    ::close(fd);
}
void BM_Baseline_DiskAppendPageAndSync(benchmark::State& state) { diskSync(state, true); }
void BM_Baseline_DiskOverwritePageAndSync(benchmark::State& state) { diskSync(state, false); }
BENCHMARK(BM_Baseline_DiskAppendPageAndSync)->UseManualTime()->Iterations(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Baseline_DiskOverwritePageAndSync)->UseManualTime()->Iterations(5000)->Unit(benchmark::kMicrosecond);

// ---- (2) a thousand writes in one frame -------------------------------------------------------

void BM_Store_FrameOf1000Writes(benchmark::State& state) {
    auto store = openStore("thousand.db");
    const auto keys = makeKeys(1000);
    std::string text(32, 't');
    timeFrames(state, [&](int n) {
        text[0] = static_cast<char>('a' + n % 26);
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (i % 2 == 0) {
                store->setInt(keys[i], n);
            } else {
                store->setString(keys[i], text);
            }
        }
        store->commitFrame();
    });
    state.counters["commits"] = static_cast<double>(store->stats().commits);
}
BENCHMARK(BM_Store_FrameOf1000Writes)->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);

void BM_Baseline_RawSqliteFrameOf1000Writes(benchmark::State& state) {
    RawStore raw(benchDir().file("thousand-raw.db"), 1000);
    const auto keys = makeKeys(1000);
    std::string text(32, 't');
    timeFrames(state, [&](int n) {
        text[0] = static_cast<char>('a' + n % 26);
        raw.begin();
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (i % 2 == 0) {
                raw.set(keys[i], n);
            } else {
                raw.set(keys[i], text);
            }
        }
        raw.commit();
    });
}
BENCHMARK(BM_Baseline_RawSqliteFrameOf1000Writes)
    ->UseManualTime()
    ->Iterations(300)
    ->Unit(benchmark::kMicrosecond);

// ---- (3) frames while checkpoints run ---------------------------------------------------------

// Frames of a game: a few writes, one of them a kilobyte of text, so that the journal crosses
// the (low) checkpoint bound every couple of dozen frames. Frames start every 2 ms, leaving the
// rest of the frame to the checkpoint, as a game at any real frame rate does.
constexpr int checkpointBound = 32;
constexpr auto framePeriod = std::chrono::milliseconds(2);

void BM_Store_FrameWaitWhileCheckpointing(benchmark::State& state) {
    auto store = openStore("checkpoints.db", {.checkpointPages = checkpointBound});
    const auto keys = makeKeys(4);
    std::string text(1024, 'c');
    Samples samples(static_cast<std::size_t>(state.max_iterations));
    auto next = Clock::now();
    int n = 0;
    for (auto _ : state) {
        std::this_thread::sleep_until(next);
        next += framePeriod;
        text[static_cast<std::size_t>(n) % text.size()] = static_cast<char>('a' + n % 26);
        auto start = Clock::now();
        for (const auto& key : keys) store->setInt(key, n);
        store->setString("journal", text);
        store->commitFrame();
        auto took = Clock::now() - start;
        state.SetIterationTime(std::chrono::duration<double>(took).count());
        samples.add(took);
        ++n;
    }
    samples.report(state);
    state.counters["checkpoints"] = static_cast<double>(store->stats().checkpoints);
}
BENCHMARK(BM_Store_FrameWaitWhileCheckpointing)
    ->UseManualTime()
    ->Iterations(3000)
    ->Unit(benchmark::kMicrosecond);

// The same frames with SQLite's own checkpoints, run inside the commit that crosses the bound.
void BM_Baseline_RawSqliteCheckpointInFrame(benchmark::State& state) {
    RawStore raw(benchDir().file("checkpoints-raw.db"), checkpointBound);
    const auto keys = makeKeys(4);
    std::string text(1024, 'c');
    Samples samples(static_cast<std::size_t>(state.max_iterations));
    auto next = Clock::now();
    int n = 0;
    for (auto _ : state) {
        std::this_thread::sleep_until(next);
        next += framePeriod;
        text[static_cast<std::size_t>(n) % text.size()] = static_cast<char>('a' + n % 26);
        auto start = Clock::now();
        raw.begin();
        for (const auto& key : keys) raw.set(key, n);
        raw.set("journal", text);
        raw.commit();
        auto took = Clock::now() - start;
        state.SetIterationTime(std::chrono::duration<double>(took).count());
        samples.add(took);
        ++n;
    }
    samples.report(state);
}
BENCHMARK(BM_Baseline_RawSqliteCheckpointInFrame)
    ->UseManualTime()
    ->Iterations(3000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
