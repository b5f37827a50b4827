// Scene files as a player sees them once loaded: objects, tags, hierarchy, field values of
// every kind, references, prefab instances and templates, assets and button wiring.
#include "platform/content/scene_loader.h"

#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "loader_test_types.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_events.h"
#include "test_world.h"

namespace {

using engine::GameObject;
using engine::content::ContentIndex;
using loadertest::Probe;
using testworld::TestWorld;

const std::filesystem::path kGood =
    std::filesystem::path(OUTRIDER_CONTENT_FIXTURES) / "scenes/good";

// Scans the folder again on each call, so no test shares an index with another.
std::shared_ptr<const ContentIndex> goodIndex() {
    return std::make_shared<const ContentIndex>(ContentIndex::scan(kGood));
}

// Gives the object that `parent`'s transform finds under `name`, or nullptr when there is none.
// Tests that dereference the result directly count on the fixture having that child.
GameObject* child(const GameObject& parent, std::string_view name) {
    engine::Transform* t = parent.transform().find(name);
    return t ? &t->gameObject() : nullptr;
}

// Compares each component with a tolerance of 0.0001, as angles that pass through a quaternion and
// back seldom return exactly.
bool near(glm::vec3 a, glm::vec3 b) {
    return glm::all(glm::epsilonEqual(a, b, 1e-4f));
}

// Loads "Main" from the good fixture folder into a new world for each test and looks up the
// objects most tests start from. An ASSERT that fails in SetUp keeps the test body from running,
// so the bodies use gm, player and probe without null checks.
class GoodScene : public ::testing::Test {
protected:
    void SetUp() override {
        loadertest::registerTypes();
        engine::content::registerScenes(goodIndex(), w.engine().scenes());
        ASSERT_TRUE(w.engine().scenes().loadScene("Main"));
        w.step();
        // A load that fails is logged and not thrown, so the error count is checked before any
        // object is looked up.
        ASSERT_EQ(w.errorCount(), 0u);
        gm = w.engine().find("GameManager");
        player = w.engine().find("Player");
        ASSERT_NE(gm, nullptr);
        ASSERT_NE(player, nullptr);
        probe = gm->getComponent<Probe>();
        ASSERT_NE(probe, nullptr);
    }
    TestWorld w;
    // These plain pointers refer to objects that belong to the world `w`. They hold only while the
    // "Main" scene stays loaded.
    GameObject* gm = nullptr;
    GameObject* player = nullptr;
    Probe* probe = nullptr;
};

TEST_F(GoodScene, ObjectsHierarchyAndSwitchesAreAsWritten) {
    // The order of the roots is part of what is checked. Other tests here pick roots by position,
    // with the two crates at 4 and 5, so a root added earlier in the scene file would shift them.
    std::vector<std::string> roots;
    for (GameObject* r : w.engine().sceneRoots()) roots.push_back(r->name());
    EXPECT_EQ(roots, (std::vector<std::string>{"GameManager", "Player", "Sleeper", "SceneCore",
                                               "CrateA", "Crate"}));
    EXPECT_EQ(gm->tag(), "GameController");
    EXPECT_EQ(player->tag(), "Player");
    EXPECT_EQ(w.engine().sceneRoots()[3]->tag(), "Untagged");
    EXPECT_TRUE(near(gm->transform().localPosition(), {1, 2, 3}));
    EXPECT_TRUE(near(gm->transform().localEulerAngles(), {0, 90, 0}));
    EXPECT_TRUE(near(gm->transform().localScale(), {2, 2, 2}));
    ASSERT_NE(child(*gm, "Hud"), nullptr);

    GameObject& sleeper = *w.engine().sceneRoots()[2];
    EXPECT_FALSE(sleeper.activeSelf());
    EXPECT_EQ(sleeper.getComponent<loadertest::Marker>()->value, 3);
    auto* playerProbe = player->getComponent<Probe>();
    // Checks the switch on the component itself, whereas the next line also takes the object's
    // active state into account.
    EXPECT_FALSE(playerProbe->enabled());
    EXPECT_TRUE(probe->isActiveAndEnabled());
}

TEST_F(GoodScene, EveryFieldKindHoldsItsValueAndFieldsNotGivenKeepDefaults) {
    EXPECT_TRUE(probe->flag);
    // The smallest int is written as a subtraction because 2147483648 does not fit an int, and a
    // minus sign would be applied only after the literal is read.
    EXPECT_EQ(probe->count, -2147483647 - 1);
    EXPECT_EQ(probe->speed, 2.f);
    EXPECT_EQ(probe->label, "hello");
    EXPECT_EQ(probe->size, glm::vec2(1, 2));
    EXPECT_EQ(probe->offset, glm::vec3(1.5f, -2, 3));
    EXPECT_EQ(probe->tint, glm::vec4(0.25f, 0.5f, 0.75f, 1));
    // Compares the two rotations as angles, because a quaternion and its negative describe the
    // same turn yet differ in every component that is not zero.
    EXPECT_TRUE(
        near(glm::eulerAngles(probe->turn), glm::eulerAngles(gm->transform().localRotation())));
    EXPECT_EQ(probe->gait, loadertest::Gait::Fly);
    EXPECT_EQ(probe->untouched, 42);

    auto* playerProbe = player->getComponent<Probe>();
    EXPECT_EQ(playerProbe->gait, loadertest::Gait::Run);  // by number
    EXPECT_EQ(playerProbe->count, 2147483647);
    EXPECT_EQ(playerProbe->label, "unset");

    EXPECT_EQ(probe->sound.name, "audio/win");
    EXPECT_NEAR(probe->sound.length, 0.5f, 1e-4f);

    ASSERT_EQ(probe->stages.size(), 2u);
    EXPECT_EQ(probe->stages[0].title, "First");
    EXPECT_EQ(probe->stages[0].number, 1);
    // The reference sits in a record inside a list, so resolving has to reach nested values and
    // not just a component's own fields.
    EXPECT_EQ(probe->stages[0].spawnPoint.get(), player);
    EXPECT_EQ(probe->stages[0].times, (std::vector<float>{1, 2.5f}));
    EXPECT_EQ(probe->stages[1].title, "Second");
    EXPECT_FALSE(probe->stages[1].spawnPoint);
    EXPECT_EQ(probe->grid, (std::vector<std::vector<int>>{{1, 2}, {}, {3}}));
}

// GameManager comes before Player among the roots, yet its references to Player hold. Ids must
// therefore resolve whatever the order of the objects in the file.
TEST_F(GoodScene, ReferencesReachObjectsAndComponents) {
    GameObject* hud = child(*gm, "Hud");
    EXPECT_EQ(probe->other.get(), player);
    EXPECT_EQ(probe->target.get(), &player->transform());                // the transform, named
    EXPECT_EQ(probe->picture.get(), hud->getComponent<engine::Text>());  // named, derived
    EXPECT_EQ(probe->peer.get(), player->getComponent<Probe>());
    // A null entry keeps its place in the list: three entries stay three, with the empty one in
    // the middle.
    ASSERT_EQ(probe->group.size(), 3u);
    EXPECT_EQ(probe->group[0].get(), player);
    EXPECT_FALSE(probe->group[1]);
    EXPECT_EQ(probe->group[2].get(), hud);
}

// Ids inside a prefab belong to each copy. Both crates come from one prefab and are checked in the
// same loop, which would fail if a copy's reference led to the other crate or to an object of the
// scene with the same id.
TEST_F(GoodScene, PrefabInstancesAreCopiesWithTheirOwnIdsAndTheInstancesOverrides) {
    GameObject& crateA = *w.engine().sceneRoots()[4];
    GameObject& crate = *w.engine().sceneRoots()[5];
    EXPECT_EQ(crateA.name(), "CrateA");
    EXPECT_EQ(crate.name(), "Crate");  // the prefab's own name when the instance gives none
    EXPECT_EQ(crateA.tag(), "Crate");
    EXPECT_TRUE(near(crateA.transform().localPosition(), {5, 0, 0}));
    EXPECT_TRUE(near(crate.transform().localPosition(), {0, 1, 0}));

    // The instance's id is the scene's: it names the copy's root.
    EXPECT_EQ(player->getComponent<Probe>()->peer.get(), crateA.getComponent<Probe>());

    for (GameObject* c : {&crateA, &crate}) {
        auto* p = c->getComponent<Probe>();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->label, "crate");
        EXPECT_EQ(p->other.get(), child(*c, "Lid"));  // its own Lid, not the other crate's
        // The spark is a prefab instance nested in the crate's prefab, which gives it the name
        // "CrateSpark"; its template is plain "Spark".
        GameObject* spark = child(*c, "CrateSpark");
        ASSERT_NE(spark, nullptr);
        auto* sparkProbe = spark->getComponent<Probe>();
        EXPECT_EQ(sparkProbe->label, "spark");
        EXPECT_EQ(sparkProbe->other.get(), spark);
        // "core" inside the spark prefab is the spark's child, not the scene's SceneCore.
        EXPECT_EQ(sparkProbe->target.get(), &child(*spark, "Core")->transform());
    }
}

