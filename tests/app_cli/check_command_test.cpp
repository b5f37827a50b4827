// `outrider check`: a clean folder gets its one summary line and status 0; a broken one gets
// every problem, one a line as "file:pointer: message", in file order, and status 1; a folder
// that cannot be read at all is status 2.
#include <gtest/gtest.h>

#include <algorithm>

#include "cli_support.h"

namespace {

using namespace clitest;

// Runs `check` on three kinds of folder: fixtures as they stand, fixture copies altered in dir_,
// and copies of the game's own content with one thing changed. Findings are read from standard
// output and compared line by line, mostly as whole lists, so an extra, missing or reordered line
// fails a test. A clean folder or one with mere warnings ends in a summary line and status 0; once
// there is a problem, the lines stand without a summary and the status is 1.
TEST_F(CliTest, CheckSummarisesACleanFolder) {
    const Result r = runOutrider({"check", "--content", fixture("content").string()});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, "content: 2 scenes, 0 prefabs, 0 assets: no problems\n");
    EXPECT_EQ(r.err, "");
}

TEST_F(CliTest, CheckPrintsEveryProblemInFileOrder) {
    const Result r = runOutrider({"check", "--content", fixture("broken").string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "");
    const std::vector<std::string> lines = r.outLines();
    // Where each problem is: the loader's own wording is its business, these are ours.
    const char* const places[] = {
        "scenes/Bad.scene.json:/objects/0/components/0/type: ",
        "scenes/Bad.scene.json:/objects/1/components/0/interactable: ",
        "settings.json:/storePage/scheme: ",
        "settings.json:/adverts/fill: ",
        "settings.json:/look/mouseSensitivity: ",
        "settings.json:/firstScene: ",
    };
    // The count is asserted first because the loop and the checks after it index all six lines;
    // with fewer they would read past the end.
    ASSERT_EQ(lines.size(), std::size(places)) << r.out;
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].rfind(places[i], 0), 0u) << lines[i];
    // For the loader's line it is enough that the unknown type is named.
    EXPECT_NE(lines[0].find("'NoSuchComponent'"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[2],
              "settings.json:/storePage/scheme: the store scheme must be https or http; the "
              "default store page would open");
    // The fixture's fill of 2 lies above the top of the range, 1, while the sensitivity of 0 below
    // sits exactly on a bound that is itself excluded.
    EXPECT_EQ(lines[3], "settings.json:/adverts/fill: the fill is a chance from 0 to 1, found 2");
    EXPECT_EQ(lines[4],
              "settings.json:/look/mouseSensitivity: the mouse sensitivity is above 0 and at most "
              "10, found 0");
    EXPECT_EQ(lines[5], "settings.json:/firstScene: there is no scene 'Nowhere'");
}

TEST_F(CliTest, CheckFindsFaultsOfTheWorldsShapesAndWalkers) {
    const Result r = runOutrider({"check", "--content", fixture("broken_world").string()});
    EXPECT_EQ(r.status, 1);
    // Pointers count from 0, so `1/components/0` is the first component of the second object.
    const std::string at = "scenes/Yard.scene.json:/objects/";
    // Object 3 has no line, so the list also shows that it draws no complaint. One negative side
    // is enough to refuse the whole box, and one component can earn two lines, as the NM_Patrol on
    // 'Walker' does.
    EXPECT_EQ(r.outLines(),
              (std::vector<std::string>{
                  at + "0/components/0/type: unknown component type 'MeshCollider' (the Collider "
                       "types are BoxCollider, CapsuleCollider and SphereCollider)",
                  at + "1/components/0/size: the BoxCollider on 'Shed' has a size of (2, -1, "
                       "2); every side must be above 0",
                  at + "2/components/0/radius: the SphereCollider on 'Well' has a radius of "
                       "-0.5; it must be 0 or more",
                  at + "4/components/0: NavMeshAgent on 'Walker': this scene has no "
                       "NavMeshSurface, so there is no navigation mesh to walk on",
                  at + "4/components/1: NM_Patrol on 'Walker' has no startNavmesh beside it, so "
                       "nothing ever starts it",
                  at + "4/components/1: NM_Patrol on 'Walker' is enabled in the scene; path "
                       "movers start disabled and walk once their level's start button is "
                       "pressed",
              }));
}

