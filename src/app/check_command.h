#pragma once
// `outrider check`: reads every scene, prefab and asset of the content folder and
// settings.json, runs the game's content rules, and prints every problem, one a line, as
// "file:pointer: message". Besides the checker's problems it makes sure the run's first
// scene (settings.json's firstScene, "MainScene" by default) is in the folder.
//
// Exit status: 0 and one summary line ("content: 1 scene, 0 prefabs, 3 assets: no problems")
// when there is nothing to report; 1 when there are problems; 2 when the folder cannot be
// read at all.
#include <ostream>
#include <string>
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

// Every problem of the content in `index`, in file order.
std::vector<engine::content::Problem> checkProgramContent(
    const engine::content::ContentIndex& index);

}  // namespace outrider
