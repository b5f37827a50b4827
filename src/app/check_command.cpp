/*
 * Implements the `check` subcommand: it scans a content folder into an index, runs the content
 * checker over it, prints what was found and turns the result into an exit code. `runCheck`
 * resolves the folder and builds the index, then hands it to `checkProgramContent`, which adds one
 * rule of the program's own to the checker's list: the first scene must exist. Problems go to
 * `out`, while a failed scan goes to `err` and ends the run before any check.
 */
#include "check_command.h"

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <algorithm>

#include "content_location.h"
#include "mission/mission_types.h"
#include "platform/content/checker.h"
#include "platform/content/content_index.h"
#include "platform/runtime/runtime.h"
#include "program_settings.h"

namespace outrider {
namespace {

namespace content = engine::content;

// Zero takes the plural: 0 gives "0 scenes", 1 gives "1 scene".
std::string counted(std::size_t n, const char* one, const char* many) {
    return fmt::format("{} {}", n, n == 1 ? one : many);
}

// The first scene a run starts in must be in the folder; the checker cannot know which it is.
// `settings` is what the checker read from settings.json.
std::optional<content::Problem> firstSceneProblem(const content::ContentIndex& index,
                                                  const ProgramSettings& settings,
                                                  const std::vector<content::Problem>& found) {
    const auto* entry = index.settings();
    // An empty pointer counts as a fault of the whole file, so it also ends the search here; a
    // fault at another field does not.
    if (entry) {
        // A fault of the field itself is reported already, and its value is the default.
        for (const content::Problem& p : found)
            if (p.file == entry->file && (p.pointer.empty() || p.pointer == "/firstScene"))
                return std::nullopt;
    }
    std::string why;
    if (index.scene(settings.firstScene, &why)) return std::nullopt;
    // A missing settings.json is a problem only when the default first scene is missing too, since
    // a scene that was found has already returned above.
    if (!entry)
        return content::Problem{"settings.json", "",
                                fmt::format("missing, and {} (the first scene when "
                                            "settings.json names none)",
                                            why)};
    return content::Problem{entry->file, "/firstScene", why};
}

}  // namespace

// The option writes into `o` during parsing, so `o` must outlive the parse.
CLI::App* addCheckCommand(CLI::App& cli, CheckOptions& o) {
    CLI::App* check = cli.add_subcommand(
        "check", "Check every content file and the game's content rules, printing each problem");
    check->add_option("--content", o.content,
                      "Content folder (default: $OUTRIDER_CONTENT, else this build's content/)");
    return check;
}

std::vector<content::Problem> checkProgramContent(const content::ContentIndex& index) {
    registerMissionTypes();
    engine::RuntimeOptions ro;
    ro.store = engine::RuntimeOptions::StoreKind::Memory;
    engine::Runtime rt = engine::makeRuntime(ro);
    ProgramSettings settings;
    // This call has to come before the first-scene rule, which needs both the settings it fills in
    // and the problems it returns.
    std::vector<content::Problem> problems =
        content::checkContent(index, *rt.engine, engine::typeOf<ProgramSettings>(), &settings);
    // settings.json comes last in the checker's file order, so this keeps the order.
    if (auto p = firstSceneProblem(index, settings, problems)) problems.push_back(std::move(*p));
    return problems;
}

int runCheck(const CheckOptions& options, std::ostream& out, std::ostream& err) {
    const std::filesystem::path dir = contentDir(options.content);
    // Optional so that it can be assigned inside the `try` and still be used after it.
    std::optional<content::ContentIndex> index;
    try {
        index = content::ContentIndex::scan(dir);
    } catch (const content::ContentError& e) {
        err << e.problem().text() << '\n';
        return 2;
    }
    const std::vector<content::Problem> problems = checkProgramContent(*index);
    for (const content::Problem& p : problems) out << p.text() << '\n';
    const auto warnings = static_cast<std::size_t>(std::count_if(
        problems.begin(), problems.end(), [](const content::Problem& p) { return p.warning; }));
    // Warnings alone do not fail the run: three problems with one warning among them return 1,
    // three warnings go on to the summary and return 0.
    if (warnings != problems.size()) return 1;
    using Kind = content::ContentIndex::Kind;
    out << "content: " << counted(index->all(Kind::Scene).size(), "scene", "scenes") << ", "
        << counted(index->all(Kind::Prefab).size(), "prefab", "prefabs") << ", "
        << counted(index->all(Kind::Asset).size(), "asset", "assets") << ": "
        << (warnings ? counted(warnings, "warning", "warnings") : std::string("no problems"))
        << '\n';
    return 0;
}

}  // namespace outrider
