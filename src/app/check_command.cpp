#include "check_command.h"

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <algorithm>

#include "baked_nav_mesh.h"
#include "content_location.h"
#include "game/game_types.h"
#include "game_common/scene_names.h"
#include "platform/content/checker.h"
#include "platform/content/content_index.h"
#include "platform/content/json_document.h"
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

// Whether scene file `entry` holds no objects (no "objects", or an empty list). A file the
// checker refuses (not JSON, not a scene) is not said to be empty: its fault is told already.
std::optional<std::string> emptySceneAt(const content::ContentIndex::Entry& entry) {
    try {
        const content::JsonDocument document = content::JsonDocument::read(entry.path, entry.file);
        simdjson::dom::object scene;
        if (document.root().get(scene) != simdjson::SUCCESS) return std::nullopt;
        simdjson::dom::element objects;
        if (scene["objects"].get(objects) == simdjson::NO_SUCH_FIELD) return std::string();
        simdjson::dom::array list;
        if (objects.get(list) == simdjson::SUCCESS && list.size() == 0)
            return std::string("/objects");
    } catch (const content::ContentError&) {
    }
    return std::nullopt;
}

// The scenes play starts in and comes to (the first scene, the gameplay scene the loading
// screen opens) must hold objects: an empty one is a screen with nothing on it and no way on.
std::vector<content::Problem> emptyScenePlayed(const content::ContentIndex& index,
                                               const ProgramSettings& settings) {
    std::vector<content::Problem> out;
    const content::ContentIndex::Entry* first = index.scene(settings.firstScene);
    const content::ContentIndex::Entry* gameplay = index.scene(kGameplayScene);
    auto wanted = [&](const content::ContentIndex::Entry* entry, const char* which,
                      const char* play) {
        if (!entry) return;  // a missing first scene is told already
        if (std::optional<std::string> at = emptySceneAt(*entry))
            out.push_back({entry->file, *at,
                           fmt::format("{} has no objects: play {} an empty screen with no "
                                       "way on",
                                       which, play)});
    };
    wanted(first, "the first scene", "starts on");
    if (gameplay != first) wanted(gameplay, "the gameplay scene", "comes to");
    return out;
}

// `p` among `problems` in the checker's file order (the index's warnings, prefabs, scenes by
// name, settings.json): after every problem of its own scene file and those before it.
void insertInFileOrder(std::vector<content::Problem>& problems, std::size_t skipped,
                       content::Problem p) {
    auto before = [&](const content::Problem& q) {
        if (q.file.rfind("prefabs/", 0) == 0) return true;
        return q.file.rfind("scenes/", 0) == 0 && q.file <= p.file;
    };
    std::size_t i = std::min(skipped, problems.size());
    while (i < problems.size() && before(problems[i])) ++i;
    problems.insert(problems.begin() + static_cast<std::ptrdiff_t>(i), std::move(p));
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
    registerGameTypes();
    engine::RuntimeOptions ro;
    ro.store = engine::RuntimeOptions::StoreKind::Memory;
    engine::Runtime rt = engine::makeRuntime(ro);
    ProgramSettings settings;
    std::vector<content::Problem> problems =
        content::checkContent(index, *rt.engine, engine::typeOf<ProgramSettings>(), &settings);
    // settings.json comes last in the checker's file order, so this keeps the order.
    if (auto p = firstSceneProblem(index, settings, problems)) problems.push_back(std::move(*p));
    for (content::Problem& p : emptyScenePlayed(index, settings))
        insertInFileOrder(problems, index.skipped().size(), std::move(p));
    // The baked meshes come last: they are checked against the scenes as they wake.
    for (content::Problem& p : bakedNavMeshProblems(index)) problems.push_back(std::move(p));
    return problems;
}

bool contentPlays(const content::ContentIndex& index, std::ostream& err, std::string_view command) {
    const std::vector<content::Problem> problems = checkProgramContent(index);
    for (const content::Problem& p : problems) err << p.text() << '\n';
    const auto faults = static_cast<std::size_t>(std::count_if(
        problems.begin(), problems.end(), [](const content::Problem& p) { return !p.warning; }));
    if (faults == 0) return true;
    err << command << ": not started: the content has " << counted(faults, "problem", "problems")
        << " (outrider check lists them)\n";
    return false;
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
