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

TEST(StoreDurability, CheckpointsKeepTheJournalSmall) {
    TempDir dir;
    const fs::path path = dir / "store.db";
    const fs::path wal = path.string() + "-wal";
    Log log;
    auto store = Store::openFile(path, log, {.checkpointPages = 16});
    std::string text(3000, 'x');
    // Each frame rewrites a page or two; without checkpoints the journal would keep them all.
    constexpr int frames = 1600;
    std::uintmax_t largest = 0;
    for (int frame = 0; frame < frames; ++frame) {
        text[static_cast<std::size_t>(frame) % text.size()] = static_cast<char>('a' + frame % 26);
        store->setString("text", text);
        store->setInt("frame", frame);
        ASSERT_TRUE(store->commitFrame());
        largest = std::max(largest, fs::file_size(wal));
        // A game leaves most of each frame to the checkpoint thread; this loop does so every
        // eight frames (back-to-back commits would never let a checkpoint catch up).
        if (frame % 8 == 7) {
            ASSERT_TRUE(store->waitForCheckpoints(std::chrono::seconds(10)));
        }
    }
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
    std::string text(3000, 'x');
    constexpr int frames = 1500;
    std::uintmax_t largest = 0;
    for (int frame = 0; frame < frames; ++frame) {
        text[static_cast<std::size_t>(frame) % text.size()] = static_cast<char>('a' + frame % 26);
        store->setString("text", text);
        ASSERT_TRUE(store->commitFrame());
        largest = std::max(largest, fs::file_size(wal));
    }
    EXPECT_GT(store->stats().frameCheckpoints, 0u);
    // Without the frame's own checkpoints this journal would hold every frame, 6 MB.
    EXPECT_LT(largest, 8 * 16 * 4120u);
    EXPECT_TRUE(log.lines().empty());
}

}  // namespace
