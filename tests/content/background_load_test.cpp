// Scenes built on a worker thread while frames go on: content scenes switching in, objects
// kept across loads, progress as game code reads it, held activation and failed loads.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "loader_test_types.h"
#include "platform/content/scene_loader.h"
#include "test_world.h"

namespace {

using engine::AsyncOperation;
using engine::GameObject;
using engine::content::ContentIndex;
using testworld::TestWorld;

const std::filesystem::path kFixtures(OUTRIDER_CONTENT_FIXTURES);

// Steps frames until the load is done, letting the worker run between frames (a bounded
// number: a hang is a failure, not a wait).
bool stepUntilDone(TestWorld& w, const AsyncOperation& op) {
    for (int i = 0; i < 20000 && !op.isDone(); ++i) {
        w.step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return op.isDone();
}

class BackgroundLoad : public ::testing::Test {
protected:
    void SetUp() override {
        loadertest::registerTypes();
        auto index = std::make_shared<ContentIndex>(ContentIndex::scan(kFixtures / "scenes/good"));
        index->add(ContentIndex::Kind::Scene,
                   {"Broken", "scenes/Broken.scene.json",
                    kFixtures / "scenes/broken/scenes/Unknowns.scene.json"});
        engine::content::registerScenes(index, w.engine().scenes());
    }
    TestWorld w;
};

TEST_F(BackgroundLoad, AContentSceneTakesOverAndKeptObjectsSurvive) {
    w.engine().scenes().loadScene("Main");
    w.step();
    GameObject& music = w.make("Music");
    w.engine().keepAcrossLoads(music);
    engine::Ref<GameObject> gm(w.engine().find("GameManager"));
    ASSERT_TRUE(gm);

    AsyncOperation op = w.engine().scenes().loadSceneAsync("Other");
    ASSERT_TRUE(op.valid());
    ASSERT_TRUE(stepUntilDone(w, op));
    EXPECT_FALSE(op.failed());
    EXPECT_EQ(op.progress(), 1.f);
    EXPECT_FALSE(gm);
    EXPECT_TRUE(w.engine().templateRoots().empty());  // Main's templates went with it
    EXPECT_EQ(w.engine().scenes().activeSceneName(), "Other");
    GameObject* other = w.engine().find("OtherRoot");
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->tag(), "Other");
    EXPECT_EQ(w.engine().find("Music"), &music);

    engine::Ref<GameObject> before(other);
    EXPECT_TRUE(w.engine().scenes().reloadScene());
    w.step();
    EXPECT_FALSE(before);
    EXPECT_NE(w.engine().find("OtherRoot"), nullptr);
    EXPECT_EQ(w.engine().find("Music"), &music);
    EXPECT_EQ(w.errorCount(), 0u);
}

TEST_F(BackgroundLoad, AFailingLoadLogsItsErrorKeepsTheSceneAndIsDoneAndFailed) {
    w.engine().scenes().loadScene("Other");
    w.step();
    AsyncOperation op = w.engine().scenes().loadSceneAsync("Broken");
    ASSERT_TRUE(stepUntilDone(w, op));
    EXPECT_TRUE(op.failed());
    EXPECT_TRUE(w.logged(
        "cannot load scene 'Broken': scenes/Broken.scene.json:/objects/0/components/0/type: "
        "unknown component type 'Nope'"));
    EXPECT_EQ(w.engine().scenes().activeSceneName(), "Other");
    EXPECT_NE(w.engine().find("OtherRoot"), nullptr);
}

// A source that reports progress in steps the test lets through one at a time.
class Gate {
public:
    void open(int step) {
        std::lock_guard lock(m_);
        allowed_ = step;
        cv_.notify_all();
    }
    void waitReached(int step) {
        std::unique_lock lock(m_);
        cv_.wait(lock, [&] { return reached_ >= step; });
    }
    engine::SceneManager::Source source(int steps) {
        return [this, steps](engine::DetachedScene& scene, engine::LoadProgress& progress) {
            for (int i = 1; i <= steps; ++i) {
                std::unique_lock lock(m_);
                cv_.wait(lock, [&] { return allowed_ >= i; });
                progress.report(static_cast<float>(i) / static_cast<float>(steps));
                reached_ = i;
                cv_.notify_all();
            }
            scene.createObject("Gated");
        };
    }

private:
    std::mutex m_;
    std::condition_variable cv_;
    int allowed_ = 0, reached_ = 0;
};

// Starts a background load in its first update, then takes its time over the rest of the
// frame (as a window's drawing does), and notes the progress each update reads.
class SlowFrameLoader : public engine::Behaviour {
public:
    std::vector<float>* seen = nullptr;
    AsyncOperation op;
    void update() override {
        if (!op.valid()) op = engine().scenes().loadSceneAsync("Other");
        seen->push_back(op.progress());
    }
    void lateUpdate() override { std::this_thread::sleep_for(std::chrono::milliseconds(100)); }
};

// A run that waits for builds at each frame's start repeats frame for frame only if a build
// that ends during the frame that began it still waits for the next frame: then the frame
// a scene takes over in does not depend on how long the frames take.
TEST_F(BackgroundLoad, WaitingForBuildsEachFrameABuildTakesOverInTheFrameAfterItBegan) {
    w.engine().scenes().setFinishLoadsEachFrame(true);
    w.engine().scenes().loadScene("Main");
    w.step();
    std::vector<float> seen;
    w.make("Loader").addComponent<SlowFrameLoader>().seen = &seen;

    w.step();  // the load begins; the build is over long before this frame ends
    EXPECT_EQ(w.engine().scenes().activeSceneName(), "Main");
    w.step();  // found ready at the start, read as ready, taken over at the end
    EXPECT_EQ(w.engine().scenes().activeSceneName(), "Other");
    EXPECT_EQ(seen, (std::vector<float>{0.f, 0.9f}));
}

TEST_F(BackgroundLoad, ProgressRisesOverFramesHoldsAtNinetyTenthsAndIsOneAfterTakeover) {
    Gate gate;
    w.engine().scenes().registerSource("Gated", gate.source(4));
    w.engine().scenes().loadScene("Other");
    w.step();
    AsyncOperation op = w.engine().scenes().loadSceneAsync("Gated");
    op.setAllowSceneActivation(false);
    w.step();
    EXPECT_EQ(op.progress(), 0.f);

    float last = 0.f;
    for (int i = 1; i <= 4; ++i) {
        gate.open(i);
        gate.waitReached(i);
        const float before = op.progress();
        EXPECT_EQ(before, last);  // the worker moved on, but this frame's value stays
        w.step();
        EXPECT_GE(op.progress(), last);
        EXPECT_LE(op.progress(), 0.9f);
        if (i < 4) {
            EXPECT_FLOAT_EQ(op.progress(), 0.9f * 0.25f * static_cast<float>(i));
        }
        last = op.progress();
        EXPECT_FALSE(op.isDone());
    }
    // Built (or all but), held back: the old scene runs on and progress stays at 0.9.
    for (int i = 0; i < 5; ++i) {
        w.step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_FLOAT_EQ(op.progress(), 0.9f);
        EXPECT_FALSE(op.isDone());
    }
    EXPECT_NE(w.engine().find("OtherRoot"), nullptr);
    EXPECT_EQ(w.engine().find("Gated"), nullptr);

    op.setAllowSceneActivation(true);
    ASSERT_TRUE(stepUntilDone(w, op));  // the worker may still be returning from the source
    EXPECT_FALSE(op.failed());
    EXPECT_EQ(op.progress(), 1.f);
    EXPECT_NE(w.engine().find("Gated"), nullptr);
    EXPECT_EQ(w.engine().find("OtherRoot"), nullptr);
}

TEST_F(BackgroundLoad, TheLoaderReportsProgressToOneAndStopsWhenCancelled) {
    const engine::content::SceneLoader loader(
        std::make_shared<const ContentIndex>(ContentIndex::scan(kFixtures / "scenes/good")));
    engine::LoadProgress progress;
    engine::DetachedScene scene(w.engine());
    loader.loadScene("Main", scene, &progress);
    EXPECT_EQ(progress.value(), 1.f);
    EXPECT_EQ(scene.roots().size(), 6u);

    engine::LoadProgress cancelled;
    cancelled.cancel();
    engine::DetachedScene none(w.engine());
    loader.loadScene("Main", none, &cancelled);
    EXPECT_TRUE(none.roots().empty());
}

}  // namespace
