#pragma once
// Pending timed wake-ups (routine waits, scheduled calls, delayed removals) ordered by the
// moment they are due.
//
// A calendar queue: a ring of buckets 1/128 s wide covering the next 8 s, and a heap for
// anything later. Adding is O(1); a frame touches only the buckets that came due, so a
// hundred thousand sleeping routines cost nothing until their time comes. Entries due in the
// same bucket come out in the order they went in (at bucket granularity that is also the
// order of their due times within a frame, to the 1/128 s).
//
// Buckets are chains of fixed-size chunks from one pool. A drained chunk goes back to the top
// of the pool and is the next one written, so the memory a frame writes is the memory it has
// just read: warm in the cache, and nothing allocated once the pool has grown to fit.
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

// 16 bytes: the kind rides in the top two bits of the slot, so more entries share a cache line.
struct TimerEntry {
    double due;
    std::uint32_t tagged;
    std::uint32_t generation;

    static TimerEntry make(double due, std::uint32_t slot, std::uint32_t generation,
                           std::uint32_t kind) {
        return {due, slot | (kind << 30), generation};
    }
    std::uint32_t slot() const { return tagged & 0x3FFFFFFFu; }
    std::uint32_t kind() const { return tagged >> 30; }
};

class TimerQueue {
public:
    TimerQueue();
    ~TimerQueue();
    TimerQueue(const TimerQueue&) = delete;
    TimerQueue& operator=(const TimerQueue&) = delete;

    void push(const TimerEntry& entry);
    // Takes every entry due at `now` (within kTimeEpsilon) out, in due order by bucket, and
    // passes each to `fire`. Entries that `fire` pushes are held back until the drain is over,
    // so nothing scheduled during a drain can fire in the same one. Returns how many fired.
    template <class F>
    std::size_t drain(double now, F&& fire);
    std::size_t size() const { return size_; }

private:
    static constexpr double kBucketWidth = 1.0 / 128.0;
    static constexpr std::int64_t kBuckets = 1024;
    static_assert((kBuckets & (kBuckets - 1)) == 0);

    struct Chunk {
        static constexpr std::uint32_t kCapacity = 62;  // about 1 KiB a chunk
        TimerEntry entries[kCapacity];
        std::uint32_t count = 0;
        Chunk* next = nullptr;
    };
    struct Bucket {
        Chunk* head = nullptr;
        Chunk* tail = nullptr;
    };

    std::int64_t bucketOf(double t) const;
    // Bucket numbers are never negative and the ring is a power of two: a mask finds the slot.
    Bucket& bucket(std::int64_t b) { return ring_[static_cast<std::size_t>(b) & (kBuckets - 1)]; }
    void append(Bucket& b, const TimerEntry& entry);
    Chunk* takeChunk();
    void release(Chunk* chain);
    void pullFromOverflow();
    void insert(const TimerEntry& entry, std::int64_t dueBucket);
    void endDrain();

    std::vector<Bucket> ring_;
    std::vector<std::unique_ptr<Chunk>> pool_;  // every chunk ever made
    std::vector<Chunk*> freeChunks_;            // a stack: the last one freed is the warmest
    std::vector<TimerEntry> overflow_;          // a min-heap on `due`
    std::vector<TimerEntry> heldBack_;          // pushed while draining, for buckets being drained
    std::int64_t drainLimit_ = 0;
    bool draining_ = false;
    std::int64_t cursor_ = 0;  // the earliest bucket that may hold entries
    std::size_t size_ = 0;
};

}  // namespace engine

#include "platform/core/timer_queue_impl.h"
