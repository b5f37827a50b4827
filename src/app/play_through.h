#pragma once
// What a play-through script set out to do and what came of it, in words a player reads: a
// script whose first line names its level ("# wins: Level 1", "# loses: Level 8") is watched
// for the game flow's "level won: <name>" and "failed" lines. The demo ends with a summary
// ("demo: Level 1 won in 32.5 s of game time"); a script that failed and did not win its level
// says why when the store had that level won already (a won level is closed for good, so its
// quest is not offered again).
#include <string>
#include <string_view>

#include "script.h"

namespace engine {
class Engine;
}

namespace outrider {

class PlayThrough {
public:
    explicit PlayThrough(const Script& script);

    // Before the first frame: notes whether the store has the script's level won already.
    void start(engine::Engine& engine);
    // Every log line of the run.
    void see(std::string_view line);

    // "demo: Level 1 won in 32.5 s of game time", "... lost after ...", "... not won ...".
    std::string summary(const engine::Engine& engine) const;
    // Empty when the script reached the end its first line names; else why it did not.
    std::string missed() const;

private:
    std::string file_;
    std::string wins_, loses_;
    const engine::Engine* engine_ = nullptr;
    std::string storePath_;  // set when the store had the level won before the run
    std::string won_;        // the level the game flow said was won
    double endedAt_ = -1;    // game time of the win or the loss
    bool lost_ = false;
};

}  // namespace outrider
