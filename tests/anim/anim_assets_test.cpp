// Controllers and clips filled from asset files: the game's own files, broken files refused
// with their place, and both kinds named from a scene and checked by the content checker.
#include <gtest/gtest.h>

#include "anim_world.h"
#include "platform/anim/anim_types.h"
#include "platform/anim/animation.h"
#include "platform/anim/animator.h"
#include "platform/content/asset_kinds.h"
#include "platform/content/checker.h"
#include "platform/content/scene_loader.h"
#include "platform/core/detached_scene.h"

namespace {

namespace fs = std::filesystem;
using engine::AnimationClip;
using engine::AnimatorController;
using engine::content::ContentIndex;

// Runs at the top of fill and of both scene tests, so a test also works when it is run alone.
// Within one process it runs many times, so both registrations have to tolerate being repeated.
void registerAll() {
    engine::registerAnimationTypes();
    engine::content::registerEngineAssetKinds();
}

// Fills `record` from `file` as asset `name`; the error's text, or "" when it was filled.
template <class R>
std::string fill(const std::string& name, const fs::path& file, R& record) {
    registerAll();
    // The filler is looked up by the record's type, so this one helper serves controllers and
    // clips alike.
    const engine::content::AssetFiller* filler = engine::content::assetFiller(engine::typeOf<R>());
    // Callers compare the result with "" or an exact message, so a type without a filler shows up
    // as a plain mismatch instead of a null dereference.
    if (!filler) return "no filler";
    try {
        (*filler)(name, file, &record);
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

// Scans the real content folder and fills every asset below anim/: those below anim/clips/ as
// clips, the rest as controllers, which are kept by name for the table further down.
TEST(AnimAssets, TheGamesFilesFillAndHoldWhatTheGamePlays) {
    const auto index = ContentIndex::scan(OUTRIDER_CONTENT_DIR);
    std::map<std::string, AnimatorController> controllers;
    int clips = 0;
    for (const ContentIndex::Entry* entry : index.all(ContentIndex::Kind::Asset)) {
        // With start position 0, rfind can match only at the beginning, so this is a prefix test:
        // "anim/walker" gives 0 and goes on, while a name with "anim/" further in gives npos and
        // is skipped.
        if (entry->name.rfind("anim/", 0) != 0) continue;
        SCOPED_TRACE(entry->file);
        if (entry->name.rfind("anim/clips/", 0) == 0) {
            AnimationClip clip;
            EXPECT_EQ(fill(entry->name, entry->path, clip), "");
            // The name comes from the asset's name in the index; a file that tries to give its own
            // is refused, as the broken files below show.
            EXPECT_EQ(clip.name, entry->name);
            ++clips;
        } else {
            // The subscript creates the record in the map and fill writes straight into it, so a
            // controller that fails to fill is still present there, but empty.
            EXPECT_EQ(fill(entry->name, entry->path, controllers[entry->name]), "");
        }
    }
    // Without this, a content folder with no clips would pass, because the loop would have had
    // nothing to check.
    EXPECT_GT(clips, 0);
    using Names = std::vector<std::string>;
    // Layers are compared whole, so a change to the order of layers or states, or to a default
    // state, needs a change here. Parameters are compared by name and order only. A controller
    // that is not listed is only checked to fill without error.
    const struct {
        const char* asset;
        std::vector<engine::AnimatorLayer> layers;
        Names parameters;
    } expected[] = {
        {"anim/walker", {{"Base", {"Idle", "Walk", "Run"}, "Idle"}}, {"x", "y", "Speed"}},
        {"anim/player",
         {{"Base", {"Idle", "Walk", "Run", "Pick", "Place", "Wave", "Sit"}, "Idle"},
          {"Upper", {"Empty", "Wave", "Point"}, "Empty"}},
         {"x", "y"}},
        {"anim/rider", {{"Base", {"Ride", "Mount", "Dismount"}, "Ride"}}, {}},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.asset);
        // The subscript on the next line would quietly insert an empty controller for a missing
        // name, so presence is checked first.
        ASSERT_TRUE(controllers.count(e.asset));
        const AnimatorController& c = controllers[e.asset];
        EXPECT_EQ(c.name, e.asset);
        EXPECT_EQ(c.layers, e.layers);
        Names parameters;
        for (const auto& p : c.parameters) parameters.push_back(p.name);
        EXPECT_EQ(parameters, e.parameters);
    }
}

// Each row is one faulty file and the message it must give. The place is the asset's file, a colon
// and the path inside the JSON with indices counted from 0, so /layers/1/states/2 is the third
// state of the second layer.
TEST(AnimAssets, BrokenFilesAreRefusedWithTheirPlace) {
    const struct {
        const char* label;
        const char* file;  // below assets/
        const char* text;
        const char* error;  // "" when the message is checked by its start only
        const char* start = "";
    } cases[] = {
        {"a layer without states", "anim/bad.json", R"({"layers": [{"name": "Base"}]})",
         "assets/anim/bad.json:/layers/0/states: layer 'Base' has no states"},
        {"a default state not among the states", "anim/bad.json",
         R"({"layers": [{"name": "Base", "states": ["Idle", "Walk"], "defaultState": "Run"}]})",
         "assets/anim/bad.json:/layers/0/defaultState: default state 'Run' is not a state of "
         "layer 'Base' (Idle, Walk)"},
        {"a state twice", "anim/bad.json",
         R"({"layers": [{"name": "Base", "states": ["Idle"]},
                        {"name": "Top", "states": ["A", "B", "A"]}]})",
         "assets/anim/bad.json:/layers/1/states/2: state 'A' is given twice in layer 'Top'"},
        {"a parameter twice", "anim/bad.json",
         R"({"layers": [{"name": "Base", "states": ["Idle"]}],
             "parameters": [{"name": "x"}, {"name": "y"}, {"name": "x", "defaultValue": 1}]})",
         "assets/anim/bad.json:/parameters/2: parameter 'x' is given twice"},
        {"a state without a name", "anim/bad.json",
         R"({"layers": [{"name": "Base", "states": ["Idle", ""]}]})",
         "assets/anim/bad.json:/layers/0/states/1: a state needs a name"},
        {"a value of the wrong type", "anim/bad.json",
         R"({"layers": [{"name": "Base", "states": "Idle"}]})",
         "assets/anim/bad.json:/layers/0/states: expected list of text, found text"},
        {"an unknown field", "anim/bad.json", R"({"layer": []})",
         "assets/anim/bad.json:/layer: unknown field 'layer' on AnimatorController"},
        {"a name of its own", "anim/bad.json", R"({"name": "hero", "layers": []})",
         "assets/anim/bad.json:/name: an asset's name is its file's name ('anim/bad'): leave "
         "'name' out"},
        {"bad JSON", "anim/bad.json", R"({"layers": [})", "",
         "assets/anim/bad.json: bad JSON at line 1, column 13"},
        {"not a JSON file", "anim/bad.wav", "RIFF",
         "not a JSON file: animator controllers are .json files, not .wav"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        animtest::Scratch scratch;
        const fs::path file = scratch.write(std::string("assets/") + c.file, c.text);
        AnimatorController record;
        // A marker value: a filler that wrote into the record before finding the fault would
        // replace it.
        record.name = "before";
        const std::string error = fill("anim/bad", file, record);
        // Only the bad JSON row leaves `error` empty. Its message is compared up to the place and
        // the rest is left open. In {"layers": [} the closing brace that cuts the list short is
        // the 13th character, hence column 13.
        if (*c.error)
            EXPECT_EQ(error, c.error);
        else
            EXPECT_EQ(error.rfind(c.start, 0), 0u) << error;
        EXPECT_EQ(record.name, "before");  // left as it was
        // Several rows have a sound first layer before the fault, such as the state given twice in
        // layer 1, so a half-filled record would show here.
        EXPECT_TRUE(record.layers.empty());
    }

    animtest::Scratch scratch;
    AnimationClip clip;
    // The file lies at the top of the scratch folder, yet the message says assets/anim/clips/: the
    // folder part of the place follows the asset's name, not the path on disk.
    EXPECT_EQ(fill("anim/clips/stand", scratch.write("stand.json", R"({"length": 0})"), clip),
              "assets/anim/clips/stand.json:/length: a clip's length must be above 0, not 0");
    // Types are strict: the number 1 is not taken as true.
    EXPECT_EQ(fill("anim/clips/stand", scratch.write("stand.json", R"({"loop": 1})"), clip),
              "assets/anim/clips/stand.json:/loop: expected bool, found whole number");
    // The same clip went through both refusals and must still equal a default one.
    EXPECT_EQ(clip, AnimationClip{});
}

