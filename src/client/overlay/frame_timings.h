#pragma once
// The last frames' timings for the developer overlay: how long the simulation (the engine's
// frame) and the drawing took, kept in a ring of kFrameHistory frames, with the median and the
// 99th percentile of each (the frames a player notices are the slow ones).
#include <array>
#include <cstddef>
#include <span>
#include <vector>

namespace client {

struct FrameTiming {
    float simulationMs = 0;
    float drawMs = 0;
};

inline constexpr std::size_t kFrameHistory = 240;

struct TimingStats {
    float median = 0;
    float p99 = 0;  // nearest rank: no more than 1% of the frames took longer
    float max = 0;
};

// Of any set of samples (empty: all zero).
TimingStats timingStats(std::span<const float> samples);

class FrameTimings {
public:
    void record(FrameTiming timing);
    std::size_t size() const { return count_; }
    // The kept frames, oldest first, into `out` (replacing what it held).
    void simulation(std::vector<float>& out) const { ordered(simulation_, out); }
    void draw(std::vector<float>& out) const { ordered(draw_, out); }
    TimingStats simulationStats() const;
    TimingStats drawStats() const;

private:
    using Ring = std::array<float, kFrameHistory>;
    void ordered(const Ring& ring, std::vector<float>& out) const;

    Ring simulation_{};
    Ring draw_{};
    std::size_t next_ = 0;  // where the next frame goes
    std::size_t count_ = 0;
    mutable std::vector<float> scratch_;
};

}  // namespace client
