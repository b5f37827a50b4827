#pragma once
// The desktop and headless stand-in for the advertising network (adverts.h).
//
// Fill. Each placement has a chance, from 0 (never fills) to 1 (always fills); a placement
// with no chance of its own uses the default chance. By default everything fills. Chances
// between 0 and 1 are drawn from the service's own seeded `Random`, so the same seed and the
// same calls give the same fills on every run and toolchain; chances of exactly 0 or 1 draw
// nothing. Chances outside [0, 1] are clamped.
//
// Rewarded videos fill when loaded: a load that fills makes the placement available at once,
// a load of a placement that is already available changes nothing, and a show uses the video
// up, so the placement needs another load before it can show again. Interstitials need no
// load: each show draws its fill. A shown rewarded video finishes at the start of the next
// frame (`beginFrame`), when the listener hears of it.
//
// Every call, and every finished video, is kept as a record (call, placement, result) and
// written as one log line, e.g. "adverts: show rewarded 3: shown". A show that cannot happen
// is a warning; a negative placement is an error and does nothing else.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/service.h"
#include "platform/packages/ads/adverts.h"

namespace engine {

enum class AdvertCall {
    LoadRewarded,
    IsRewardedAvailable,
    ShowRewarded,
    ShowInterstitial,
    Finished
};

enum class AdvertResult {
    Loaded,         // load: filled, now available
    AlreadyLoaded,  // load: it was available already
    NoFill,         // load or interstitial show: the network had no advert
    Available,      // is-available: yes
    NotAvailable,   // is-available: no
    Shown,          // show: the advert plays
    NotLoaded,      // rewarded show refused: nothing loaded for the placement
    Finished,       // a shown rewarded video played to its end
    BadPlacement,   // refused: negative placement index
};

struct AdvertRecord {
    AdvertCall call;
    int placement;
    AdvertResult result;
    friend bool operator==(const AdvertRecord&, const AdvertRecord&) = default;
};

std::string_view toString(AdvertCall call);
std::string_view toString(AdvertResult result);

class SimulatedMediation : public Adverts, public Service {
public:
    // `log` must outlive the service.
    explicit SimulatedMediation(Log& log, std::uint64_t seed = 1);

    void setFill(int placement, float chance);
    void setDefaultFill(float chance);
    float fill(int placement) const;

    void loadRewarded(int placement) override;
    bool isRewardedAvailable(int placement) override;
    void showRewarded(int placement) override;
    void showInterstitial(int placement) override;
    void setRewardedFinished(RewardedFinished listener) override;

    // Frame phase 1: rewarded videos shown before this frame finish, in the order shown.
    void beginFrame(Engine&) override { beginFrame(); }
    // The same without an engine, for tools and tests.
    void beginFrame();

    // Every call and finished video so far, oldest first.
    const std::vector<AdvertRecord>& records() const { return records_; }
    void clearRecords() { records_.clear(); }

private:
    bool fills(int placement);
    AdvertResult record(AdvertCall call, int placement, AdvertResult result);

    Log& log_;
    Random random_;
    float defaultFill_ = 1.0f;
    std::map<int, float> fill_;
    std::map<int, bool> loaded_;
    std::vector<int> playing_;    // rewarded videos shown this frame
    std::vector<int> finishing_;  // the ones being reported now
    RewardedFinished listener_;
    std::vector<AdvertRecord> records_;
};

}  // namespace engine
