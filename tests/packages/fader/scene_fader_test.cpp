// Fade and change scene, end to end: two scenes made by builders, the persistent pending
// name in an in-memory store, loads at the end of a frame, and the refusals.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/packages/fader/scene_fader.h"
#include "platform/packages/fader/screen_fader.h"
#include "platform/store/store.h"

namespace {

using engine::Engine;
using engine::GameObject;
using engine::kSceneToLoadKey;
using engine::LogLevel;
using engine::SceneFader;
using engine::ScreenFader;
using engine::Store;

constexpr double kFrame = 1.0 / 60.0;

GameObject& makeSceneFader(Engine& e, const std::string& name) {
    GameObject& o = e.createObject(name);
    o.setTag("SceneFader");
    o.addComponent<SceneFader>();
    return o;
}

class SceneChange : public ::testing::Test {
protected:
    explicit SceneChange(bool withStore = true) {
        if (withStore) store = &e.adoptService(Store::inMemory(e.log()));
        e.scenes().registerScene("A", [](Engine& en) { makeSceneFader(en, "A fader"); });
        e.scenes().registerScene("B", [](Engine& en) {
            makeSceneFader(en, "B fader");
            en.createObject("B marker");
        });
        e.scenes().registerScene("Bare", [](Engine&) {});
        e.scenes().registerScene(
            "Tagged", [](Engine& en) { en.createObject("Curtain").setTag("SceneFader"); });
        load("A");
    }
    void load(const std::string& scene) {
        e.scenes().loadScene(scene);
        frames(1);
        e.log().clear();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) e.runFrame(kFrame);
    }
    // The cover of the current scene's SceneFader.
    float cover() { return sceneFader().fader().cover(); }
    SceneFader& sceneFader() { return *e.findWithTag("SceneFader")->getComponent<SceneFader>(); }
    std::string pendingKey() const { return store->getString(kSceneToLoadKey, "(none)"); }

    Engine e;
    Store* store = nullptr;
};

class SceneChangeWithoutStore : public SceneChange {
protected:
    SceneChangeWithoutStore() : SceneChange(false) {}
};

// The fade covers the old scene over half the fade time, the load comes then, and the new
// scene opens covered and clears over half of its own fade time, on real seconds.
TEST_F(SceneChange, CoversLoadsHalfwayAndTheNewSceneClears) {
    struct Case {
        float seconds;
        float timeScale;
    };
    for (const Case c : {Case{1.f, 1.f}, Case{2.f, 1.f}, Case{1.f, 0.001f}}) {
        SCOPED_TRACE("fade " + std::to_string(c.seconds) + " s, time scale " +
                     std::to_string(c.timeScale));
        load("A");
        e.time().setTimeScale(c.timeScale);
        EXPECT_FLOAT_EQ(cover(), 0.f);  // not entered through a fade: clear
        const int half = static_cast<int>(30 * c.seconds);

        ASSERT_TRUE(c.seconds == 1.f ? engine::fadeAndLoadScene(e, "B")
                                     : engine::fadeAndLoadScene(e, "B", c.seconds));
        EXPECT_EQ(pendingKey(), "B");
        EXPECT_EQ(sceneFader().pendingScene(), "B");
        frames(half / 2);
        EXPECT_NEAR(cover(), 0.5f, 1e-4);
        frames(half / 2 - 1);
        EXPECT_EQ(e.scenes().activeSceneName(), "A");
        frames(1);
        EXPECT_EQ(e.scenes().activeSceneName(), "B");
        ASSERT_NE(e.find("B marker"), nullptr);
        EXPECT_EQ(e.find("A fader"), nullptr);
        EXPECT_FLOAT_EQ(cover(), 1.f);                 // the new scene opens covered
        EXPECT_FALSE(store->hasKey(kSceneToLoadKey));  // read back and done with

        frames(15);  // B's own fade time is the default 1 s: it clears over 0.5 s
        EXPECT_NEAR(cover(), 0.5f, 1e-4);
        frames(15);
        EXPECT_FLOAT_EQ(cover(), 0.f);
        EXPECT_FALSE(sceneFader().fader().busy());
        EXPECT_TRUE(e.log().lines().empty());
        e.time().setTimeScale(1.f);
    }
}

// A scene without its fader object still changes; the line says what was missing.
TEST_F(SceneChange, AMissingSceneFaderIsMade) {
    struct Case {
        const char* scene;
        const char* warning;
    };
    for (const Case c :
         {Case{"Bare", "fader: scene 'Bare' has no object tagged \"SceneFader\"; made one"},
          Case{"Tagged",
               "fader: 'Curtain' is tagged \"SceneFader\" but has no SceneFader; added one"}}) {
        SCOPED_TRACE(c.scene);
        load(c.scene);
        ASSERT_TRUE(engine::fadeAndLoadScene(e, "B"));
        ASSERT_EQ(e.log().lines().size(), 1u);
        EXPECT_EQ(e.log().lines()[0].level, LogLevel::Warning);
        EXPECT_EQ(e.log().lines()[0].text, c.warning);
        frames(15);
        EXPECT_NEAR(cover(), 0.5f, 1e-4);
        frames(15);
        EXPECT_EQ(e.scenes().activeSceneName(), "B");
        EXPECT_FLOAT_EQ(cover(), 1.f);
    }
}

