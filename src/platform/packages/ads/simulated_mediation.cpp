/*
 * Stands in for an advertising network with in-memory state: a load that fills sets a flag for its
 * placement, a rewarded show clears that flag and queues the placement, and `beginFrame` later
 * reports the queue to the listener. Each load, query, show and finish ends in `record`, which
 * stores and logs the outcome. Loads and interstitials draw from one random stream, so adding or
 * reordering calls can change the fills of later ones.
 */
#include "platform/packages/ads/simulated_mediation.h"

#include <algorithm>
#include <utility>

namespace engine {

std::string_view toString(AdvertCall call) {
    switch (call) {
        case AdvertCall::LoadRewarded:
            return "load rewarded";
        case AdvertCall::IsRewardedAvailable:
            return "is rewarded available";
        case AdvertCall::ShowRewarded:
            return "show rewarded";
        case AdvertCall::ShowInterstitial:
            return "show interstitial";
        case AdvertCall::Finished:
            return "rewarded video";
    }
    // Reached only by a value outside the enum, since each enumerator returns above.
    return "?";
}

std::string_view toString(AdvertResult result) {
    switch (result) {
        case AdvertResult::Loaded:
            return "loaded";
        case AdvertResult::AlreadyLoaded:
            return "already loaded";
        case AdvertResult::NoFill:
            return "no fill";
        case AdvertResult::Available:
            return "yes";
        case AdvertResult::NotAvailable:
            return "no";
        case AdvertResult::Shown:
            return "shown";
        case AdvertResult::NotLoaded:
            return "refused, nothing loaded";
        case AdvertResult::Finished:
            return "finished";
        case AdvertResult::BadPlacement:
            return "refused, no such placement";
    }
    return "?";
}

SimulatedMediation::SimulatedMediation(Log& log, std::uint64_t seed) : log_(log), random_(seed) {}

// Affects later draws only: a video already loaded for the placement stays loaded, even when the
// chance drops to 0.
void SimulatedMediation::setFill(int placement, float chance) {
    fill_[placement] = std::clamp(chance, 0.0f, 1.0f);
}

void SimulatedMediation::setDefaultFill(float chance) {
    defaultFill_ = std::clamp(chance, 0.0f, 1.0f);
}

float SimulatedMediation::fill(int placement) const {
    const auto it = fill_.find(placement);
    return it == fill_.end() ? defaultFill_ : it->second;
}

// With a chance of 0.25, a draw of 0.1 fills and a draw of 0.25 does not. The early returns leave
// the random stream untouched, so moving one placement from 1 to 0.5 shifts the draws that other
// placements get.
bool SimulatedMediation::fills(int placement) {
    const float chance = fill(placement);
    if (chance >= 1.0f) return true;
    if (chance <= 0.0f) return false;
    return random_.value() < chance;
}

AdvertResult SimulatedMediation::record(AdvertCall call, int placement, AdvertResult result) {
    records_.push_back({call, placement, result});
    std::string line = "adverts: ";
    line += toString(call);
    line += " " + std::to_string(placement) + ": ";
    line += toString(result);
    switch (result) {
        case AdvertResult::BadPlacement:
            log_.error(line);
            break;
        case AdvertResult::NotLoaded:
            log_.warning(line);
            break;
        default:
            log_.info(line);
            break;
    }
    return result;
}

void SimulatedMediation::loadRewarded(int placement) {
    const AdvertCall call = AdvertCall::LoadRewarded;
    if (placement < 0) {
        record(call, placement, AdvertResult::BadPlacement);
    } else if (loaded_[placement]) {
        record(call, placement, AdvertResult::AlreadyLoaded);
    } else {
        // The lookup in the condition above has already inserted a false entry for a new
        // placement. A no-fill leaves it false, so the next load draws again.
        loaded_[placement] = fills(placement);
        record(call, placement, loaded_[placement] ? AdvertResult::Loaded : AdvertResult::NoFill);
    }
}

bool SimulatedMediation::isRewardedAvailable(int placement) {
    const AdvertCall call = AdvertCall::IsRewardedAvailable;
    if (placement < 0) {
        record(call, placement, AdvertResult::BadPlacement);
        return false;
    }
    // Uses `find` rather than `[]`, so that asking about a placement adds no entry to the map.
    const auto it = loaded_.find(placement);
    const bool available = it != loaded_.end() && it->second;
    record(call, placement, available ? AdvertResult::Available : AdvertResult::NotAvailable);
    return available;
}

void SimulatedMediation::showRewarded(int placement) {
    const AdvertCall call = AdvertCall::ShowRewarded;
    if (placement < 0) {
        record(call, placement, AdvertResult::BadPlacement);
        return;
    }
    const auto it = loaded_.find(placement);
    if (it == loaded_.end() || !it->second) {
        record(call, placement, AdvertResult::NotLoaded);
        return;
    }
    // Cleared at show time, not at the finish: a second show in the same frame is refused, while a
    // new load can fill before this video has ended.
    it->second = false;
    playing_.push_back(placement);
    record(call, placement, AdvertResult::Shown);
}

void SimulatedMediation::showInterstitial(int placement) {
    const AdvertCall call = AdvertCall::ShowInterstitial;
    if (placement < 0) {
        record(call, placement, AdvertResult::BadPlacement);
        return;
    }
    // Neither reads `loaded_` nor queues in `playing_`, so an interstitial leaves a loaded
    // rewarded video alone and the listener never hears of it.
    record(call, placement, fills(placement) ? AdvertResult::Shown : AdvertResult::NoFill);
}

void SimulatedMediation::setRewardedFinished(RewardedFinished listener) {
    listener_ = std::move(listener);
}

void SimulatedMediation::beginFrame() {
    // Swapped out first: a listener that shows another video has it finish next frame.
    finishing_.swap(playing_);
    // The listener is read anew for each video, so a replacement made during one callback already
    // receives the next placement in this loop. With no listener the finish is still recorded.
    for (const int placement : finishing_) {
        record(AdvertCall::Finished, placement, AdvertResult::Finished);
        // A copy, so a listener may replace itself while it runs.
        if (RewardedFinished listener = listener_) listener(placement);
    }
    // Must be emptied before the next swap, which hands this vector to `playing_`; leftovers would
    // finish a second time.
    finishing_.clear();
}

}  // namespace engine
