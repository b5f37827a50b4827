// Inputs the scene loader's fuzzer once crashed on (fixtures/fuzz/*.json), kept so that the
// faults stay fixed. Each is built the way the fuzzer builds it: as a scene file's text, with
// the index of the game's content folder. The outcome must be a built tree or a ContentError
// naming a file and saying what is wrong; `<case>.expected` beside an input holds the exact
// error line when one was agreed on. Progress stays within 0..1, and nothing may stay alive
// once the tree is gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/content/asset_kinds.h"
#include "platform/content/content_index.h"
#include "platform/content/json_document.h"
#include "platform/content/scene_loader.h"
#include "platform/core/detached_scene.h"
#include "platform/core/engine.h"
#include "platform/runtime/runtime.h"

namespace {

namespace fs = std::filesystem;
using namespace engine;
using namespace engine::content;

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<fs::path> cases() {
    std::vector<fs::path> found;
    const fs::path dir = fs::path(OUTRIDER_CONTENT_FIXTURES) / "fuzz";
    if (fs::is_directory(dir))
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.path().extension() == ".json") found.push_back(entry.path());
    std::sort(found.begin(), found.end());
    return found;
}

TEST(FuzzCases, EveryKeptInputBuildsOrFailsWithAClearError) {
    const std::vector<fs::path> inputs = cases();
    if (inputs.empty()) GTEST_SKIP() << "no inputs kept in fixtures/fuzz";
    registerEngineTypes();
    registerEngineAssetKinds();
    Engine engine;
    const SceneLoader loader(
        std::make_shared<const ContentIndex>(ContentIndex::scan(OUTRIDER_CONTENT_DIR)));
    for (const fs::path& input : inputs) {
        SCOPED_TRACE(input.filename().string());
        fs::path expectedFile = input;
        expectedFile.replace_extension(".expected");
        const bool hasExpected = fs::exists(expectedFile);
        std::string expected = hasExpected ? readAll(expectedFile) : "";
        while (!expected.empty() && (expected.back() == '\n' || expected.back() == '\r'))
            expected.pop_back();

        const std::size_t liveBefore = objectdb::liveCount();
        std::string error;
        LoadProgress progress;
        try {
            const JsonDocument document =
                JsonDocument::parse(readAll(input), "scenes/Fuzz.scene.json");
            DetachedScene scene(engine);
            loader.loadSceneDocument(document, scene, &progress);
        } catch (const ContentError& e) {
            error = e.problem().text();
            EXPECT_FALSE(e.problem().file.empty());
            EXPECT_FALSE(e.problem().message.empty());
        }
        EXPECT_EQ(objectdb::liveCount(), liveBefore);
        EXPECT_GE(progress.value(), 0.f);
        EXPECT_LE(progress.value(), 1.f);
        if (hasExpected) {
            EXPECT_EQ(error, expected);
        }
    }
}

}  // namespace
