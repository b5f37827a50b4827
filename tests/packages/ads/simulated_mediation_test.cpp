// The simulated advertising network: fill settings, records and log lines, never blocking,
// finished rewarded videos on a later frame, repeatable fills.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/packages/ads/simulated_mediation.h"

namespace {

using engine::AdvertCall;
using engine::AdvertRecord;
using engine::AdvertResult;
using engine::Log;
using engine::LogLevel;
using engine::SimulatedMediation;

using Call = AdvertCall;
using Result = AdvertResult;

// Follows one placement through load, show and finish, then compares the full history. Queries and
// refused calls are recorded like the rest.
TEST(SimulatedMediation, RewardedVideoLifecycle) {
    Log log;
    SimulatedMediation ads(log);  // default: everything fills
    std::vector<int> finished;
    ads.setRewardedFinished([&](int placement) { finished.push_back(placement); });

    ads.beginFrame();
    EXPECT_FALSE(ads.isRewardedAvailable(2));
    ads.loadRewarded(2);
    // A repeated load is answered with AlreadyLoaded and does not stack: a single show below uses
    // up what is there.
    ads.loadRewarded(2);
    EXPECT_TRUE(ads.isRewardedAvailable(2));
    ads.showRewarded(2);
    EXPECT_FALSE(ads.isRewardedAvailable(2));  // used up by the show
    ads.showRewarded(2);                       // nothing loaded now: refused
    EXPECT_TRUE(finished.empty());             // the show returned at once

    // The finish is delivered here, at the start of the next frame, and not from inside
    // showRewarded. The refused second show queued nothing, so the listener hears of placement 2
    // once.
    ads.beginFrame();
    EXPECT_EQ(finished, std::vector<int>{2});
    ads.beginFrame();
    EXPECT_EQ(finished, std::vector<int>{2});  // reported once

    const std::vector<AdvertRecord> expected = {
        {Call::IsRewardedAvailable, 2, Result::NotAvailable},
        {Call::LoadRewarded, 2, Result::Loaded},
        {Call::LoadRewarded, 2, Result::AlreadyLoaded},
        {Call::IsRewardedAvailable, 2, Result::Available},
        {Call::ShowRewarded, 2, Result::Shown},
        {Call::IsRewardedAvailable, 2, Result::NotAvailable},
        {Call::ShowRewarded, 2, Result::NotLoaded},
        {Call::Finished, 2, Result::Finished},
    };
    EXPECT_EQ(ads.records(), expected);
    // Line i of the log belongs to record i, which the indexes below rely on. An assert, because
    // they would run past the end of a shorter log.
    ASSERT_EQ(log.lines().size(), expected.size());  // one line per call
    EXPECT_EQ(log.lines()[4].text, "adverts: show rewarded 2: shown");
    EXPECT_EQ(log.lines()[6].text, "adverts: show rewarded 2: refused, nothing loaded");
    EXPECT_EQ(log.lines()[6].level, LogLevel::Warning);
    EXPECT_EQ(log.lines()[7].text, "adverts: rewarded video 2: finished");
}

// Chances of 0 and 1 leave nothing to luck, so each row has one exact outcome whatever the seed.
TEST(SimulatedMediation, FillSettings) {
    struct Case {
        const char* name;
        // Used for placements that have no entry in fills.
        float defaultFill;
        std::vector<std::pair<int, float>> fills;
        Result load3;  // rewarded load of placement 3
        Result show4;  // interstitial show of placement 4
    };
    // In the last row 7 is taken as 1 and -2 as 0, so placement 3 fills and placement 4 does not,
    // although the default of 0.5 would leave both to chance.
    const std::vector<Case> cases = {
        {"default: everything fills", 1.0f, {}, Result::Loaded, Result::Shown},
        {"nothing fills", 0.0f, {}, Result::NoFill, Result::NoFill},
        {"one placement never fills", 1.0f, {{3, 0.0f}}, Result::NoFill, Result::Shown},
        {"one placement always fills", 0.0f, {{4, 1.0f}}, Result::NoFill, Result::Shown},
        {"out-of-range chances clamp",
         0.5f,
         {{3, 7.0f}, {4, -2.0f}},
         Result::Loaded,
         Result::NoFill},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log log;
        SimulatedMediation ads(log);
        ads.setDefaultFill(c.defaultFill);
        for (auto [placement, chance] : c.fills) ads.setFill(placement, chance);
        ads.loadRewarded(3);
        // An interstitial has no separate load here: whether it fills is settled by the show
        // itself.
        ads.showInterstitial(4);
        const std::vector<AdvertRecord> expected = {{Call::LoadRewarded, 3, c.load3},
                                                    {Call::ShowInterstitial, 4, c.show4}};
        EXPECT_EQ(ads.records(), expected);
        // Has to come after the comparison above, because the query adds a record of its own.
        EXPECT_EQ(ads.isRewardedAvailable(3), c.load3 == Result::Loaded);
    }
}

// A refusal leaves a record and a log line but queues no finish, so the listener stays silent on
// the next frame.
TEST(SimulatedMediation, RefusedCallsDoNothingElse) {
    Log log;
    SimulatedMediation ads(log);
    std::vector<int> finished;
    ads.setRewardedFinished([&](int placement) { finished.push_back(placement); });
    ads.showRewarded(3);  // never loaded
    ads.loadRewarded(-1);
    ads.showRewarded(-1);
    ads.showInterstitial(-1);
    EXPECT_FALSE(ads.isRewardedAvailable(-1));
    ads.beginFrame();
    EXPECT_TRUE(finished.empty());
    const std::vector<AdvertRecord> expected = {
        {Call::ShowRewarded, 3, Result::NotLoaded},
        {Call::LoadRewarded, -1, Result::BadPlacement},
        {Call::ShowRewarded, -1, Result::BadPlacement},
        {Call::ShowInterstitial, -1, Result::BadPlacement},
        {Call::IsRewardedAvailable, -1, Result::BadPlacement},
    };
    EXPECT_EQ(ads.records(), expected);
    // A bad placement is logged as an error, while showing a valid one with nothing loaded is a
    // warning.
    EXPECT_EQ(log.lines()[1].level, LogLevel::Error);
    EXPECT_EQ(log.lines()[1].text, "adverts: load rewarded -1: refused, no such placement");
}

// Videos finish in the order shown, 4 and then 3. The listener shows placement 2 while 4 is being
// reported, and that one has to wait for the following frame: if the same beginFrame also handled
// it, the first check would already find 2 in the list.
TEST(SimulatedMediation, FinishedVideosArriveInOrderAndReentrantShowsWaitAFrame) {
    Log log;
    SimulatedMediation ads(log);
    std::vector<int> finished;
    ads.setRewardedFinished([&](int placement) {
        finished.push_back(placement);
        if (placement == 4) {  // show another from inside the listener
            ads.loadRewarded(2);
            ads.showRewarded(2);
        }
    });
    for (int p : {4, 3}) ads.loadRewarded(p);
    ads.showRewarded(4);
    ads.showRewarded(3);
    ads.beginFrame();
    EXPECT_EQ(finished, (std::vector<int>{4, 3}));
    ads.beginFrame();
    EXPECT_EQ(finished, (std::vector<int>{4, 3, 2}));

    // Fire and forget: no listener, the video still finishes and is recorded.
    ads.setRewardedFinished({});
    ads.loadRewarded(5);
    ads.showRewarded(5);
    ads.beginFrame();
    EXPECT_EQ(ads.records().back(), (AdvertRecord{Call::Finished, 5, Result::Finished}));
}

// Fills drawn from the seed: the same seed and calls give the same results; the chance shows.
TEST(SimulatedMediation, PartialFillIsRepeatableForASeed) {
    // Builds a new log and network for each run, so the seed is all that can differ between two
    // results.
    auto run = [](std::uint64_t seed) {
        Log log;
        SimulatedMediation ads(log, seed);
        ads.setDefaultFill(0.25f);
        // Gives placements 0 to 4 eighty shows each, all at the default chance.
        for (int i = 0; i < 400; ++i) ads.showInterstitial(i % 5);
        return ads.records();
    };
    const auto a = run(7);
    EXPECT_EQ(a, run(7));
    // Calls and placements are the same in both runs, so a difference can come only from the fills
    // drawn.
    EXPECT_NE(a, run(8));
    const auto shown = std::count_if(
        a.begin(), a.end(), [](const AdvertRecord& r) { return r.result == Result::Shown; });
    // 400 x 0.25 is 100, with a standard deviation of about 8.7. The bounds lie 40 to either side,
    // wide enough for another generator or seed, yet they rule out a chance that is ignored.
    EXPECT_GT(shown, 60);  // about 100 of 400
    EXPECT_LT(shown, 140);
}

}  // namespace
