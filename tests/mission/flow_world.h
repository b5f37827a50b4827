#pragma once
// What the game flow tests share: the gameplay scene with what they read most (the adverts
// shown, the clicks played, the time scale, stored positions) and a few expected values.
#include <string>
#include <vector>

#include "game_common/game_settings.h"
#include "gameplay_world.h"

namespace flowtest {

using engine::AdvertCall;
using engine::AdvertRecord;
using engine::AdvertResult;
using engine::ClickResult;
using outrider::LevelNPC;

inline constexpr const char* kClick = "audio/click";
inline constexpr const char* kPopUp = "audio/popup";
inline const std::vector<std::string> kLevelNames = {"Level 1", "Level 2", "Level 3"};
inline const std::string kDefaultStorePage =
    "https://play.google.com/store/apps/details?id=net.tallowmere.outrider";
inline const std::string kStorePath = "/store/apps/details?id=net.tallowmere.outrider";

// The shared gameplay scene with what these tests read most: the adverts shown, the clicks
// played, the time scale, stored positions.
struct Flow : testworld::GameplayWorld {
    // Loads the gameplay scene again, so that its start-up reads what the store holds now.
    void relaunch() {
        w.engine().scenes().loadScene("MainScene");
        w.step(2);
    }
    // `who` walks into quest giver `i` and out again; returns once the entry has been
    // reported (contacts are reported at fixed steps, which not every frame has).
    void enterGiver(std::size_t i, engine::Collider& who) {
        w.beginContact(*giverTriggers[i], who);
        const double before = w.engine().time().fixedTime();
        for (int frame = 0; frame < 10 && w.engine().time().fixedTime() == before; ++frame)
            w.step();
        w.endContact(*giverTriggers[i], who);
        w.step();
    }
    // Meets quest giver `i` on foot, accepts, and sits through the briefing to the start button.
    void openLevel(std::size_t i) {
        enterGiver(i, *playerBody);
        ASSERT_EQ(w.click(*acceptButton), ClickResult::Clicked);
        w.step();
        w.advance(6.1);
    }
    // The same, and presses the start button.
    void playLevel(std::size_t i) {
        openLevel(i);
        ASSERT_EQ(w.click(*startButton), ClickResult::Clicked);
    }
    // Completes every objective of level `i`, in order.
    void win(std::size_t i) {
        const auto levels = testworld::standardLevels();
        for (const auto& o : levels[i].objectives) report(o.ObjectiveName);
    }
    outrider::LevelManager& level(std::size_t i) { return *levelManagers[i]; }
    engine::GameObject& giver(std::size_t i) { return *givers[i]; }

    // The shows the advert calls made (loads and availability checks left out).
    std::vector<AdvertRecord> shows() {
        std::vector<AdvertRecord> out;
        for (const AdvertRecord& r : w.adverts().records())
            if (r.call == AdvertCall::ShowRewarded || r.call == AdvertCall::ShowInterstitial)
                out.push_back(r);
        return out;
    }
    std::size_t clicks() { return w.sounds().playCount(kClick); }
    double timeScale() { return w.engine().time().timeScale(); }
    bool hudShown() { return hudCanvas->enabled() && playerControls->enabled(); }
    glm::vec3 stored(const char* x, const char* y, const char* z) {
        return {w.store().getFloat(x), w.store().getFloat(y), w.store().getFloat(z)};
    }
    engine::RecordingUrlOpener& urls() {
        return dynamic_cast<engine::RecordingUrlOpener&>(w.app().urlOpener());
    }
};

inline AdvertRecord rewarded(int placement) {
    return {AdvertCall::ShowRewarded, placement, AdvertResult::Shown};
}
inline AdvertRecord interstitial(int placement, AdvertResult result = AdvertResult::Shown) {
    return {AdvertCall::ShowInterstitial, placement, result};
}

}  // namespace flowtest
