// The content checker: a broken content folder gives every problem at once, in file order,
// with the game's own rules reported at the pointer of what they are about.
#include "platform/content/checker.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "loader_test_types.h"
#include "scratch_folder.h"
#include "test_world.h"

namespace {

using engine::content::checkContent;
using engine::content::ContentIndex;

const std::filesystem::path kFixtures(OUTRIDER_CONTENT_FIXTURES);

std::vector<std::string> texts(const std::vector<engine::content::Problem>& problems) {
    std::vector<std::string> out;
    for (const auto& p : problems) out.push_back(p.text());
    return out;
}

TEST(Checker, ABrokenFolderGivesEveryProblemInFileOrder) {
    loadertest::registerTypes();
    testworld::TestWorld w;
    const ContentIndex index = ContentIndex::scan(kFixtures / "scenes/broken");
    const auto problems =
        checkContent(index, w.engine(), engine::typeOf<loadertest::ProbeSettings>(), nullptr);
    // Prefabs come first, each after those it names, so that a prefab's own fault is read
    // before what it breaks in the files that use it; then scenes, then settings.json.
    const std::vector<std::string> found = texts(problems);
    ASSERT_EQ(found.size(), 12u);
    const auto badJson = std::find_if(found.begin(), found.end(), [](const std::string& t) {
        return t.rfind("scenes/BadJson.scene.json: ", 0) == 0;
    });
    ASSERT_NE(badJson, found.end());
    EXPECT_EQ(badJson - found.begin(), 4);
    // The JSON fault's own wording belongs to the parser; its place is the file's first line.
    EXPECT_EQ(badJson->rfind("scenes/BadJson.scene.json: bad JSON at line ", 0), 0u) << *badJson;
    std::vector<std::string> rest = found;
    rest.erase(rest.begin() + (badJson - found.begin()));
    EXPECT_EQ(
        rest,
        (std::vector<std::string>{
            "prefabs/bad.prefab.json:/object/components/0/speed: 1e+39 does not fit a float",
            // A record's rule, at the record inside the component's list.
            "prefabs/bad.prefab.json:/object/components/1/stages/0/title: a stage needs a title",
            // loop/a names loop/b, so loop/b comes first. Met through the scene's instance and
            // again in the prefabs' own checks: each given once.
            "prefabs/loop/b.prefab.json:/object/children/0/prefab: prefab 'loop/a' contains itself "
            "(loop/a -> loop/b -> loop/a)",
            "prefabs/loop/a.prefab.json:/object/children/0/prefab: prefab 'loop/b' contains itself "
            "(loop/b -> loop/a -> loop/b)",
            "scenes/Unknowns.scene.json:/objects/0/components/0/type: unknown component type "
            "'Nope'",
            "scenes/Unknowns.scene.json:/objects/0/components/1/Playr: unknown field 'Playr' on "
            "Probe",
            "scenes/Unknowns.scene.json:/objects/0/components/1/count: expected int, found text",
            "scenes/Unknowns.scene.json:/objects/1/id: duplicate id 'a' (first at /objects/0)",
            "scenes/Unknowns.scene.json:/objects/2/components/0/other: no object has the id "
            "'ghost'",
            // B's Probe had a fault of its own: its rule is not run. C's is.
            "scenes/Unknowns.scene.json:/objects/3/components/0/label: 'forbidden' is not a label",
            "settings.json:/title: expected text, found whole number",
        }));
    EXPECT_EQ(w.errorCount(), 0u);  // nothing woke, nothing ran
    EXPECT_TRUE(w.engine().sceneRoots().empty());
}

TEST(Checker, SettingsRulesRunWhenThereIsAValueToReadInto) {
    loadertest::registerTypes();
    testworld::TestWorld w;
    const ContentIndex index = ContentIndex::scan(kFixtures / "scenes/broken");
    const auto found = texts(
        engine::content::checkContentWithSettings<loadertest::ProbeSettings>(index, w.engine()));
    const std::vector<std::string> tail(found.end() - 2, found.end());
    EXPECT_EQ(tail, (std::vector<std::string>{
                        "settings.json:/title: expected text, found whole number",
                        "settings.json:/volume: volume is at most 10",
                    }));
}

TEST(Checker, TheGoodFolderHasNoProblems) {
    loadertest::registerTypes();
    testworld::TestWorld w;
    const ContentIndex index = ContentIndex::scan(kFixtures / "scenes/good");
    EXPECT_EQ(texts(checkContent(index, w.engine())), std::vector<std::string>{});
}

// What the index skipped is said first, as warnings: they are about the folder, before any
// file in it.
TEST(Checker, WhatTheIndexSkippedComesFirstAsWarnings) {
    loadertest::registerTypes();
    testworld::TestWorld w;
    testworld::ScratchFolder scratch;
    const std::filesystem::path root = scratch.path() / "content";
    std::filesystem::copy(kFixtures / "scenes/broken", root,
                          std::filesystem::copy_options::recursive);
    ASSERT_EQ(::mkfifo((root / "scenes" / "Pipe.scene.json").c_str(), 0600), 0);
    const ContentIndex index = ContentIndex::scan(root);
    const auto found = texts(checkContent(index, w.engine()));
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(found.front(),
              "scenes/Pipe.scene.json: warning: skipped: it is a fifo, not a regular file");
    EXPECT_EQ(found[1].rfind("prefabs/bad.prefab.json:", 0), 0u) << found[1];
}

}  // namespace
