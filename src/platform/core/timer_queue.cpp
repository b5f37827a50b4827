#include "platform/core/timer_queue.h"

#include <algorithm>
#include <cmath>

namespace engine {
TimerQueue::TimerQueue() : ring_(static_cast<std::size_t>(kBuckets)) {}

void TimerQueue::endDrain() {
    draining_ = false;
    for (const TimerEntry& e : heldBack_) insert(e, bucketOf(e.due));
    heldBack_.clear();
}

void TimerQueue::pullFromOverflow() {
    while (!overflow_.empty() && bucketOf(overflow_.front().due) < cursor_ + kBuckets) {
        std::pop_heap(overflow_.begin(), overflow_.end(), dueLater);
        TimerEntry e = overflow_.back();
        overflow_.pop_back();
        bucket(std::max(bucketOf(e.due), cursor_)).push_back(e);
    }
}

}  // namespace engine
