/*
 * Keeps the newest frame times in a pair of rings that share one write position. The stats methods
 * copy a ring into scratch_, sort the copy and pass it to statsOfSorted, so the rings keep their
 * time order. Both use the same scratch_, so these const calls must not overlap on one object.
 */
#include "client/overlay/frame_timings.h"

#include <algorithm>
#include <cmath>

namespace client {

namespace {

TimingStats statsOfSorted(std::span<const float> sorted) {
    TimingStats s;
    if (sorted.empty()) return s;
    const std::size_t n = sorted.size();
    s.median = n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) * 0.5f;
    // With 240 samples, 0.99 * 240 = 237.6 rounds up to rank 238, index 237, leaving two slower
    // frames (0.83%).
    const auto rank = static_cast<std::size_t>(std::ceil(0.99 * static_cast<double>(n)));
    s.p99 = sorted[std::clamp<std::size_t>(rank, 1, n) - 1];
    s.max = sorted.back();
    return s;
}

}  // namespace

TimingStats timingStats(std::span<const float> samples) {
    std::vector<float> sorted(samples.begin(), samples.end());
    std::sort(sorted.begin(), sorted.end());
    return statsOfSorted(sorted);
}

void FrameTimings::record(FrameTiming timing) {
    simulation_[next_] = timing.simulationMs;
    draw_[next_] = timing.drawMs;
    next_ = (next_ + 1) % kFrameHistory;
    count_ = std::min(count_ + 1, kFrameHistory);
}

void FrameTimings::ordered(const Ring& ring, std::vector<float>& out) const {
    out.clear();
    // Until the ring fills, slot 0 is oldest; after that, next_ is, being overwritten next.
    const std::size_t oldest = count_ < kFrameHistory ? 0 : next_;
    for (std::size_t i = 0; i < count_; ++i) out.push_back(ring[(oldest + i) % kFrameHistory]);
}

TimingStats FrameTimings::simulationStats() const {
    ordered(simulation_, scratch_);
    std::sort(scratch_.begin(), scratch_.end());
    return statsOfSorted(scratch_);
}

TimingStats FrameTimings::drawStats() const {
    ordered(draw_, scratch_);
    std::sort(scratch_.begin(), scratch_.end());
    return statsOfSorted(scratch_);
}

}  // namespace client
