/*
 * Judges a scripted run by its log lines and words the outcome. start() has to come first, because
 * see() ignores lines until it has the engine whose clock stamps the ending; summary() and
 * missed() then read what see() kept.
 */
#include "play_through.h"

#include <fmt/format.h>

#include "platform/core/engine.h"
#include "platform/store/store.h"

namespace outrider {
namespace {

// The game flow's own lines (game_manager.cpp, level_manager.cpp).
constexpr std::string_view kWon = "level won: ";
// Must equal the whole line, while kWon is a prefix with the level's name after it.
constexpr std::string_view kFailed = "failed";

}  // namespace

PlayThrough::PlayThrough(const Script& script)
    : file_(script.file), wins_(script.wins), loses_(script.loses) {}

void PlayThrough::start(engine::Engine& engine) {
    engine_ = &engine;
    if (wins_.empty()) return;
    // The game marks a won level with 1 under the level's name, and never offers it again.
    const auto* store = engine.findService<engine::Store>();
    // storePath_ doubles as the flag for a level won beforehand, so a store without a file gets
    // words here, not an empty string.
    if (store && store->getInt(wins_) == 1)
        storePath_ = store->persistent() ? store->path().string() : "in memory";
}

void PlayThrough::see(std::string_view line) {
    // endedAt_ starts at -1, so 0 or more means an ending is recorded and later lines cannot
    // replace it.
    if (!engine_ || endedAt_ >= 0) return;
    if (line.substr(0, kWon.size()) == kWon) {
        won_ = std::string(line.substr(kWon.size()));
        endedAt_ = engine_->time().time();
    } else if (line == kFailed) {
        lost_ = true;
        endedAt_ = engine_->time().time();
    }
}

std::string PlayThrough::summary(const engine::Engine& engine) const {
    const std::string level = !won_.empty()     ? won_
                              : !wins_.empty()  ? wins_
                              : !loses_.empty() ? loses_
                                                : "the level";
    if (!won_.empty()) return fmt::format("demo: {} won in {:.1f} s of game time", level, endedAt_);
    if (lost_) return fmt::format("demo: {} lost after {:.1f} s of game time", level, endedAt_);
    return fmt::format("demo: {} not won; the run ended after {:.1f} s of game time (see the log)",
                       level, engine.time().time());
}

std::string PlayThrough::missed() const {
    // Winning another level is a miss too: wins_ "Level 1" against won_ "Level 2" gets here.
    if (!wins_.empty() && won_ != wins_) {
        if (!storePath_.empty())
            return fmt::format(
                "{} did not win {}: the store ({}) says {} is won already, and a won level "
                "is closed for good, so its quest is not offered again (play it on a fresh "
                "store: --store :memory:)",
                file_, wins_, storePath_, wins_);
        return fmt::format("{} did not win {} (see the error lines in the log)", file_, wins_);
    }
    // The "failed" line carries no level name, so one loss of whatever level satisfies this.
    if (!loses_.empty() && !lost_)
        return fmt::format("{} did not lose {} (see the error lines in the log)", file_, loses_);
    return "";
}

}  // namespace outrider