// A content folder with a good controller and clip, a broken controller, and two scenes.
void writeContent(const animtest::Scratch& s) {
    // No defaultState is given here, so an animator using this controller starts in the first
    // state, Idle.
    s.write(
        "assets/anim/hero.json",
        R"({"layers": [{"name": "Base", "states": ["Idle", "Walk"]}], "parameters": [{"name": "x"}]})");
    s.write("assets/anim/clips/walk.json", R"({"length": 0.8, "loop": false})");
    s.write("assets/anim/broken.json",
            R"({"layers": [{"name": "Base", "states": ["Idle", "Idle"]}]})");
    s.write("scenes/Good.scene.json", R"({"objects": [{"name": "Hero", "components": [
        {"type": "Animator", "controller": {"asset": "anim/hero"}, "speed": 1.5},
        {"type": "Animation", "clips": [{"asset": "anim/clips/walk"}],
         "clip": {"asset": "anim/clips/walk"}}]}]})");
    // Holds three faults: a reference to the broken asset, an inline controller with a parameter
    // given twice, and an inline clip of negative length. The loader stops at the first, while the
    // checker reports all three.
    s.write("scenes/Bad.scene.json", R"({"objects": [{"name": "Hero", "components": [
        {"type": "Animator", "controller": {"asset": "anim/broken"}},
        {"type": "Animator", "controller": {"name": "inline",
            "layers": [{"name": "Base", "states": ["Idle"]}],
            "parameters": [{"name": "x"}, {"name": "x"}]}},
        {"type": "Animation", "clip": {"name": "still", "length": -1}}]}]})");
}

