// The store's cost on the frame: what a commit of a few writes, and of a thousand, costs the
// main thread, and how long a frame waits for the store while checkpoints run.
//
// Each store benchmark has a baseline in the same run: raw SQLite doing the same transaction
// with the same settings (WAL, synchronous=FULL, checkpoints inside the commit as SQLite does
// them), and the disk's own write-and-sync of a page, which is the floor for any durable
// commit. Every iteration is one frame, timed by hand; the counters give the 50th and 99th
// percentile and the slowest frame in microseconds, and how many frames took over 1 ms.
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

#include "bench_smoke.h"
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
    void add(Clock::duration d) {
        us_.push_back(std::chrono::duration<double, std::micro>(d).count());
    }
    void report(benchmark::State& state) {
        if (us_.empty()) return;
        std::sort(us_.begin(), us_.end());
        auto at = [&](double q) {
            return us_[static_cast<std::size_t>(q * static_cast<double>(us_.size() - 1))];
        };
        state.counters["p50_us"] = at(0.50);
        state.counters["p99_us"] = at(0.99);
        state.counters["max_us"] = us_.back();
        state.counters["over_1ms"] =
            static_cast<double>(us_.end() - std::upper_bound(us_.begin(), us_.end(), 1000.0));
    }

private:
    std::vector<double> us_;
};

// Frames start every 2 ms (a game at 500 frames per second), and only the frame's own work
// is timed: the rest of the period is the game's, which a game at any real frame rate leaves
// longer still, and in which the background checkpoints run.
constexpr auto framePeriod = std::chrono::milliseconds(2);

// Runs `frame` once per iteration, paced (unless `backToBack`) and timed by hand.
template <class Frame>
void timeFrames(benchmark::State& state, Frame&& frame, bool backToBack = false) {
    Samples samples(static_cast<std::size_t>(state.max_iterations));
    auto next = Clock::now();
    int n = 0;
    for (auto _ : state) {
        if (!backToBack) std::this_thread::sleep_until(next);
        next += framePeriod;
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

void storeFrameOf5Writes(benchmark::State& state, bool backToBack) {
    auto store = openStore(backToBack ? "five-back-to-back.db" : "five.db");
    const auto keys = makeKeys(5);
    timeFrames(
        state,
        [&](int n) {
            for (const auto& key : keys) store->setInt(key, n);
            store->commitFrame();
        },
        backToBack);
    state.counters["commits"] = static_cast<double>(store->stats().commits);
    state.counters["frame_checkpoints"] = static_cast<double>(store->stats().frameCheckpoints);
}

void rawFrameOf5Writes(benchmark::State& state, bool backToBack) {
    RawStore raw(benchDir().file(backToBack ? "five-raw-back-to-back.db" : "five-raw.db"),
                 engine::StoreOptions{}.checkpointPages);
    const auto keys = makeKeys(5);
    timeFrames(
        state,
        [&](int n) {
            raw.begin();
            for (const auto& key : keys) raw.set(key, n);
            raw.commit();
        },
        backToBack);
}

void BM_Store_FrameOf5Writes(benchmark::State& state) {
    storeFrameOf5Writes(state, false);
}
void BM_Baseline_RawSqliteFrameOf5Writes(benchmark::State& state) {
    rawFrameOf5Writes(state, false);
}
BENCHMARK(BM_Store_FrameOf5Writes)
    ->UseManualTime()
    ->Iterations(benchsmoke::iterations(3000))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Baseline_RawSqliteFrameOf5Writes)
    ->UseManualTime()
    ->Iterations(benchsmoke::iterations(3000))
    ->Unit(benchmark::kMicrosecond);

// The same with no pause between frames, which no game does: the disk syncs faster when it
// never idles, and the background checkpoint never quite catches up, so the frame runs a short
// one itself now and then (counted as frame_checkpoints).
void BM_Store_FrameOf5WritesBackToBack(benchmark::State& state) {
    storeFrameOf5Writes(state, true);
}
void BM_Baseline_RawSqliteFrameOf5WritesBackToBack(benchmark::State& state) {
    rawFrameOf5Writes(state, true);
}
BENCHMARK(BM_Store_FrameOf5WritesBackToBack)
    ->UseManualTime()
    ->Iterations(benchsmoke::iterations(3000))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Baseline_RawSqliteFrameOf5WritesBackToBack)
    ->UseManualTime()
    ->Iterations(benchsmoke::iterations(3000))
    ->Unit(benchmark::kMicrosecond);

