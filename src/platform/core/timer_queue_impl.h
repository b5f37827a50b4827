#pragma once
// Inline and template part of timer_queue.h.
#include <algorithm>

#include "platform/core/time.h"

namespace engine {

// Orders the overflow heap: the earliest entry on top.
inline bool dueLater(const TimerEntry& a, const TimerEntry& b) {
    return a.due > b.due;
}

inline std::int64_t TimerQueue::bucketOf(double t) const {
    // Truncation is the floor here: times are never negative.
    return t <= 0 ? 0 : static_cast<std::int64_t>(t / kBucketWidth);
}

inline TimerQueue::Chunk* TimerQueue::takeChunk() {
    if (freeChunks_.empty()) {
        pool_.push_back(std::make_unique<Chunk>());
        return pool_.back().get();
    }
    Chunk* c = freeChunks_.back();
    freeChunks_.pop_back();
    c->count = 0;
    c->next = nullptr;
    return c;
}

inline void TimerQueue::append(Bucket& b, const TimerEntry& entry) {
    if (!b.tail || b.tail->count == Chunk::kCapacity) {
        Chunk* c = takeChunk();
        (b.tail ? b.tail->next : b.head) = c;
        b.tail = c;
    }
    b.tail->entries[b.tail->count++] = entry;
}

inline void TimerQueue::push(const TimerEntry& entry) {
    ++size_;
    const std::int64_t b = bucketOf(entry.due);
    if (draining_ && b <= drainLimit_) {
        heldBack_.push_back(entry);
        return;
    }
    insert(entry, b);
}

inline void TimerQueue::insert(const TimerEntry& entry, std::int64_t dueBucket) {
    const std::int64_t b = std::max(dueBucket, cursor_);
    if (b >= cursor_ + kBuckets) {
        overflow_.push_back(entry);
        std::push_heap(overflow_.begin(), overflow_.end(), dueLater);
        return;
    }
    append(bucket(b), entry);
}

template <class F>
std::size_t TimerQueue::drain(double now, F&& fire) {
    const std::int64_t last = bucketOf(now + kTimeEpsilon);
    std::size_t fired = 0;
    draining_ = true;
    drainLimit_ = last;
    while (cursor_ <= last) {
        pullFromOverflow();
        Bucket& b = bucket(cursor_);
        if (b.head) {
            // In place: entries not yet due are packed to the front of the chain, the empty
            // chunks after them go back to the pool. `fire` cannot touch this bucket: what it
            // pushes for a bucket up to `last` is held back until the end.
            Chunk* write = b.head;
            std::uint32_t at = 0;
            std::size_t kept = 0;
            for (Chunk* read = b.head; read; read = read->next) {
                for (std::uint32_t i = 0; i < read->count; ++i) {
                    const TimerEntry e = read->entries[i];
                    if (e.due <= now + kTimeEpsilon) {
                        --size_;
                        ++fired;
                        fire(e);
                        continue;
                    }
                    if (at == Chunk::kCapacity) {
                        write->count = at;
                        write = write->next;
                        at = 0;
                    }
                    write->entries[at++] = e;
                    ++kept;
                }
            }
            if (kept == 0) {
                release(b.head);
                b.head = b.tail = nullptr;
            } else {
                write->count = at;
                release(write->next);
                write->next = nullptr;
                b.tail = write;
            }
        }
        if (cursor_ == last) break;  // the current bucket may still fill; keep it
        ++cursor_;
    }
    endDrain();
    return fired;
}

}  // namespace engine