TEST_F(GoodScene, TemplatesAreMadeOncePerPrefabAndNeverWake) {
    std::vector<std::string> names;
    for (GameObject* t : w.engine().templateRoots()) names.push_back(t->name());
    // Sorted so that the check does not depend on the order in which the templates were made.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Crate", "Spark"}));

    GameObject* spark = probe->spawns.get();
    ASSERT_NE(spark, nullptr);
    EXPECT_EQ(spark->name(), "Spark");
    EXPECT_EQ(spark->tag(), "Effect");
    EXPECT_FALSE(spark->getComponent<Probe>()->isActiveAndEnabled());
    // A crate spawns crates: its template field names its own prefab, and the template's
    // own field points at the template itself.
    GameObject* crateTemplate = w.engine().sceneRoots()[4]->getComponent<Probe>()->spawns.get();
    ASSERT_NE(crateTemplate, nullptr);
    EXPECT_EQ(crateTemplate->getComponent<Probe>()->spawns.get(), crateTemplate);
    EXPECT_EQ(w.engine().sceneRoots()[5]->getComponent<Probe>()->spawns.get(), crateTemplate);

    // In the template, `other` points at the spark itself. Instantiating has to turn such inner
    // references to the new copy; if they were copied as they stand, the copy would point back at
    // the template.
    GameObject& copy = w.engine().instantiate(*spark);
    w.step();
    EXPECT_EQ(copy.getComponent<Probe>()->other.get(), &copy);
    EXPECT_TRUE(copy.getComponent<Probe>()->isActiveAndEnabled());
}

