#include "platform/core/timer_queue.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
bool later(const TimerEntry& a, const TimerEntry& b) { return a.due > b.due; }
}  // namespace

TimerQueue::TimerQueue() : ring_(static_cast<std::size_t>(kBuckets)) {}

std::int64_t TimerQueue::bucketOf(double t) const {
    return t <= 0 ? 0 : static_cast<std::int64_t>(std::floor(t / kBucketWidth));
}

void TimerQueue::push(const TimerEntry& entry) {
    ++size_;
    if (draining_) {
        heldBack_.push_back(entry);
        return;
    }
    insert(entry);
}

void TimerQueue::endDrain() {
    draining_ = false;
    for (const TimerEntry& e : heldBack_) insert(e);
    heldBack_.clear();
}

void TimerQueue::insert(const TimerEntry& entry) {
    std::int64_t b = std::max(bucketOf(entry.due), cursor_);
    if (b >= cursor_ + kBuckets) {
        overflow_.push_back(entry);
        std::push_heap(overflow_.begin(), overflow_.end(), later);
        return;
    }
    bucket(b).push_back(entry);
}

void TimerQueue::pullFromOverflow() {
    while (!overflow_.empty() && bucketOf(overflow_.front().due) < cursor_ + kBuckets) {
        std::pop_heap(overflow_.begin(), overflow_.end(), later);
        TimerEntry e = overflow_.back();
        overflow_.pop_back();
        bucket(std::max(bucketOf(e.due), cursor_)).push_back(e);
    }
}

}  // namespace engine
