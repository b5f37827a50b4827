#pragma once
// Template part of timer_queue.h.
#include <algorithm>

#include "platform/core/time.h"

namespace engine {

// Orders the overflow heap: the earliest entry on top.
inline bool dueLater(const TimerEntry& a, const TimerEntry& b) { return a.due > b.due; }

inline std::int64_t TimerQueue::bucketOf(double t) const {
    // Truncation is the floor here: times are never negative.
    return t <= 0 ? 0 : static_cast<std::int64_t>(t / kBucketWidth);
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
    bucket(b).push_back(entry);
}


template <class F>
std::size_t TimerQueue::drain(double now, F&& fire) {
    const std::int64_t last = bucketOf(now + kTimeEpsilon);
    std::size_t fired = 0;
    draining_ = true;
    drainLimit_ = last;
    while (cursor_ <= last) {
        pullFromOverflow();
        auto& b = bucket(cursor_);
        // In place: whatever `fire` pushes for a bucket up to `last` is held back until the
        // end, so this bucket does not change under the loop.
        std::size_t kept = 0;
        for (std::size_t i = 0; i < b.size(); ++i) {
            const TimerEntry e = b[i];
            if (e.due <= now + kTimeEpsilon) {
                --size_;
                ++fired;
                fire(e);
            } else {
                b[kept++] = e;  // same bucket, not yet due
            }
        }
        b.resize(kept);
        if (cursor_ == last) break;  // the current bucket may still fill; keep it
        ++cursor_;
    }
    endDrain();
    return fired;
}

}  // namespace engine
