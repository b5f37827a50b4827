// The content index: what a scan finds and leaves out, and which names it refuses.
#include "platform/content/content_index.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/content/problem.h"
#include "scratch_folder.h"

namespace engine::content {
namespace {

namespace fs = std::filesystem;
using Kind = ContentIndex::Kind;
// The scans of this folder are checked against exact lists of names, so a new file here that fits
// a kind's pattern changes what the tests below expect. Cases that need links, pipes or odd
// folders build their own tree in a ScratchFolder instead.
const fs::path kRoot = fs::path(OUTRIDER_CONTENT_FIXTURES) / "index";

// Keeps the order in which `all` gives the entries and sorts nothing, so comparing the result with
// a literal list checks the index's order as well as its contents.
std::vector<std::string> namesOf(const ContentIndex& index, Kind kind) {
    std::vector<std::string> out;
    for (const ContentIndex::Entry* entry : index.all(kind)) out.push_back(entry->name);
    return out;
}

// What `find` says about a name: "" when found, else its reason.
std::string whyNot(const ContentIndex& index, Kind kind, std::string_view name) {
    // Stays empty unless `find` writes to it. It is returned only when the entry is null, so an
    // expected "" in the tables below means that the name must be found.
    std::string why;
    const ContentIndex::Entry* entry = index.find(kind, name, &why);
    return entry ? "" : why;
}

TEST(ContentIndex, ScanFindsScenesPrefabsAssetsAndSettingsAndNothingElse) {
    const ContentIndex index = ContentIndex::scan(kRoot);
    EXPECT_EQ(index.root(), kRoot);
    // Hidden files and folders, files of no pattern (notes.txt, enemy.json, LICENSE,
    // .scene.json.bak, stray.json) and scenes in sub-folders are not content.
    EXPECT_EQ(namesOf(index, Kind::Scene), (std::vector<std::string>{"MainScene", "Menu"}));
    // A prefab's name is its path below prefabs/ without the suffix, so
    // prefabs/effects/spark.prefab.json becomes "effects/spark". Folders are part of the name
    // here, while a scene's name has none.
    EXPECT_EQ(namesOf(index, Kind::Prefab), (std::vector<std::string>{"effects/spark", "enemy"}));
    // An asset's name drops the extension, so files that differ only in it share one name, and
    // that name is listed once.
    EXPECT_EQ(namesOf(index, Kind::Asset), (std::vector<std::string>{"audio/click", "audio/win"}));

    const ContentIndex::Entry* scene = index.scene("MainScene");
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->file, "scenes/MainScene.scene.json");
    // `file` is compared as text, relative to the root and with forward slashes. `path` is
    // compared by the file it reaches on disk, so its spelling may differ.
    EXPECT_TRUE(fs::equivalent(scene->path, kRoot / "scenes" / "MainScene.scene.json"));
    const ContentIndex::Entry* spark = index.prefab("effects/spark");
    ASSERT_NE(spark, nullptr);
    EXPECT_EQ(spark->file, "prefabs/effects/spark.prefab.json");
    EXPECT_TRUE(fs::equivalent(spark->path, kRoot / "prefabs" / "effects" / "spark.prefab.json"));
    // Two files with one asset name: the first in name order.
    const ContentIndex::Entry* win = index.asset("audio/win");
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->file, "assets/audio/win.ogg");
    ASSERT_NE(index.settings(), nullptr);
    EXPECT_EQ(index.settings()->file, "settings.json");
}

