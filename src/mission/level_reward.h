#pragma once
// The coins a won level pays, defined once: the success sequence adds them to the score, and
// the quest panel and the level-complete popup say how many, so what a player is promised is
// what the player gets.
#include <string>

namespace outrider {

inline constexpr int kLevelReward = 500;

// "Reward: 500 coins", the quest panel's promise.
inline std::string rewardPromiseText() {
    return "Reward: " + std::to_string(kLevelReward) + " coins";
}
// "+500 coins", the level-complete popup's line.
inline std::string rewardGainText() {
    return "+" + std::to_string(kLevelReward) + " coins";
}

}  // namespace outrider
