#pragma once
// `outrider check`: reads every scene, prefab and asset of the content folder and
// settings.json, runs the game's content rules, and prints every problem, one a line, as
// "file:pointer: message". Besides the checker's problems it makes sure the run's first
// scene (settings.json's firstScene, "MainScene" by default) is in the folder, and that it and
// the gameplay scene hold objects. `run` and `play` run the same check before they start.
//
// Exit status: 0 and one summary line ("content: 1 scene, 0 prefabs, 3 assets: no problems")
// when there is nothing to report; 1 when there are problems; 2 when the folder cannot be
// read at all.
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/problem.h"

namespace CLI {
class App;
}

namespace engine::content {
class ContentIndex;
}

namespace outrider {

struct CheckOptions {
    std::string content;  // empty: defaultContentDir()
};

CLI::App* addCheckCommand(CLI::App& cli, CheckOptions& options);
int runCheck(const CheckOptions& options, std::ostream& out, std::ostream& err);

// Every problem of the content in `index`, in file order: what the index skipped, the
// checker's, and the program's own (the first scene is there; it and the gameplay scene hold
// objects).
std::vector<engine::content::Problem> checkProgramContent(
    const engine::content::ContentIndex& index);

// The same check before a run plays: every problem and warning goes to `err` as `check` prints
// it, and the run may go on only when there are warnings at most. Otherwise a last line says
// why nothing starts ("outrider run: not started: the content has 2 problems ...").
bool contentPlays(const engine::content::ContentIndex& index, std::ostream& err,
                  std::string_view command);

}  // namespace outrider
