// The engine's end of frame, its shutdown and closing the store all commit, and the journal
// stays small while the background thread checkpoints.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/store/store.h"
#include "store_test_util.h"

namespace {

namespace fs = std::filesystem;
using engine::Log;
using engine::Store;
using storetest::RawDb;
using storetest::TempDir;

TEST(StoreDurability, EndOfFrameShutdownAndCloseCommit) {
    TempDir dir;
    const fs::path path = dir / "store.db";
    engine::Engine engine;
    Log log;
    auto store = Store::openFile(path, log);
    engine::Service& service = *store;

    store->setInt("endFrame", 1);
    service.endFrame(engine);
    EXPECT_EQ(RawDb(path).value("endFrame"), "1");

    store->setInt("shutdown", 2);
    service.shutdown(engine);
    EXPECT_EQ(RawDb(path).value("shutdown"), "2");

    store->setInt("closed", 3);
    store.reset();
    EXPECT_FALSE(fs::exists(path.string() + "-wal")) << "closing copies the journal back";
    EXPECT_EQ(RawDb(path).value("closed"), "3");
    EXPECT_TRUE(log.lines().empty());
}

// Commits `frames` frames that each rewrite a page or two (part of a 3,000-character text and
// the frame number), leaving the checkpoint thread time every `pauseEvery` frames (0: never,
// back to back); `largest` is the most the journal grew to.
void rewriteFrames(Store& store, const fs::path& wal, int frames, int pauseEvery,
                   std::uintmax_t& largest) {
    std::string text(3000, 'x');
    largest = 0;
    for (int frame = 0; frame < frames; ++frame) {
        text[static_cast<std::size_t>(frame) % text.size()] = static_cast<char>('a' + frame % 26);
        store.setString("text", text);
        store.setInt("frame", frame);
        ASSERT_TRUE(store.commitFrame());
        largest = std::max(largest, fs::file_size(wal));
        if (pauseEvery > 0 && frame % pauseEvery == pauseEvery - 1) {
            ASSERT_TRUE(store.waitForCheckpoints(std::chrono::seconds(10)));
        }
    }
}

TEST(StoreDurability, CheckpointsKeepTheJournalSmall) {
    TempDir dir;
    const fs::path path = dir / "store.db";
    const fs::path wal = path.string() + "-wal";
    Log log;
    auto store = Store::openFile(path, log, {.checkpointPages = 16});
    // Without checkpoints the journal would keep every frame's pages. A game leaves most of
    // each frame to the checkpoint thread; this does so every eight frames.
    constexpr int frames = 1600;
    std::uintmax_t largest = 0;
    rewriteFrames(*store, wal, frames, 8, largest);
    EXPECT_GT(store->stats().checkpoints, 50u);
    // The bound, and eight frames of a few pages, each page 4 KiB plus its frame header.
    EXPECT_LT(largest, (16 + 8 * 3) * 4120u) << "the journal was not started over";
    EXPECT_EQ(RawDb(path).value("frame"), std::to_string(frames - 1));
    EXPECT_TRUE(log.lines().empty());
}

TEST(StoreDurability, BackToBackCommitsStillStartTheJournalOver) {
    TempDir dir;
    const fs::path path = dir / "store.db";
    const fs::path wal = path.string() + "-wal";
    Log log;
    auto store = Store::openFile(path, log, {.checkpointPages = 16});
    std::uintmax_t largest = 0;
    rewriteFrames(*store, wal, 1500, 0, largest);
    EXPECT_GT(store->stats().frameCheckpoints, 0u);
    // Without the frame's own checkpoints this journal would hold every frame, 6 MB.
    EXPECT_LT(largest, 8 * 16 * 4120u);
    EXPECT_TRUE(log.lines().empty());
}

}  // namespace
