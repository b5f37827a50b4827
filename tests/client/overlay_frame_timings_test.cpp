/*
 * Checks the frame-time statistics on small hand-made samples, then the bounded history that
 * supplies them by recording more frames than it can hold.
 */
#include <numeric>
#include <vector>

#include <gtest/gtest.h>

#include "client/overlay/frame_timings.h"

namespace {

TEST(OverlayFrameTimings, MedianAndP99) {
    std::vector<float> hundred(100);
    std::iota(hundred.begin(), hundred.end(), 1.f);  // 1..100
    std::vector<float> spiky(200, 16.f);
    spiky[7] = spiky[90] = 40.f;  // two slow frames in 200: within the slowest 1%
    spiky[150] = 80.f;
    struct Case {
        const char* what;
        std::vector<float> samples;
        float median, p99, max;
    };
    // An even count takes the mean of the middle two: 2 and 3 give 2.5. The 99th percentile is a
    // real sample, not a blend: in the 200 frames it is the 198th in order, the first 40 after 197
    // values of 16.
    const Case cases[] = {
        {"no frames", {}, 0, 0, 0},
        {"one frame", {5}, 5, 5, 5},
        {"even count", {4, 1, 3, 2}, 2.5f, 4, 4},
        {"1..100", hundred, 50.5f, 99, 100},
        {"three slow frames in 200", spiky, 16, 40, 80},
    };
    for (const Case& c : cases) {
        const client::TimingStats s = client::timingStats(c.samples);
        EXPECT_FLOAT_EQ(s.median, c.median) << c.what;
        EXPECT_FLOAT_EQ(s.p99, c.p99) << c.what;
        EXPECT_FLOAT_EQ(s.max, c.max) << c.what;
    }
}

TEST(OverlayFrameTimings, KeepsTheLastFramesOldestFirst) {
    client::FrameTimings t;
    std::vector<float> sim;
    t.record({1, 10});
    t.record({2, 20});
    t.simulation(sim);
    EXPECT_EQ(sim, (std::vector<float>{1, 2}));

    for (int i = 3; i <= 300; ++i) t.record({float(i), float(i) * 10});
    EXPECT_EQ(t.size(), client::kFrameHistory);
    // The vector still holds the two values from before; the size check shows they are replaced,
    // not added to.
    t.simulation(sim);
    ASSERT_EQ(sim.size(), client::kFrameHistory);
    // With 300 frames recorded, the oldest one kept is 300 minus the capacity plus 1.
    EXPECT_EQ(sim.front(), 300.f - client::kFrameHistory + 1);
    EXPECT_EQ(sim.back(), 300.f);
    std::vector<float> draw;
    t.draw(draw);
    EXPECT_EQ(draw.back(), 3000.f);
    EXPECT_FLOAT_EQ(t.simulationStats().max, 300.f);
}

}  // namespace
