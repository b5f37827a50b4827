#pragma once
// Template part of timer_queue.h.
#include "platform/core/time.h"

namespace engine {

template <class F>
std::size_t TimerQueue::drain(double now, F&& fire) {
    const std::int64_t last = bucketOf(now + kTimeEpsilon);
    std::size_t fired = 0;
    draining_ = true;
    while (cursor_ <= last) {
        pullFromOverflow();
        auto& b = bucket(cursor_);
        if (!b.empty()) {
            // Swap the bucket out first: `fire` may push into it.
            scratch_.clear();
            scratch_.swap(b);
            for (const TimerEntry& e : scratch_) {
                --size_;
                if (e.due <= now + kTimeEpsilon) {
                    ++fired;
                    fire(e);
                } else {
                    b.push_back(e);  // same bucket, not yet due
                    ++size_;
                }
            }
        }
        if (cursor_ == last) break;  // the current bucket may still fill; keep it
        ++cursor_;
    }
    endDrain();
    return fired;
}

}  // namespace engine
