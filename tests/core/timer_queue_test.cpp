// The timer queue on its own: every entry fires exactly once, in the first drain at or after
// its due time, however entries share buckets and chunks, sit beyond the ring, or are pushed
// while a drain is running.
#include <gtest/gtest.h>

#include <map>

#include "platform/core/random.h"
#include "platform/core/timer_queue.h"

namespace {

using engine::TimerEntry;
using engine::TimerQueue;

TEST(TimerQueue, EveryEntryFiresOnceAndNeverEarly) {
    struct Case {
        const char* what;
        int entries;
        double spread;  // due times are spread over this many seconds
        double step;    // drain every `step` seconds
    };
    const Case cases[] = {
        {"many in one bucket (several chunks)", 500, 0.005, 1.0 / 60},
        {"across the ring", 3000, 7.5, 1.0 / 60},
        {"beyond the ring", 2000, 40.0, 0.25},
        {"drains far apart", 1000, 3.0, 0.9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TimerQueue q;
        engine::Random r(11);
        std::map<std::uint32_t, double> due;
        for (int i = 0; i < c.entries; ++i) {
            const double t = r.range(0.f, 1.f) * c.spread;
            due[static_cast<std::uint32_t>(i)] = t;
            q.push(TimerEntry::make(t, static_cast<std::uint32_t>(i), 1, 0));
        }
        std::map<std::uint32_t, int> fired;
        double previous = -1;
        for (double now = 0; now <= c.spread + 1; now += c.step) {
            q.drain(now, [&](const TimerEntry& e) {
                ++fired[e.slot()];
                EXPECT_LE(e.due, now + engine::kTimeEpsilon) << "fired early";
                EXPECT_GT(e.due, previous + engine::kTimeEpsilon)
                    << "fired late: it was due at an earlier drain";
            });
            previous = now;
        }
        EXPECT_EQ(fired.size(), due.size());
        for (auto& [slot, n] : fired) EXPECT_EQ(n, 1) << slot;
        EXPECT_EQ(q.size(), 0u);
    }
}

TEST(TimerQueue, WhatADrainPushesWaitsForTheNextDrain) {
    TimerQueue q;
    q.push(TimerEntry::make(0.01, 1, 1, 0));
    int chained = 0;
    auto fire = [&](const TimerEntry& e) {
        ++chained;
        // Due at once, and due a little later but before this drain's time: neither may fire now.
        q.push(TimerEntry::make(e.due, e.slot() + 1, 1, 0));
        q.push(TimerEntry::make(e.due + 0.001, e.slot() + 100, 1, 0));
    };
    EXPECT_EQ(q.drain(0.5, fire), 1u);
    EXPECT_EQ(chained, 1);
    EXPECT_EQ(q.size(), 2u);
    EXPECT_EQ(q.drain(0.5, [](const TimerEntry&) {}), 2u);
}

}  // namespace
