/*
 * Keeps the timer queue's chunk pool, held-back entries and overflow heap in step with the ring
 * that push and drain work on.
 */
#include "platform/core/timer_queue.h"

namespace engine {

TimerQueue::TimerQueue() : ring_(static_cast<std::size_t>(kBuckets)) {}
TimerQueue::~TimerQueue() = default;

void TimerQueue::release(Chunk* chain) {
    while (chain) {
        Chunk* next = chain->next;
        freeChunks_.push_back(chain);
        chain = next;
    }
}

// These entries go through insert, not push, because push already counted them in size_ when it
// held them back.
void TimerQueue::endDrain() {
    draining_ = false;
    for (const TimerEntry& e : heldBack_) insert(e, bucketOf(e.due));
    heldBack_.clear();
}

void TimerQueue::pullFromOverflow() {
    while (!overflow_.empty() && bucketOf(overflow_.front().due) < cursor_ + kBuckets) {
        std::pop_heap(overflow_.begin(), overflow_.end(), dueLater);
        const TimerEntry e = overflow_.back();
        overflow_.pop_back();
        append(bucket(std::max(bucketOf(e.due), cursor_)), e);
    }
}

}  // namespace engine
