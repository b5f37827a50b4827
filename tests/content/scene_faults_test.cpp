// Every fault a scene file can have, each in a small scene, and the one line it must give.
// Prefabs and assets come from the broken fixture folder (loop/a and loop/b contain each
// other; there are no assets).
#include <gtest/gtest.h>

#include "loader_test_types.h"
#include "platform/content/scene_loader.h"
#include "test_world.h"

namespace {

using engine::content::ContentError;
using engine::content::ContentIndex;
using engine::content::JsonDocument;
using engine::content::SceneLoader;

// One row of the table. `what` describes the case and also becomes its test name, `json` is the
// text of the whole scene file, and `error` is the full expected message, compared character for
// character. A change in the wording of any loader message has to be made here too.
struct FaultCase {
    const char* what;
    const char* json;
    const char* error;
};

// A scene of one object holding one Probe with `fields`.
#define PROBE(fields) "{\"objects\": [{\"components\": [{\"type\": \"Probe\", " fields "}]}]}"
// Object "p" (Player, with a Marker) first, then a Probe with `fields`.
#define WITH_PLAYER(fields)                                                             \
    "{\"objects\": [{\"id\": \"p\", \"name\": \"Player\", \"components\": [{\"type\": " \
    "\"Marker\"}]}, {\"components\": [{\"type\": \"Probe\", " fields "}]}]}"
// AT0 and AT1 are string literals that join with the literal after them, so AT0 "/flag: ..." is
// one text. AT0 fits PROBE, where the Probe sits on the only object. AT1 fits WITH_PLAYER, where
// the player is object 0 and the Probe is on object 1.
#define AT0 "scenes/T.scene.json:/objects/0/components/0"
#define AT1 "scenes/T.scene.json:/objects/1/components/0"

// Each row's `error` must be the first fault the loader meets in its `json`. Paths count from 0,
// so "/grid/1/0" is the first value of the second inner list. The int rows lie just outside or
// well beyond the range -2147483648 to 2147483647: -2147483649 misses it by one. A fault within a
// prefab is reported under the prefab's own file, with a path starting at /object because such a
// file holds a single object; the loop is reported in loop/b, where 'loop/a' comes up for the
// second time.
const FaultCase kFaults[] = {
    {"unknown key on the file", R"({"objs": []})",
     "scenes/T.scene.json:/objs: unknown key 'objs' (allowed: objects)"},
    {"unknown key on an object", R"({"objects": [{"nme": "x"}]})",
     "scenes/T.scene.json:/objects/0/nme: unknown key 'nme' (allowed: id, name, tag, active, "
     "transform, components, children, prefab)"},
    {"unknown key in a transform", R"({"objects": [{"transform": {"pos": [1, 2, 3]}}]})",
     "scenes/T.scene.json:/objects/0/transform/pos: unknown key 'pos' (allowed: position, "
     "rotation, scale)"},
    {"name of the wrong type", R"({"objects": [{"name": 3}]})",
     "scenes/T.scene.json:/objects/0/name: expected text, found whole number"},
    {"children not a list", R"({"objects": [{"children": {}}]})",
     "scenes/T.scene.json:/objects/0/children: expected a list of objects, found object"},
    {"component without a type", R"({"objects": [{"components": [{"count": 1}]}]})",
     AT0 ": a component needs a 'type'"},
    {"unknown component type", R"({"objects": [{"components": [{"type": "Nope"}]}]})",
     AT0 "/type: unknown component type 'Nope'"},
    {"the transform as a component", R"({"objects": [{"components": [{"type": "Transform"}]}]})",
     AT0 "/type: every object has its Transform; give its values in 'transform'"},
    {"a record type as a component", R"({"objects": [{"components": [{"type": "ProbeStage"}]}]})",
     AT0 "/type: 'ProbeStage' is a record type, not a component"},
    {"enabled on a component that is not a behaviour",
     R"({"objects": [{"components": [{"type": "Marker", "enabled": false}]}]})",
     AT0 "/enabled: 'enabled' is for behaviours only, and Marker is not one"},
    {"unknown field", PROBE("\"Playr\": 1"), AT0 "/Playr: unknown field 'Playr' on Probe"},
    {"text for a float", PROBE("\"speed\": \"fast\""), AT0 "/speed: expected float, found text"},
    {"number for a bool", PROBE("\"flag\": 1"), AT0 "/flag: expected bool, found whole number"},
    {"fraction for an int", PROBE("\"count\": 2.5"), AT0 "/count: 2.5 is not a whole number"},
    {"int too big", PROBE("\"count\": 3000000000"), AT0 "/count: 3000000000 does not fit an int"},
    {"int too small", PROBE("\"count\": -2147483649"),
     AT0 "/count: -2147483649 does not fit an int"},
    {"float too big", PROBE("\"speed\": 1e39"), AT0 "/speed: 1e+39 does not fit a float"},
    {"enumeration name", PROBE("\"gait\": \"Swim\""),
     AT0 "/gait: 'Swim' is not one of: Walk, Run, Fly"},
    {"enumeration number", PROBE("\"gait\": 7"), AT0 "/gait: 7 is out of range (0 to 2)"},
    {"negative enumeration number", PROBE("\"gait\": -1"),
     AT0 "/gait: -1 is out of range (0 to 2)"},
    {"vector of the wrong length", PROBE("\"offset\": [1, 2]"),
     AT0 "/offset: expected 3 numbers, found 2"},
    {"text in a vector", PROBE("\"offset\": [1, \"x\", 3]"),
     AT0 "/offset/1: expected float, found text"},
    {"rotation not a list", PROBE("\"turn\": 90"),
     AT0 "/turn: expected rotation (Euler degrees), found whole number"},
    {"text in a list of lists", PROBE("\"grid\": [[1], [\"a\"]]"),
     AT0 "/grid/1/0: expected int, found text"},
    {"list not a list", PROBE("\"grid\": 3"),
     AT0 "/grid: expected list of list of int, found whole number"},
    {"unknown field of a record", PROBE("\"stages\": [{\"titel\": \"x\"}]"),
     AT0 "/stages/0/titel: unknown field 'titel' on ProbeStage"},
    {"record not an object", PROBE("\"sound\": \"win\""),
     AT0 "/sound: expected AudioClip, found text"},
    {"duplicate id", R"({"objects": [{"id": "gm"}, {"children": [{"id": "gm"}]}]})",
     "scenes/T.scene.json:/objects/1/children/0/id: duplicate id 'gm' (first at /objects/0)"},
    {"reference to a missing object", PROBE("\"other\": \"ghost\""),
     AT0 "/other: no object has the id 'ghost'"},
    {"reference in a list to a missing object", PROBE("\"group\": [null, {\"ref\": \"ghost\"}]"),
     AT0 "/group/1: no object has the id 'ghost'"},
    {"reference of the wrong type", PROBE("\"other\": 5"),
     AT0 "/other: expected Ref<GameObject>, found whole number"},
    {"unknown key in a reference", PROBE("\"other\": {\"id\": \"x\"}"),
     AT0 "/other/id: unknown key 'id' (allowed: ref, component, prefab)"},
    {"reference without ref", PROBE("\"target\": {\"component\": \"Transform\"}"),
     AT0 "/target: a reference needs 'ref' (the object's id)"},
    {"component the object lacks", WITH_PLAYER("\"peer\": {\"ref\": \"p\"}"),
     AT1 "/peer: object 'p' (Player) has no Probe"},
    {"named component the object lacks",
     WITH_PLAYER("\"picture\": {\"ref\": \"p\", \"component\": \"Image\"}"),
     AT1 "/picture: object 'p' (Player) has no Image"},
    {"named component of another type",
     WITH_PLAYER("\"picture\": {\"ref\": \"p\", \"component\": \"Marker\"}"),
     AT1 "/picture: a Marker does not go in a Ref<Graphic> field"},
    {"the transform named for a field of another type",
     WITH_PLAYER("\"picture\": {\"ref\": \"p\", \"component\": \"Transform\"}"),
     AT1 "/picture: a Transform does not go in a Ref<Graphic> field"},
    {"unknown named component type",
     WITH_PLAYER("\"picture\": {\"ref\": \"p\", \"component\": \"Nope\"}"),
     AT1 "/picture: unknown component type 'Nope'"},
    {"component on a reference to an object",
     WITH_PLAYER("\"other\": {\"ref\": \"p\", \"component\": \"Marker\"}"),
     AT1 "/other: 'component' is for references to components; this field is Ref<GameObject>"},
    {"missing prefab instance", R"({"objects": [{"prefab": "nothere"}]})",
     "scenes/T.scene.json:/objects/0/prefab: there is no prefab 'nothere'"},
    {"prefab name that is not a name", R"({"objects": [{"prefab": "../x"}]})",
     "scenes/T.scene.json:/objects/0/prefab: '../x' is not a prefab name"},
    {"components on a prefab instance", R"({"objects": [{"prefab": "bad", "components": []}]})",
     "scenes/T.scene.json:/objects/0/components: a prefab instance takes no 'components' "
     "(allowed: id, name, tag, active, transform, prefab)"},
    {"missing template", PROBE("\"spawns\": {\"prefab\": \"nothere\"}"),
     AT0 "/spawns/prefab: there is no prefab 'nothere'"},
    {"template in a component reference", PROBE("\"target\": {\"prefab\": \"bad\"}"),
     AT0 "/target: a template (prefab) goes only in a Ref<GameObject> field, not in "
         "Ref<Transform>"},
    {"missing asset", PROBE("\"sound\": {\"asset\": \"audio/none\"}"),
     AT0 "/sound/asset: there is no asset 'audio/none'"},
    {"prefab that contains itself", R"({"objects": [{"prefab": "loop/a"}]})",
     "prefabs/loop/b.prefab.json:/object/children/0/prefab: prefab 'loop/a' contains itself "
     "(loop/a -> loop/b -> loop/a)"},
    {"fault inside a prefab", R"({"objects": [{"prefab": "bad"}]})",
     "prefabs/bad.prefab.json:/object/components/0/speed: 1e+39 does not fit a float"},
};

// The fixture has no state of its own; the world, index and loader are built anew in the test body
// for each row.
class SceneFaults : public ::testing::TestWithParam<FaultCase> {};

// Runs one row through both ways of loading: loadSceneDocument, which throws at the first fault,
// and collectSceneDocument, which returns a list. Both must put the same message first, so the two
// ways cannot drift apart unnoticed.
TEST_P(SceneFaults, StopTheLoadWithOneClearError) {
    // Runs at the start of each case, so registering the types again has to be harmless when
    // several cases share a process. Without it the loader could not tell "Probe" from an unknown
    // component type.
    loadertest::registerTypes();
    testworld::TestWorld w;
    // The index supplies the prefabs that rows name, such as 'bad' and 'loop/a'. Names like
    // 'nothere' must stay absent from this folder, or the rows that expect them to be missing
    // would fail.
    auto index = std::make_shared<const ContentIndex>(
        ContentIndex::scan(std::filesystem::path(OUTRIDER_CONTENT_FIXTURES) / "scenes/broken"));
    const SceneLoader loader(index);
    // The scene is parsed from memory. "scenes/T.scene.json" is only the name the messages carry,
    // which is why the table and the AT macros repeat it.
    const JsonDocument document = JsonDocument::parse(GetParam().json, "scenes/T.scene.json");
    engine::DetachedScene scene(w.engine());
    try {
        loader.loadSceneDocument(document, scene);
        // ADD_FAILURE does not end the test, so the collecting half below still runs and shows
        // whether it misses the fault as well.
        ADD_FAILURE() << "loaded without an error";
    } catch (const ContentError& e) {
        // The problem's text and the exception's what() are checked separately, because callers
        // may print either and both must read the same.
        EXPECT_EQ(e.problem().text(), GetParam().error);
        EXPECT_STREQ(e.what(), GetParam().error);
    }
    // Collecting finds the same fault first.
    engine::DetachedScene again(w.engine());
    // Collects into a second detached scene, since the throwing load may have left part of its
    // objects in the first one.
    auto problems = loader.collectSceneDocument(document, again);
    // This has to be an ASSERT: front() on an empty vector is undefined, so the test must stop
    // here when nothing was found.
    ASSERT_FALSE(problems.empty());
    // Only the front is compared, because collecting carries on after a fault and may add further
    // problems behind it.
    EXPECT_EQ(problems.front().text(), GetParam().error);
}

// Makes one test per row of kFaults, each named after its `what` text, so that a failing row can
// be read from the test's name and run by itself.
INSTANTIATE_TEST_SUITE_P(Table, SceneFaults, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<FaultCase>& param) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so other characters become '_': "int too big" turns into
                             // "int_too_big". Names must also be unique within the suite, so two
                             // rows may not have `what` texts that differ only in punctuation.
                             std::string name;
                             // Walks the C string to its terminating zero. The cast to unsigned
                             // char matters because isalnum is undefined for negative values,
                             // which a plain char can hold.
                             for (const char* c = param.param.what; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

}  // namespace