// Follows the whole path from files on disk through the index and the scene loader to live
// components, then reads the values back from those.
TEST(AnimAssets, ScenesNameControllersAndClipsByAsset) {
    registerAll();
    animtest::Scratch s;
    writeContent(s);
    const auto index = std::make_shared<const ContentIndex>(ContentIndex::scan(s.path()));
    // Declared before the scenes built on it, so it is destroyed after them.
    engine::Engine e;
    engine::DetachedScene scene(e);
    engine::content::SceneLoader(index).loadScene("Good", scene);
    ASSERT_EQ(scene.roots().size(), 1u);
    const auto* animator = scene.roots()[0]->getComponent<engine::Animator>();
    const auto* animation = scene.roots()[0]->getComponent<engine::Animation>();
    ASSERT_TRUE(animator && animation);
    EXPECT_EQ(animator->controller.name, "anim/hero");
    // No frame has run yet; the state is there as soon as the controller is.
    EXPECT_EQ(animator->currentState(), "Idle");
    EXPECT_FLOAT_EQ(animator->speed, 1.5f);
    // The scene names walk both in `clips` and as the default clip, and that still makes a single
    // state.
    ASSERT_EQ(animation->states().size(), 1u);
    EXPECT_EQ(animation->states()[0].name, "anim/clips/walk");
    // Length and loop are the values in walk.json, which shows that the reference was followed and
    // not just its name stored.
    EXPECT_FLOAT_EQ(animation->states()[0].length, 0.8f);
    EXPECT_FALSE(animation->states()[0].loop);

    // The broken one stops the load, naming the scene's place and the asset's.
    engine::DetachedScene bad(e);
    // Reaching ADD_FAILURE means that loadScene returned. An exception of another type is not
    // caught here and fails the test by itself.
    try {
        engine::content::SceneLoader(index).loadScene("Bad", bad);
        ADD_FAILURE() << "loaded";
    } catch (const engine::content::ContentError& error) {
        // Two places are chained: first where the scene refers to the asset, then where the
        // asset's own file is wrong.
        EXPECT_EQ(error.problem().text(),
                  "scenes/Bad.scene.json:/objects/0/components/0/controller/asset: asset "
                  "'anim/broken' cannot be used as AnimatorController: "
                  "assets/anim/broken.json:/layers/0/states/1: state 'Idle' is given twice in "
                  "layer 'Base'");
    }
}

// Unlike a load, the check goes on after a problem, through the remaining components of the scene.
TEST(AnimAssets, TheCheckerReportsBrokenControllersAndClips) {
    registerAll();
    animtest::Scratch s;
    writeContent(s);
    const ContentIndex index = ContentIndex::scan(s.path());
    engine::Engine e;
    std::vector<std::string> found;
    for (const auto& p : engine::content::checkContent(index, e)) found.push_back(p.text());
    // Comparing the whole list fixes the order and the number of problems. The good scene adds
    // none, and the broken controller is listed once, at the place that uses it.
    EXPECT_EQ(found,
              (std::vector<std::string>{
                  "scenes/Bad.scene.json:/objects/0/components/0/controller/asset: asset "
                  "'anim/broken' cannot be used as AnimatorController: "
                  "assets/anim/broken.json:/layers/0/states/1: state 'Idle' is given twice in "
                  "layer 'Base'",
                  "scenes/Bad.scene.json:/objects/0/components/1/controller/parameters/1: "
                  "parameter 'x' is given twice",
                  "scenes/Bad.scene.json:/objects/0/components/2/clip/length: a clip's length "
                  "must be above 0, not -1",
              }));
}

}  // namespace