// What the disk charges for writing one journal frame (a page and its header) and syncing it,
// by itself: appended, as a commit does while the journal grows, and overwriting, as a commit
// does once it has started over; paced like the frames, and back to back.
void diskSync(benchmark::State& state, bool append, bool backToBack) {
    fs::path path = benchDir().file(append ? "append.bin" : "overwrite.bin");
    int fd = ::open(path.c_str(), O_CREAT | O_RDWR | O_TRUNC | O_CLOEXEC, 0644);
    std::vector<char> page(4096 + 24, 'p');
    auto offset = [&](int i) {
        return static_cast<off_t>(static_cast<std::size_t>(i) * page.size());
    };
    if (!append) {
        for (int i = 0; i < 64; ++i) (void)!pwrite(fd, page.data(), page.size(), offset(i));
        fdatasync(fd);
    }
    timeFrames(
        state,
        [&](int n) {
            (void)!pwrite(fd, page.data(), page.size(), offset(append ? n : n % 64));
            fdatasync(fd);
        },
        backToBack);
    ::close(fd);
}
void BM_Baseline_DiskAppendPageAndSync(benchmark::State& state) {
    diskSync(state, true, false);
}
void BM_Baseline_DiskOverwritePageAndSync(benchmark::State& state) {
    diskSync(state, false, false);
}
void BM_Baseline_DiskAppendPageAndSyncBackToBack(benchmark::State& state) {
    diskSync(state, true, true);
}
void BM_Baseline_DiskOverwritePageAndSyncBackToBack(benchmark::State& state) {
    diskSync(state, false, true);
}
BENCHMARK(BM_Baseline_DiskAppendPageAndSync)
    ->UseManualTime()
    ->Iterations(benchsmoke::iterations(1000))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Baseline_DiskOverwritePageAndSync)
    ->UseManualTime()
    ->Iterations(benchsmoke::iterations(1000))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Baseline_DiskAppendPageAndSyncBackToBack)
    ->UseManualTime()
    ->Iterations(benchsmoke::iterations(1000))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Baseline_DiskOverwritePageAndSyncBackToBack)
    ->UseManualTime()
    ->Iterations(benchsmoke::iterations(1000))
    ->Unit(benchmark::kMicrosecond);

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
BENCHMARK(BM_Store_FrameOf1000Writes)
    ->UseManualTime()
    ->Iterations(benchsmoke::iterations(300))
    ->Unit(benchmark::kMicrosecond);

void BM_Baseline_RawSqliteFrameOf1000Writes(benchmark::State& state) {
    RawStore raw(benchDir().file("thousand-raw.db"), engine::StoreOptions{}.checkpointPages);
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
    ->Iterations(benchsmoke::iterations(300))
    ->Unit(benchmark::kMicrosecond);

// ---- (3) frames while checkpoints run ---------------------------------------------------------

// A few writes a frame, one of them a kilobyte of text, so that the journal crosses a low
// checkpoint bound every dozen frames and checkpoints run all the time.
constexpr int checkpointBound = 32;

void storeFramesWithCheckpoints(benchmark::State& state, const char* file, int bound) {
    auto store = openStore(file, {.checkpointPages = bound});
    const auto keys = makeKeys(4);
    std::string text(1024, 'c');
    timeFrames(state, [&](int n) {
        text[static_cast<std::size_t>(n) % text.size()] = static_cast<char>('a' + n % 26);
        for (const auto& key : keys) store->setInt(key, n);
        store->setString("journal", text);
        store->commitFrame();
    });
    state.counters["checkpoints"] = static_cast<double>(store->stats().checkpoints);
    state.counters["frame_checkpoints"] = static_cast<double>(store->stats().frameCheckpoints);
}

void BM_Store_FrameWaitWhileCheckpointing(benchmark::State& state) {
    storeFramesWithCheckpoints(state, "checkpoints.db", checkpointBound);
}
BENCHMARK(BM_Store_FrameWaitWhileCheckpointing)
    ->UseManualTime()
    ->Iterations(benchsmoke::iterations(3000))
    ->Unit(benchmark::kMicrosecond);

// The same frames with no checkpoint at all (a bound they never reach): what the disk alone
// makes frames wait, against which the checkpoints' share shows.
void BM_Baseline_StoreWithoutCheckpoints(benchmark::State& state) {
    storeFramesWithCheckpoints(state, "no-checkpoints.db", 1'000'000);
}
BENCHMARK(BM_Baseline_StoreWithoutCheckpoints)
    ->UseManualTime()
    ->Iterations(benchsmoke::iterations(3000))
    ->Unit(benchmark::kMicrosecond);

// The same frames with SQLite's own checkpoints, run inside the commit that crosses the bound.
void BM_Baseline_RawSqliteCheckpointInFrame(benchmark::State& state) {
    RawStore raw(benchDir().file("checkpoints-raw.db"), checkpointBound);
    const auto keys = makeKeys(4);
    std::string text(1024, 'c');
    timeFrames(state, [&](int n) {
        text[static_cast<std::size_t>(n) % text.size()] = static_cast<char>('a' + n % 26);
        raw.begin();
        for (const auto& key : keys) raw.set(key, n);
        raw.set("journal", text);
        raw.commit();
    });
}
BENCHMARK(BM_Baseline_RawSqliteCheckpointInFrame)
    ->UseManualTime()
    ->Iterations(benchsmoke::iterations(3000))
    ->Unit(benchmark::kMicrosecond);

}  // namespace