// Refusals leave nothing half-done: no cover, no key, no load, no object made.
TEST_F(SceneChange, RefusalsChangeNothing) {
    load("Bare");
    const std::size_t objects = e.objectCount();
    EXPECT_FALSE(engine::fadeAndLoadScene(e, "Nowhere"));
    ASSERT_EQ(e.log().lines().size(), 1u);
    EXPECT_EQ(e.log().lines()[0].level, LogLevel::Error);
    EXPECT_EQ(e.log().lines()[0].text,
              "fader: cannot change to scene 'Nowhere': no scene has that name");
    EXPECT_EQ(e.objectCount(), objects);
    EXPECT_FALSE(store->hasKey(kSceneToLoadKey));

    load("A");
    EXPECT_FALSE(sceneFader().fadeToScene("Nowhere", 1.f));
    frames(60);
    EXPECT_EQ(e.scenes().activeSceneName(), "A");
    EXPECT_FLOAT_EQ(cover(), 0.f);
    EXPECT_FALSE(sceneFader().fader().busy());
    EXPECT_FALSE(store->hasKey(kSceneToLoadKey));
    EXPECT_TRUE(sceneFader().pendingScene().empty());

    // A second change while one is under way: refused, the first goes on untouched.
    e.log().clear();
    ASSERT_TRUE(engine::fadeAndLoadScene(e, "B"));
    frames(10);
    EXPECT_FALSE(engine::fadeAndLoadScene(e, "Bare"));
    EXPECT_TRUE(e.log().contains(
        "fader: a change to scene 'B' is under way; the change to 'Bare' is refused"));
    EXPECT_EQ(pendingKey(), "B");
    frames(20);
    EXPECT_EQ(e.scenes().activeSceneName(), "B");
}

// The key is the new scene's only way to know it was faded into; one naming another scene
// is somebody else's (or left over) and stays.
TEST_F(SceneChange, ANewSceneOpensCoveredOnlyWhenTheKeyNamesIt) {
    struct Case {
        const char* key;
        float cover;
        const char* keyAfter;
    };
    for (const Case c :
         {Case{"B", 1.f, "(none)"}, Case{"Elsewhere", 0.f, "Elsewhere"}, Case{"", 0.f, ""}}) {
        SCOPED_TRACE(std::string("key '") + c.key + "'");
        store->setString(kSceneToLoadKey, c.key);
        load("B");
        EXPECT_FLOAT_EQ(cover(), c.cover);
        EXPECT_EQ(pendingKey(), c.keyAfter);
        load("A");
    }
}

TEST_F(SceneChangeWithoutStore, TheChangeHappensButTheNewSceneOpensClear) {
    ASSERT_TRUE(engine::fadeAndLoadScene(e, "B"));
    EXPECT_TRUE(
        e.log().contains("fader: no Store service; scene 'B' will not know it was faded into"));
    frames(30);
    EXPECT_EQ(e.scenes().activeSceneName(), "B");
    EXPECT_FLOAT_EQ(cover(), 0.f);
}

// A scene fader kept across loads carries the change through and clears the new scene.
TEST_F(SceneChange, AKeptSceneFaderClearsTheNewSceneItself) {
    load("Bare");
    GameObject& kept = makeSceneFader(e, "Kept fader");
    e.keepAcrossLoads(kept);
    ASSERT_TRUE(engine::fadeAndLoadScene(e, "Bare", 2.f));
    frames(60);
    EXPECT_EQ(e.scenes().activeSceneName(), "Bare");
    EXPECT_FLOAT_EQ(cover(), 1.f);
    frames(1);  // the next frame it sees it is done
    EXPECT_TRUE(sceneFader().pendingScene().empty());
    EXPECT_FALSE(store->hasKey(kSceneToLoadKey));
    frames(30);  // its own fade time, 1 s: half of it to clear, from that frame on
    EXPECT_NEAR(cover(), 0.f, 1e-4);

    ASSERT_TRUE(engine::fadeAndLoadScene(e, "A"));  // and it serves the next change too
    frames(30);
    EXPECT_EQ(e.scenes().activeSceneName(), "A");
}

// Button wiring and scene files reach the package by name.
TEST_F(SceneChange, TypesAndTheChangeAreReachableByName) {
    engine::TypeRegistry registry;
    engine::registerFaderTypes(registry);
    ASSERT_NE(registry.find("ScreenFader"), nullptr);
    for (const char* f : {"color", "startCovered", "useUnscaledTime"})
        EXPECT_NE(registry.find("ScreenFader")->field(f), nullptr) << f;
    ASSERT_NE(registry.find("SceneFader"), nullptr);
    EXPECT_NE(registry.find("SceneFader")->field("fadeSeconds"), nullptr);

    GameObject& faderObject = *e.findWithTag("SceneFader");
    EXPECT_TRUE(e.sendMessage(faderObject, "fadeToScene", std::string("B")));
    frames(30);
    EXPECT_EQ(e.scenes().activeSceneName(), "B");
    frames(30);  // B has cleared
    GameObject& next = *e.findWithTag("SceneFader");
    EXPECT_TRUE(e.sendMessage(next, "fadeIn", 0.f));  // the fader's own requests, by name
    EXPECT_FLOAT_EQ(cover(), 1.f);
}

}  // namespace