// A level whose checkpoint chain breaks every rule of chains: each fault at its place.
TEST_F(CliTest, CheckFindsFaultsOfCheckpointChains) {
    const Result r = runOutrider({"check", "--content", fixture("broken_checkpoints").string()});
    // The list below mixes problems with warnings; the problems decide the status.
    EXPECT_EQ(r.status, 1);
    const std::string at = "scenes/Route.scene.json:/objects/";
    // Faults in the make-up of a chain are reported at its first link,
    // `1/children/0/children/0/components/1`, and faults of a single link at that link. So 'Watch'
    // appears twice: at the first link for being active too early, and at `children/1` for its
    // missing cutscene. 'Signpost' gets two lines, both at the first link, as it is no link and is
    // active as well. Objectives count from 0, so `objectives/1` is 'Fly', the second of Pick and
    // Fly, and 'Pik' matches neither. An eventId of 25 falls outside the twenty variables, 0 to
    // 19.
    EXPECT_EQ(
        r.outLines(),
        (std::vector<std::string>{
            at + "1/components/0/gameManager: not assigned",
            at + "1/components/0/hudPopupManager: not assigned",
            at + "1/components/1/objectives/1/ObjectiveName: nothing reports 'Fly' (no "
                 "ObjectiveTask checkpoint of the level names it, no scene call reports it, no "
                 "enemy is tagged so, and it is not a car objective), so the level can never be "
                 "won",
            at + "1/children/0/children/0/components/1: the chain 'Route' has 'Watch' (child 1) "
                 "active; only the first link is active, make the others inactive until their turn",
            at + "1/children/0/children/0/components/1: the chain 'Route' holds 'Signpost' (child "
                 "2), which is no chain link (CheckPointSystem, SimpleCheckpoint, "
                 "ObjectiveComplete or Transponder); a chain hands over to its children in order, "
                 "so move it out of the chain",
            at + "1/children/0/children/0/components/1: the chain 'Route' has 'Signpost' (child 2) "
                 "active; only the first link is active, make the others inactive until their turn",
            at + "1/children/0/children/0/components/1/ObjectiveName: 'Pik' is not an objective of "
                 "the level 'Level 1' (its objectives: Pick, Fly); the report would be ignored, so "
                 "use one of its names",
            at + "1/children/0/children/1/components/1: the Cutscene checkpoint 'Watch' holds no "
                 "LevelStartCutscene with a Camera; put the cutscene rig (both components, "
                 "disabled) under the checkpoint",
            at + "1/children/0/children/3/components/1/funcionname: 'RingTheBell' is no operation "
                 "of any component on the level object 'Level 1'; the message would reach nobody, "
                 "so name one it offers",
            at + "1/children/0/children/4/components/1/triggerType: warning: 'Loiter' is a Stay "
                 "checkpoint: it sets off once each time the player comes in",
            at + "1/children/0/children/4/components/1/Objects/1: warning: names no object; the "
                 "SetActive checkpoint 'Loiter' skips this entry",
            at + "2/components/0/eventId: GlobalConditionC on 'Switch': eventId 25 is outside 0 to "
                 "19, so its condition never holds; pick one of the twenty event variables",
            at + "2/components/0/targetObject: warning: GlobalConditionC on 'Switch' spawns but "
                 "has no targetObject, so nothing is spawned; assign the template to copy"}));
}

// Content that plays but likely not as meant is told, and does not fail the check.
TEST_F(CliTest, CheckPrintsWarningsWithoutFailing) {
    // Signal is added to a copy, whose 2 scenes become the 3 of the summary.
    fs::copy(fixture("content"), dir_ / "content", fs::copy_options::recursive);
    writeFile(dir_ / "content" / "scenes" / "Signal.scene.json",
              R"({"objects": [{"name": "Beacon", "components": [{"type": "GlobalConditionC"},
                                                                {"type": "GlobalEventRaiser"}]}]})");
    const Result r = runOutrider({"check", "--content", (dir_ / "content").string()});
    EXPECT_EQ(r.status, 0);
    // The warning comes before the summary line, which still closes the output because nothing
    // failed. The GlobalEventRaiser beside the condition draws no line of its own.
    EXPECT_EQ(r.outLines(),
              (std::vector<std::string>{
                  "scenes/Signal.scene.json:/objects/0/components/0/targetObject: warning: "
                  "GlobalConditionC on 'Beacon' spawns but has no targetObject, so nothing is "
                  "spawned; assign the template to copy",
                  "content: 3 scenes, 0 prefabs, 0 assets: 1 warning"}));
}