// Follows the wiring from the scene file to the component: clicking the Hud's button must raise
// `pauses` on the GameManager's probe exactly once.
TEST_F(GoodScene, AWiredButtonCallsItsTarget) {
    auto* button = child(*gm, "Hud")->getComponent<engine::Button>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(w.click(*button), engine::ClickResult::Clicked);
    EXPECT_EQ(probe->pauses, 1);
}

TEST(SceneLoader, AFailedLoadLeavesTheRunningSceneAsItWas) {
    loadertest::registerTypes();
    TestWorld w;
    // The index is not const here, unlike the one from goodIndex(), because an entry is added
    // below.
    auto index = std::make_shared<ContentIndex>(ContentIndex::scan(kGood));
    // Lists a file from the broken folder under another name and path. The expected message uses
    // "scenes/Broken.scene.json", the path given in the entry, and not the file's real place on
    // disk.
    ContentIndex::Entry broken{"Broken", "scenes/Broken.scene.json",
                               std::filesystem::path(OUTRIDER_CONTENT_FIXTURES) /
                                   "scenes/broken/scenes/Unknowns.scene.json"};
    index->add(ContentIndex::Kind::Scene, broken);
    engine::content::registerScenes(index, w.engine().scenes());
    // A scene must be running before the failing load, or there would be nothing to show as kept.
    w.engine().scenes().loadScene("Other");
    w.step();
    ASSERT_NE(w.engine().find("OtherRoot"), nullptr);
    w.engine().scenes().loadScene("Broken");
    w.step();
    EXPECT_TRUE(w.logged(
        "cannot load scene 'Broken': scenes/Broken.scene.json:/objects/0/components/0/type: "
        "unknown component type 'Nope'"));
    EXPECT_NE(w.engine().find("OtherRoot"), nullptr);
    EXPECT_EQ(w.engine().scenes().activeSceneName(), "Other");
}

}  // namespace
