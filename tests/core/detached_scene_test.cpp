// Scenes built away from the world (what scene files produce) and background loads: nothing
// wakes before the tree is adopted, templates never wake, a failed build keeps the scene, and
// a background load reports progress frame by frame and takes over when it is allowed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/core/detached_scene.h"
#include "recorder.h"
#include "test_world.h"

namespace testworld {
namespace {

using engine::DetachedScene;
using engine::GameObject;
using engine::LoadProgress;
using engine::Ref;

// The scene a file would give: a root with a recorder, an inactive child with one, a
// disabled recorder, and a template with one.
void buildLevel(DetachedScene& scene, Journal* journal) {
    GameObject& root = scene.createObject("Level");
    root.setTag("LevelManager");
    // The label is left as it is, so this recorder's entries stand without a prefix ("awake"),
    // while those of the others start with their label ("off:awake"). `journal` may be null, as in
    // the test that removes a template.
    root.addComponent<Recorder>().journal = journal;
    GameObject& hidden = scene.createObject("Hidden", &root.transform());
    // The tree is not in the world yet, so activity is set through DetachedScene's static
    // functions. The object is switched off before adoption, and its recorder therefore never
    // writes "hidden:awake".
    DetachedScene::setActiveSelf(hidden, false);
    auto& sleeper = hidden.addComponent<Recorder>();
    sleeper.journal = journal;
    sleeper.label = "hidden";
    GameObject& off = scene.createObject("Off", &root.transform());
    auto& disabled = off.addComponent<Recorder>();
    disabled.journal = journal;
    disabled.label = "off";
    DetachedScene::setEnabled(disabled, false);
    GameObject& spark = scene.createTemplate("Spark");
    spark.setTag("Effect");
    auto& t = spark.addComponent<Recorder>();
    t.journal = journal;
    t.label = "template";
}

// Follows one level from load to replacement: what wakes on adoption, what a copy of a template
// does, and what the next load removes. The journal is compared as a whole, so an unexpected entry
// from the hidden object or the template fails the test too.
TEST(DetachedScenes, AdoptedTreesWakeTogetherAndTemplatesNeverWake) {
    TestWorld w;
    Journal journal;
    w.engine().scenes().registerSource(
        "Level", [&](DetachedScene& s, LoadProgress&) { buildLevel(s, &journal); });
    w.engine().scenes().loadScene("Level");
    w.step();
    EXPECT_EQ(w.engine().scenes().activeSceneName(), "Level");
    // Awake for everything active (the disabled one too), onEnable only for the live ones.
    EXPECT_EQ(journal, (Journal{"awake", "onEnable", "off:awake"}));
    // start and the updates show up only after this second step; the step that adopted the tree
    // ran just awake and onEnable.
    w.step();
    EXPECT_EQ(journal,
              (Journal{"awake", "onEnable", "off:awake", "start", "update", "lateUpdate"}));
    EXPECT_EQ(w.engine().findWithTag("Effect"), nullptr);
    // The argument `true` brings in inactive objects too. The three recorders are those on Level,
    // Hidden and Off; the template's is not counted.
    EXPECT_TRUE(w.engine().findObjectsOfType<Recorder>(true).size() == 3);
    ASSERT_EQ(w.engine().templateRoots().size(), 1u);

    GameObject& spark = *w.engine().templateRoots().front();
    // Ref notices when its object is gone and then tests as false, so it can be checked after the
    // next load, when the plain reference `spark` may no longer be used.
    Ref<GameObject> templateRef(spark);
    GameObject& copy = w.engine().instantiate(spark);
    EXPECT_TRUE(copy.activeInHierarchy());
    EXPECT_EQ(copy.name(), "Spark(Clone)");
    EXPECT_TRUE(copy.getComponent<Recorder>()->isActiveAndEnabled());
    EXPECT_FALSE(spark.getComponent<Recorder>()->isActiveAndEnabled());

    // The next load takes the template with the scene; the copy (a scene root) goes too.
    Ref<GameObject> copyRef(copy);
    w.engine().scenes().registerScene("Empty", [](engine::Engine&) {});
    w.engine().scenes().loadScene("Empty");
    w.step();
    EXPECT_FALSE(templateRef);
    EXPECT_FALSE(copyRef);
    EXPECT_TRUE(w.engine().templateRoots().empty());
}

TEST(DetachedScenes, RemovingATemplateByHandIsSafe) {
    TestWorld w;
    w.engine().scenes().registerSource(
        "Level", [](DetachedScene& s, LoadProgress&) { buildLevel(s, nullptr); });
    w.engine().scenes().loadScene("Level");
    w.step();
    // The template is taken out by hand, as game code could do. The step afterwards lets the
    // removal finish before the list is read.
    w.engine().destroy(*w.engine().templateRoots().front());
    w.step();
    EXPECT_TRUE(w.engine().templateRoots().empty());
    EXPECT_EQ(w.errorCount(), 0);
}

TEST(DetachedScenes, AFailedBuildKeepsTheActiveScene) {
    TestWorld w;
    w.engine().scenes().registerScene("Menu", [](engine::Engine& e) { e.createObject("Title"); });
    // Throws after one object has been made, so the test also shows that a half-built tree is
    // dropped: "Half" must not turn up in the world.
    w.engine().scenes().registerSource("Broken", [](DetachedScene& s, LoadProgress&) {
        s.createObject("Half");
        throw std::runtime_error("scenes/Broken.scene.json:/objects/1: unknown field 'x'");
    });
    w.engine().scenes().loadScene("Menu");
    w.step();
    w.engine().scenes().loadScene("Broken");
    w.step();
    EXPECT_EQ(w.engine().scenes().activeSceneName(), "Menu");
    EXPECT_NE(w.engine().find("Title"), nullptr);
    EXPECT_EQ(w.engine().find("Half"), nullptr);
    EXPECT_TRUE(w.logged(
        "cannot load scene 'Broken': scenes/Broken.scene.json:/objects/1: unknown field 'x'"));
}

// Steps frames until `done` holds, giving the worker thread time between frames.
template <class Done>
void stepUntil(TestWorld& w, Done&& done) {
    // Tests the condition before each step, so no frame runs once it holds. After 30000 rounds, at
    // least 30 seconds of sleeping, it gives up silently; callers must check the condition again
    // themselves.
    for (int i = 0; i < 30000 && !done(); ++i) {
        w.step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// A source that builds one step each time the test lets it, so that frames and progress
// can be watched in a known order.
class GatedSource {
public:
    static constexpr int kSteps = 4;

    // Runs on the loader's worker thread, one part for each permit. Progress is reported before
    // built_ goes up, so by the time step() returns on the test's thread the new value has been
    // handed over.
    void build(DetachedScene& scene, LoadProgress& progress) {
        for (int i = 0; i < kSteps; ++i) {
            waitForPermit();
            // Checked after the wait, because a worker blocked in waitForPermit cannot notice a
            // cancel. It needs a permit first to get here.
            if (progress.cancelled()) return;
            scene.createObject("Part" + std::to_string(i));
            progress.report(float(i + 1) / kSteps);
            // Held only to the end of this round. waitForPermit locks the same mutex, which is not
            // recursive, so holding it across rounds would deadlock.
            std::lock_guard lock(mutex_);
            ++built_;
            changed_.notify_all();
        }
    }
    // Lets one step run and waits until it has.
    void step() {
        std::unique_lock lock(mutex_);
        // Worked out under the lock before the permit is given: with one part built, the target is
        // 2. Read later, built_ could already include the new part, and the wait would be for one
        // too many.
        const int target = built_ + 1;
        ++permits_;
        // The worker and the test's thread wait on the same condition variable for different
        // things, so all are woken and each checks its own condition.
        changed_.notify_all();
        changed_.wait(lock, [&] { return built_ >= target; });
    }
    // Adds a permit for every step of a full build, enough however many have run already, and
    // returns without waiting for the worker.
    void releaseAll() {
        std::lock_guard lock(mutex_);
        permits_ += kSteps;
        changed_.notify_all();
    }

private:
    void waitForPermit() {
        std::unique_lock lock(mutex_);
        // The condition is tested before sleeping, so a permit given earlier is not missed, and
        // again after each wake-up, so a spurious one does not let a part through.
        changed_.wait(lock, [&] { return permits_ > 0; });
        --permits_;
    }
    std::mutex mutex_;
    std::condition_variable changed_;
    // Permits given but not yet used. Like built_, it is shared by two threads and may be touched
    // only with mutex_ held.
    int permits_ = 0;
    int built_ = 0;
};

TEST(BackgroundLoads, ProgressRisesFrameByFrameAndTheSceneTakesOverWhenAllowed) {
    GatedSource gate;  // outlives the world, whose end joins the loader thread that uses it
    TestWorld w;
    w.engine().scenes().registerScene("Loading", [](engine::Engine& e) { e.createObject("Bar"); });
    w.engine().scenes().registerSource(
        "MainScene", [&](DetachedScene& s, LoadProgress& p) { gate.build(s, p); });
    w.engine().scenes().loadScene("Loading");
    w.step();

    engine::AsyncOperation load = w.engine().scenes().loadSceneAsync("MainScene");
    ASSERT_TRUE(load.valid());
    load.setAllowSceneActivation(false);
    std::vector<float> seen;
    for (int i = 0; i < GatedSource::kSteps; ++i) {
        gate.step();
        w.step();
        seen.push_back(load.progress());
        EXPECT_FALSE(load.isDone());
        EXPECT_NE(w.engine().find("Bar"), nullptr);  // the loading scene keeps running
        EXPECT_EQ(w.engine().find("Part0"), nullptr);
    }
    EXPECT_THAT(seen, testing::Pointwise(testing::FloatEq(), {0.225f, 0.45f, 0.675f, 0.9f}));
    w.step(3);  // held back: ready, not allowed
    EXPECT_FLOAT_EQ(load.progress(), 0.9f);
    EXPECT_FALSE(load.isDone());

    load.setAllowSceneActivation(true);
    stepUntil(w, [&] { return load.isDone(); });  // the worker may still be handing over
    EXPECT_TRUE(load.isDone());
    EXPECT_FALSE(load.failed());
    EXPECT_FLOAT_EQ(load.progress(), 1.f);
    EXPECT_EQ(w.engine().scenes().activeSceneName(), "MainScene");
    EXPECT_EQ(w.engine().find("Bar"), nullptr);
    EXPECT_NE(w.engine().find("Part3"), nullptr);
}

TEST(BackgroundLoads, ProgressHoldsStillWithinAFrame) {
    GatedSource gate;  // outlives the world, whose end joins the loader thread that uses it
    TestWorld w;
    w.engine().scenes().registerSource(
        "MainScene", [&](DetachedScene& s, LoadProgress& p) { gate.build(s, p); });
    engine::AsyncOperation load = w.engine().scenes().loadSceneAsync("MainScene");
    w.step();
    const float before = load.progress();
    gate.step();                         // the worker moves on in the middle of a frame...
    EXPECT_EQ(load.progress(), before);  // ...and readers in this frame still see one value
    w.step();
    EXPECT_GT(load.progress(), before);
    gate.releaseAll();
}

// Two kinds of failure: an unknown name gives an operation that is not valid at all, while a
// source that throws gives a valid one that ends as both done and failed. In both cases the reason
// is logged.
TEST(BackgroundLoads, FailuresAndUnknownNamesLeaveTheSceneAsItWas) {
    TestWorld w;
    w.engine().scenes().registerScene("Loading", [](engine::Engine& e) { e.createObject("Bar"); });
    w.engine().scenes().registerSource("Broken", [](DetachedScene&, LoadProgress&) {
        throw std::runtime_error("scenes/Broken.scene.json: bad JSON at line 1, column 2: x");
    });
    w.engine().scenes().loadScene("Loading");
    w.step();

    EXPECT_FALSE(w.engine().scenes().loadSceneAsync("Nowhere").valid());
    EXPECT_TRUE(w.logged("cannot load scene 'Nowhere': no scene has that name"));

    engine::AsyncOperation load = w.engine().scenes().loadSceneAsync("Broken");
    // The source throws on the worker, so the number of frames until the main thread learns of it
    // is not fixed.
    stepUntil(w, [&] { return load.isDone(); });
    EXPECT_TRUE(load.isDone());
    EXPECT_TRUE(load.failed());
    EXPECT_EQ(w.engine().scenes().activeSceneName(), "Loading");
    EXPECT_NE(w.engine().find("Bar"), nullptr);
    EXPECT_TRUE(w.logged(
        "cannot load scene 'Broken': scenes/Broken.scene.json: bad JSON at line 1, column 2: x"));
}

// A scene registered with registerScene builds straight into the engine, so there is nothing to
// prepare beforehand. The count stays 0 after the request and is 1 after a single step, with no
// waiting for a worker.
TEST(BackgroundLoads, ASceneMadeInCodeIsBuiltWhenItTakesOver) {
    TestWorld w;
    int builds = 0;
    w.engine().scenes().registerScene("Menu", [&](engine::Engine& e) {
        ++builds;
        e.createObject("Title");
    });
    engine::AsyncOperation load = w.engine().scenes().loadSceneAsync("Menu");
    EXPECT_EQ(builds, 0);
    w.step();
    EXPECT_EQ(builds, 1);
    EXPECT_TRUE(load.isDone());
    EXPECT_NE(w.engine().find("Title"), nullptr);
}

// Stresses both threads at once: the worker creates 20000 objects while each frame on the main
// thread makes one and destroys an older one. The final counts show that no object of the build
// was lost or doubled.
TEST(BackgroundLoads, TheMainThreadMakesAndRemovesObjectsWhileAWorkerBuilds) {
    TestWorld w;
    // Being a constexpr read only for its value, it can be used in the lambda below without being
    // captured.
    constexpr int kObjects = 20000;
    w.engine().scenes().registerSource("Big", [](DetachedScene& s, LoadProgress& p) {
        GameObject& root = s.createObject("Root");
        for (int i = 0; i < kObjects; ++i) {
            s.createObject("Child", &root.transform()).addComponent<Recorder>();
            if (i % 1000 == 0) p.report(float(i) / kObjects);
        }
    });
    engine::AsyncOperation load = w.engine().scenes().loadSceneAsync("Big");
    std::vector<Ref<GameObject>> kept;
    for (int frame = 0; !load.isDone() && frame < 100000; ++frame) {
        GameObject& o = w.make("Churn");
        kept.emplace_back(o);
        if (kept.size() > 8) {
            // Destroys the ninth from the end, which leaves the eight newest. With nine refs in
            // the list, that is index 0.
            if (GameObject* old = kept[kept.size() - 9].get()) w.engine().destroy(*old);
        }
        w.step();
        // Looks at objects destroyed in earlier frames and leaves out the one from this frame:
        // with ten refs only index 0 is checked. Adding 9 on the left avoids size() - 9, which
        // would wrap to a huge number while the list is short.
        for (std::size_t i = 0; i + 9 < kept.size(); ++i) EXPECT_FALSE(kept[i]);
    }
    ASSERT_TRUE(load.isDone());
    GameObject* root = w.engine().find("Root");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->transform().childCount(), std::size_t(kObjects));
    EXPECT_EQ(w.engine().findObjectsOfType<Recorder>().size(), std::size_t(kObjects));
}

TEST(BackgroundLoads, AnEngineClosedDuringALoadStopsItsWorker) {
    // Declared outside the inner block so that it outlives the engine, whose worker may still be
    // using it while the engine shuts down.
    GatedSource gate;
    {
        TestWorld w;
        w.engine().scenes().registerSource(
            "MainScene", [&](DetachedScene& s, LoadProgress& p) { gate.build(s, p); });
        w.engine().scenes().loadSceneAsync("MainScene");
        // Waits for one finished part, so the worker is known to be inside build() when the engine
        // goes away.
        gate.step();
        gate.releaseAll();  // the worker sees the cancel at its next step
    }
    // The real check is reaching this line: a worker that never stopped would be expected to hold
    // up the engine's closing above.
    SUCCEED();
}

}  // namespace
}  // namespace testworld