TEST_F(CliTest, CheckWantsTheDefaultFirstSceneWithoutSettings) {
    fs::copy(fixture("content"), dir_ / "content", fs::copy_options::recursive);
    // The fixture's scenes are First and Second, so once the settings are gone the default first
    // scene, MainScene, is not there either. Both facts are told in one line.
    fs::remove(dir_ / "content" / "settings.json");
    const Result r = runOutrider({"check", "--content", (dir_ / "content").string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out,
              "settings.json: missing, and there is no scene 'MainScene' (the first scene when "
              "settings.json names none)\n");
}

// The game's own content with one scene taken away: every component that loads it by name
// says so, at its place, and nothing else is wrong.
TEST_F(CliTest, CheckFindsScenesThatAreLoadedByNameButMissing) {
    struct Case {
        const char* scene;
        // A component type is listed once for each line it gets, so three Charactere entries stand
        // for three separate reports.
        std::vector<std::string> loaders;  // "file: component" of each line, in order
    };
    const Case cases[] = {
        {"Loading",
         {"scenes/selection.scene.json: levelmanager", "scenes/selection.scene.json: Charactere",
          "scenes/selection.scene.json: Charactere", "scenes/selection.scene.json: Charactere"}},
        {"selection", {"scenes/Menu.scene.json: menu"}},
    };
    for (const Case& c : cases) {
        // Each case gets a folder of its own, named after the scene it removes, so the second
        // starts from complete content again.
        const fs::path content = dir_ / c.scene;
        fs::copy(OUTRIDER_REPOSITORY_CONTENT, content, fs::copy_options::recursive);
        fs::remove(content / "scenes" / (std::string(c.scene) + ".scene.json"));
        const Result r = runOutrider({"check", "--content", content.string()});
        EXPECT_EQ(r.status, 1) << c.scene;
        std::vector<std::string> loaders;
        for (const std::string& line : r.outLines()) {
            const std::string said = std::string(" loads the scene '") + c.scene +
                                     "' by name, and the content has no scene of that name";
            // This has to hold before the line is cut up: the positions below are measured from
            // where `said` begins.
            ASSERT_NE(line.find(said), std::string::npos) << line;
            const std::size_t fileEnd = line.find(':');
            // The component's name lies between the last ": " before `said` and `said` itself; the
            // 2 added skips the colon and the space. For a line starting "scenes/Menu.scene.json:"
            // the first colon is at 22, so the file is the first 22 characters, and with "menu" as
            // the component the entry becomes "scenes/Menu.scene.json: menu".
            const std::size_t component = line.rfind(": ", line.find(said)) + 2;
            loaders.push_back(line.substr(0, fileEnd) + ": " +
                              line.substr(component, line.find(said) - component));
        }
        EXPECT_EQ(loaders, c.loaders) << r.out;
    }
}

// A character card named like a level: both names are keys in the one store.
TEST_F(CliTest, CheckFindsACardNamedLikeALevelOfTheGameplayScene) {
    const fs::path content = dir_ / "content";
    fs::copy(OUTRIDER_REPOSITORY_CONTENT, content, fs::copy_options::recursive);
    const fs::path selection = content / "scenes" / "selection.scene.json";
    std::string text = readAll(selection);
    const std::string card = "\"name\": \"Ranger\"";
    // The search depends on the exact spacing of the JSON. If the card were renamed or the file
    // laid out anew, the test would stop here; otherwise replace() would throw on a position that
    // is not in the text.
    ASSERT_NE(text.find(card), std::string::npos);
    // Only the first match is replaced, so a single card takes the level's name.
    text.replace(text.find(card), card.size(), "\"name\": \"Level 2\"");
    writeFile(selection, text);
    const Result r = runOutrider({"check", "--content", content.string()});
    EXPECT_EQ(r.status, 1);
    // One line in all means that the clash is reported once and that the rest of the game's
    // content has no finding.
    ASSERT_EQ(r.outLines().size(), 1u) << r.out;
    // File and message are checked apart, leaving the pointer between them open, so the card may
    // move within the scene without breaking the test.
    EXPECT_NE(r.out.find("scenes/selection.scene.json:"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(": card name 'Level 2' is also the name of a level in MainScene; both "
                         "are keys in the store, so winning that level would unlock the card"),
              std::string::npos)
        << r.out;
}

TEST_F(CliTest, CheckOfAFolderThatIsNotThereIsStatus2) {
    const Result r = runOutrider({"check", "--content", (dir_ / "nothing").string()});
    // Status 2 sets a folder that cannot be read apart from one that was read and found faulty.
    // The message goes to standard error and standard output stays empty; the word looked for
    // below is the missing folder's name.
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("nothing"), std::string::npos) << r.err;
}

}  // namespace
