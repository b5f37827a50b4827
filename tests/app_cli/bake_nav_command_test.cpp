// `outrider bake-nav` and the check of baked navigation meshes, along a level designer's road:
// a scene with a surface and no baked mesh is a warning; baking makes the check clean; moving a
// collider makes the baked mesh out of date, which the check reports with the command that
// mends it; a damaged file is reported too; and baked files that no scene uses are warnings.
#include <gtest/gtest.h>

#include <fstream>

#include "cli_support.h"

namespace {

using namespace clitest;

// Runs `bake-nav` and `check` against a private copy of the fixture content, to which SetUp adds
// the scene Yard built here. The tests share a path: bake() writes a mesh at the path baked()
// gives, a test then changes the scene or the mesh, and check() judges the pair. A mesh must be
// baked before a test reads, cuts or copies it. The ground box is 1 high and centred at y -0.5, so
// its top is y 0 and the crate stands on it; crateX is the one thing that varies.
std::string yard(float crateX) {
    return R"({"objects": [
      {"name": "World", "components": [{"type": "NavMeshSurface", "cellSize": 0.5,
                                        "cellHeight": 0.2}],
       "children": [
         {"name": "Ground", "transform": {"position": [0, -0.5, 0]},
          "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
         {"name": "Crate", "transform": {"position": [)" +
           std::to_string(crateX) + R"(, 0.5, 0]},
          "components": [{"type": "BoxCollider", "size": [2, 1, 2]}]}]}]})";
}

class BakeNav : public CliTest {
protected:
    void SetUp() override {
        // The base set-up comes first, because the lines after it build inside dir_.
        CliTest::SetUp();
        content_ = dir_ / "content";
        // Baking writes into the content folder, so the tests work on a copy and the fixture stays
        // as it is. It holds 2 scenes, and Yard makes the 3 that the summaries below count.
        fs::copy(fixture("content"), content_, fs::copy_options::recursive);
        writeFile(content_ / "scenes" / "Yard.scene.json", yard(5));
    }
    Result check() const { return runOutrider({"check", "--content", content_.string()}); }
    // Extra arguments go after `--content`; with none, the command gets no scene name and still
    // bakes Yard.
    Result bake(const std::vector<std::string>& more = {}) const {
        std::vector<std::string> args = {"bake-nav", "--content", content_.string()};
        args.insert(args.end(), more.begin(), more.end());
        return runOutrider(args);
    }
    fs::path baked() const { return content_ / "assets" / "navmesh" / "Yard.navmesh"; }
    fs::path content_;
};

TEST_F(BakeNav, BakingMakesTheCheckCleanAndAMovedColliderMakesItStale) {
    Result r = check();
    // A missing mesh is a warning, so the status stays 0.
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.outLines(),
              (std::vector<std::string>{
                  "scenes/Yard.scene.json: warning: no baked navigation mesh: it is built as the "
                  "scene starts, which stalls that frame (outrider bake-nav --scene Yard makes "
                  "assets/navmesh/Yard.navmesh)",
                  "content: 3 scenes, 0 prefabs, 0 assets: 1 warning"}));

    r = bake();
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    ASSERT_EQ(r.outLines().size(), 1u) << r.out;
    // Searching backwards from position 0 can match only at the start, so this tests a prefix. The
    // polygon count after it is left free, while the next line fixes the tile count at 1.
    EXPECT_EQ(r.out.rfind("assets/navmesh/Yard.navmesh: ", 0), 0u) << r.out;
    EXPECT_NE(r.out.find(" polygons in 1 tiles"), std::string::npos) << r.out;
    EXPECT_TRUE(fs::is_regular_file(baked()));
    EXPECT_FALSE(fs::exists(baked().string() + ".part"));
    // The baked mesh itself is the 1 asset counted.
    EXPECT_EQ(check().out, "content: 3 scenes, 0 prefabs, 1 asset: no problems\n");

    // The crate moves from x 5 to x 6 while the mesh on disk stays the one baked for x 5.
    writeFile(content_ / "scenes" / "Yard.scene.json", yard(6));
    r = check();
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out,
              "assets/navmesh/Yard.navmesh: out of date: the colliders or the NavMeshSurface "
              "settings of scene 'Yard' changed since it was baked; outrider bake-nav --scene "
              "Yard makes it again\n");
    // A run does not start on it: the check before it says why.
    r = runOutrider({"run", "--content", content_.string(), "--scene", "Yard", "--frames", "1",
                     "--store", ":memory:"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("out of date"), std::string::npos) << r.err;

    // This is the very command the message above names, so the advice is proved to work.
    EXPECT_EQ(bake({"--scene", "Yard"}).status, 0);
    EXPECT_EQ(check().status, 0);
}