// The reason shows which check answered: "is not a scene name" comes from the form of the name,
// "there is no scene" from the lookup. Names such as '../prefabs/enemy' must get the first, even
// where the path they spell would lead to a real file.
TEST(ContentIndex, NamesThatAreNotPlainAreRefusedBeforeAnyLookup) {
    const ContentIndex index = ContentIndex::scan(kRoot);
    const struct {
        Kind kind;
        // A std::string and not a C string, because one case holds a NUL: its length of 11 is the
        // 9 letters of MainScene, the NUL and the x. Without the length the name would end at the
        // NUL and be the valid "MainScene". The message shows the NUL as \x00.
        std::string name;
        std::string why;
    } cases[] = {
        {Kind::Scene, "", "'' is not a scene name"},
        {Kind::Scene, "..", "'..' is not a scene name"},
        {Kind::Scene, ".", "'.' is not a scene name"},
        {Kind::Scene, "/MainScene", "'/MainScene' is not a scene name"},
        {Kind::Scene, "sub/Deep", "'sub/Deep' is not a scene name"},
        {Kind::Scene, "..\\MainScene", "'..\\MainScene' is not a scene name"},
        {Kind::Scene, std::string("MainScene\0x", 11), "'MainScene\\x00x' is not a scene name"},
        {Kind::Prefab, "../prefabs/enemy", "'../prefabs/enemy' is not a prefab name"},
        {Kind::Prefab, "effects/../enemy", "'effects/../enemy' is not a prefab name"},
        {Kind::Prefab, "./enemy", "'./enemy' is not a prefab name"},
        {Kind::Prefab, "effects//spark", "'effects//spark' is not a prefab name"},
        {Kind::Prefab, "effects/spark/", "'effects/spark/' is not a prefab name"},
        {Kind::Prefab, "/etc/passwd", "'/etc/passwd' is not a prefab name"},
        {Kind::Prefab, "effects\\spark", "'effects\\spark' is not a prefab name"},
        {Kind::Asset, "audio/win.wav/..", "'audio/win.wav/..' is not an asset name"},
        {Kind::Asset, "", "'' is not an asset name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Asks the rule by itself, with no index, so that it and the reason `find` gives below
        // must agree.
        EXPECT_FALSE(ContentIndex::isPlainName(c.kind, c.name));
        EXPECT_EQ(whyNot(index, c.kind, c.name), c.why);
    }
}

// These names pass the check of their form, so a miss is answered by the lookup. '.Hidden' and
// '.cache/stale' are well formed but absent, as a scan leaves hidden files out, and a name with
// its file suffix left on is simply another name.
TEST(ContentIndex, PlainNamesThatAreNotThereSaySo) {
    const ContentIndex index = ContentIndex::scan(kRoot);
    const struct {
        Kind kind;
        std::string name;
        std::string why;
    } cases[] = {
        {Kind::Scene, "MainScene", ""},
        {Kind::Scene, "Menu2", "there is no scene 'Menu2'"},
        {Kind::Scene, "mainscene", "there is no scene 'mainscene'"},  // names are case-sensitive
        {Kind::Scene, ".Hidden", "there is no scene '.Hidden'"},
        {Kind::Scene, "MainScene.scene.json", "there is no scene 'MainScene.scene.json'"},
        {Kind::Prefab, "effects/spark", ""},
        {Kind::Prefab, "spark", "there is no prefab 'spark'"},
        {Kind::Prefab, ".cache/stale", "there is no prefab '.cache/stale'"},
        {Kind::Asset, "audio/click", ""},
        {Kind::Asset, "audio/click.ogg", "there is no asset 'audio/click.ogg'"},
        {Kind::Asset, "audio/LICENSE", "there is no asset 'audio/LICENSE'"},
        {Kind::Asset, "MainScene", "there is no asset 'MainScene'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(whyNot(index, c.kind, c.name), c.why);
    }
    EXPECT_EQ(index.scene("Menu2"), nullptr);  // no reason asked for
}

// A bad root throws, unlike a bad file inside a good root, which only adds a warning to
// `skipped()`.
TEST(ContentIndex, RootThatIsNotAReadableFolderIsAnError) {
    testworld::ScratchFolder scratch;
    // Serves twice: as a root that is a file, and as the parent of 'below'. A path that runs
    // through a file is reported as "not a folder" rather than "no such folder".
    const fs::path file = scratch.write("content.txt", "not a folder");
    const struct {
        fs::path root;
        std::string message;
    } cases[] = {
        {scratch.path() / "missing", "cannot read the content folder: no such folder"},
        {file, "cannot read the content folder: it is not a folder"},
        {file / "below", "cannot read the content folder: it is not a folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.root.string());
        try {
            ContentIndex::scan(c.root);
            // Reached only when `scan` returns. Without it, a root wrongly accepted would let its
            // case pass unnoticed.
            ADD_FAILURE() << "scanned";
        } catch (const ContentError& e) {
            // The problem is placed at the root itself with an empty pointer, since it concerns
            // the whole folder and no value inside a file.
            EXPECT_EQ(e.problem(), (Problem{c.root.string(), "", c.message}));
        }
    }
}

// Where a file may be, a link is followed only to a regular file inside the content folder;
// every other link, a fifo, and a folder named like a scene or prefab file is skipped with a
// warning naming it and why. Hidden names stay silent.
TEST(ContentIndex, WhatTheScanSkipsIsAWarningNamingThePathAndWhy) {
    testworld::ScratchFolder scratch;
    // The content root is one level down, so that `outside` can be its neighbour: a real folder
    // that links can reach but that lies beyond the root.
    const fs::path root = scratch.path() / "content";
    const fs::path outside = scratch.path() / "outside";
    scratch.write("content/scenes/Real.scene.json", "{}");
    // shared/ is no kind's folder, so this file can become content only through the link made to
    // it below.
    scratch.write("content/shared/linked.json", "{}");
    scratch.write("content/prefabs/real.prefab.json", "{}");
    scratch.write("content/prefabs/box.prefab.json/lid.prefab.json", "{}");
    scratch.write("content/scenes/old/Older.scene.json", "{}");  // a plain sub-folder: not read
    scratch.write("outside/Secret.scene.json", "{}");
    scratch.write("outside/prefabs/secret.prefab.json", "{}");
    scratch.write("outside/win.wav", "RIFF");
    const fs::path scenes = root / "scenes";
    // A relative target is resolved from the folder that holds the link, so this one leads to
    // content/shared/linked.json, inside the root.
    fs::create_symlink("../shared/linked.json", scenes / "Linked.scene.json");
    fs::create_symlink(outside / "Secret.scene.json", scenes / "Secret.scene.json");
    fs::create_symlink("../missing.json", scenes / "Gone.scene.json");
    // The link names itself, so following it never arrives at a file. That is told apart from
    // Gone, whose target is merely missing.
    fs::create_symlink("Loop.scene.json", scenes / "Loop.scene.json");
    // Opening a fifo to read normally blocks until a writer appears, so the scan has to judge the
    // entry by its type; trying to read it could hang the test.
    ASSERT_EQ(::mkfifo((scenes / "Pipe.scene.json").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((scenes / ".Hidden.scene.json").c_str(), 0600), 0);
    fs::create_directory(scenes / "Folder.scene.json");
    fs::create_directory_symlink(outside / "prefabs", root / "prefabs" / "linked");
    // Leads to a folder inside the root and is still not followed: being inside helps a link to a
    // file, not a link to a folder.
    fs::create_directory_symlink("../scenes", root / "prefabs" / "inner");
    // Followed, this link would turn outside/win.wav into an asset, which is why the list of
    // assets must be empty below.
    fs::create_directory_symlink(outside, root / "assets");  // a kind's folder itself
    fs::create_symlink("scenes/Real.scene.json", root / "settings.json");

    const ContentIndex index = ContentIndex::scan(root);
    EXPECT_EQ(namesOf(index, Kind::Scene), (std::vector<std::string>{"Linked", "Real"}));
    EXPECT_EQ(namesOf(index, Kind::Prefab),
              (std::vector<std::string>{"box.prefab.json/lid", "real"}));
    EXPECT_TRUE(index.all(Kind::Asset).empty());
    // A followed link is read at the file it names, under the link's own name.
    const ContentIndex::Entry* linked = index.scene("Linked");
    ASSERT_NE(linked, nullptr);
    EXPECT_EQ(linked->file, "scenes/Linked.scene.json");
    // `equivalent` follows links itself, so this proves which file is reached, not how `path` is
    // spelled.
    EXPECT_TRUE(fs::equivalent(linked->path, root / "shared" / "linked.json"));
    ASSERT_NE(index.settings(), nullptr);
    EXPECT_TRUE(fs::equivalent(index.settings()->path, scenes / "Real.scene.json"));

    std::vector<std::string> said;
    for (const Problem& p : index.skipped()) {
        EXPECT_TRUE(p.warning) << p.text();
        said.push_back(p.text());
    }
    const std::string out = outside.generic_string();
    // The whole list is compared, in path order, so it also proves silence: the hidden fifo, the
    // plain sub-folder old/ and the two links that were followed must add nothing.
    EXPECT_EQ(said,
              (std::vector<std::string>{
                  "assets: warning: skipped: it is a link, and a kind's folder is never followed "
                  "through one",
                  "prefabs/box.prefab.json: warning: it is a folder, not a prefab file; the "
                  "files in it are read as usual",
                  "prefabs/inner: warning: skipped: it is a link to a folder, and links to "
                  "folders are not followed",
                  "prefabs/linked: warning: skipped: it is a link to '" + out +
                      "/prefabs', outside the content folder",
                  "scenes/Folder.scene.json: warning: skipped: it is a folder, not a scene file",
                  "scenes/Gone.scene.json: warning: skipped: it is a link to '../missing.json', "
                  "which does not exist",
                  "scenes/Loop.scene.json: warning: skipped: it is a link in a loop of links",
                  "scenes/Pipe.scene.json: warning: skipped: it is a fifo, not a regular file",
                  "scenes/Secret.scene.json: warning: skipped: it is a link to '" + out +
                      "/Secret.scene.json', outside the content folder",
              }));
}

// settings.json that is not a file is said, not silently taken as missing.
TEST(ContentIndex, SettingsThatAreNotAFileAreSkippedWithAWarning) {
    testworld::ScratchFolder scratch;
    const fs::path pipe = scratch.path() / "pipe";
    fs::create_directories(pipe);
    ASSERT_EQ(::mkfifo((pipe / "settings.json").c_str(), 0600), 0);
    const fs::path folder = scratch.path() / "folder";
    // Makes settings.json itself a folder.
    fs::create_directories(folder / "settings.json");
    // Both pairs deduce to a path and a `const char*`, whatever the length of the text, which lets
    // them share one braced list.
    for (const auto& [root, why] : {std::pair{pipe, "it is a fifo, not a regular file"},
                                    std::pair{folder, "it is a folder, not a file"}}) {
        const ContentIndex index = ContentIndex::scan(root);
        EXPECT_EQ(index.settings(), nullptr);
        // Compares the fields and not the text: "skipped: " belongs to the message, while
        // "warning: " is put in by `text()` when the last field is true.
        EXPECT_EQ(
            index.skipped(),
            (std::vector<Problem>{{"settings.json", "", std::string("skipped: ") + why, true}}));
    }
}

// An empty root is valid, while a missing one throws. Lookups in it give the same reason as in a
// filled index.
TEST(ContentIndex, MissingKindFoldersHoldNothing) {
    testworld::ScratchFolder scratch;
    const ContentIndex index = ContentIndex::scan(scratch.path());
    EXPECT_TRUE(index.all(Kind::Scene).empty());
    EXPECT_TRUE(index.all(Kind::Prefab).empty());
    EXPECT_TRUE(index.all(Kind::Asset).empty());
    EXPECT_EQ(index.settings(), nullptr);
    EXPECT_EQ(whyNot(index, Kind::Scene, "MainScene"), "there is no scene 'MainScene'");
}

TEST(ContentIndex, EntriesAddedByHandAreFoundLikeScannedOnes) {
    ContentIndex index;
    // The fields are name, file and path. The test creates nothing under /x, so entries added by
    // hand must be taken as given, without a look at the disk.
    index.add(Kind::Prefab, {"a/b", "prefabs/a/b.prefab.json", "/x/prefabs/a/b.prefab.json"});
    index.setSettings({"settings", "settings.json", "/x/settings.json"});
    ASSERT_NE(index.prefab("a/b"), nullptr);
    EXPECT_EQ(index.prefab("a/b")->file, "prefabs/a/b.prefab.json");
    // The form of a name is judged by kind, even for hand-made entries: the slash that is fine in
    // a prefab's name is refused in a scene's.
    EXPECT_EQ(whyNot(index, Kind::Scene, "a/b"), "'a/b' is not a scene name");
    ASSERT_NE(index.settings(), nullptr);
    EXPECT_EQ(index.settings()->path, "/x/settings.json");
}

}  // namespace
}  // namespace engine::content
