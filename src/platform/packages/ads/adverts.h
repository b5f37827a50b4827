#pragma once
// The advertising mediation network as the game calls it: rewarded videos and interstitials,
// each addressed by a placement index that the network's configuration gives meaning to.
//
// No call ever blocks or fails loudly. A show returns at once and the game's next step runs in
// the same frame; the advert plays over the game. Whether an advert was there to show is the
// network's concern: the game does not look, and a show that cannot happen is only logged.
//
// A rewarded video that was shown reports its end on a later frame through the listener set
// with `setRewardedFinished`, on the main thread, from the service's frame phase. Callers that
// fire and forget set no listener. A listener that reaches a component must hold a `Ref` to
// it, not a pointer: the component may be gone by then.
//
// Main thread only.
#include <functional>

namespace engine {

class Adverts {
public:
    using RewardedFinished = std::function<void(int placement)>;

    virtual ~Adverts() = default;

    // Prepares a rewarded video for `placement`; it may or may not fill.
    virtual void loadRewarded(int placement) = 0;
    // True when a rewarded video for `placement` is loaded and not yet shown.
    virtual bool isRewardedAvailable(int placement) = 0;
    // Shows the loaded rewarded video of `placement`, using it up. Refused (logged) when
    // there is none.
    virtual void showRewarded(int placement) = 0;
    // Shows an interstitial for `placement` if the network has one.
    virtual void showInterstitial(int placement) = 0;
    // Replaces the listener told when a shown rewarded video has finished; empty for none.
    virtual void setRewardedFinished(RewardedFinished listener) = 0;
};

}  // namespace engine