TEST_F(BakeNav, ADamagedFileIsAProblemNamingItAndTheRemedy) {
    ASSERT_EQ(bake().status, 0);
    const std::string whole = readAll(baked());
    // The cut file is still there, but 10 bytes short; the message gives the size found, so a mesh
    // of 1000 bytes would be reported as 990.
    writeFile(baked(), whole.substr(0, whole.size() - 10));
    const Result r = check();
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(
        r.out,
        "assets/navmesh/Yard.navmesh: damaged or truncated: its checksum does not match its " +
            std::to_string(whole.size() - 10) +
            " bytes; outrider bake-nav --scene Yard makes it again\n");
}

TEST_F(BakeNav, FilesNoSceneUsesAreWarnings) {
    ASSERT_EQ(bake().status, 0);
    // Second is a scene of the fixture without a surface, while Gone is no scene at all, so each
    // copy meets a different warning. Gone is listed first although it is copied last.
    fs::copy_file(baked(), content_ / "assets" / "navmesh" / "Second.navmesh");
    fs::copy_file(baked(), content_ / "assets" / "navmesh" / "Gone.navmesh");
    const Result r = check();
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.outLines(),
              (std::vector<std::string>{
                  "assets/navmesh/Gone.navmesh: warning: there is no scene 'Gone', so this baked "
                  "navigation mesh is never used: remove it",
                  "assets/navmesh/Second.navmesh: warning: scene 'Second' has no NavMeshSurface, "
                  "so this baked navigation mesh is never used: remove it",
                  "content: 3 scenes, 0 prefabs, 3 assets: 2 warnings"}));
}

// The name ends up in the test's own name, so it may hold only letters, digits and underscores;
// `says` is a part of standard error, not the whole of it.
struct Refusal {
    const char* name;
    std::vector<std::string> args;
    int status;
    const char* says;
};

class BakeNavRefuses : public BakeNav, public testing::WithParamInterface<Refusal> {};

TEST_P(BakeNavRefuses, WhatCannotBeBaked) {
    const Result r = bake(GetParam().args);
    EXPECT_EQ(r.status, GetParam().status);
    EXPECT_NE(r.err.find(GetParam().says), std::string::npos) << r.err;
    // The fixture has no assets folder, so this also catches a refusal that leaves an empty folder
    // behind.
    EXPECT_FALSE(fs::exists(content_ / "assets"));
}

INSTANTIATE_TEST_SUITE_P(
    Commands, BakeNavRefuses,
    testing::Values(
        Refusal{"UnknownScene", {"--scene", "Nowhere"}, 2, "there is no scene 'Nowhere'"},
        Refusal{"SceneWithoutSurface",
                {"--scene", "First"},
                2,
                "scene 'First' has no NavMeshSurface: there is no mesh to bake"}),
    [](const testing::TestParamInfo<Refusal>& p) { return std::string(p.param.name); });

TEST_F(BakeNav, AMeshThatCannotBeBuiltIsStatus1AndNoFile) {
    // The surface stays but every collider is gone, so the request is valid and the build itself
    // fails: status 1, where the refused requests above give 2.
    writeFile(content_ / "scenes" / "Yard.scene.json",
              R"({"objects": [{"name": "World", "components": [{"type": "NavMeshSurface"}]}]})");
    const Result r = bake();
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("outrider bake-nav: scene 'Yard': NavMeshSurface on 'World': no walkable "
                         "geometry"),
              std::string::npos)
        << r.err;
    EXPECT_FALSE(fs::exists(baked()));
}

}  // namespace
