// Scenes by name: loading at the end of the frame, objects kept across loads, reloads.
#include <gtest/gtest.h>

#include "recorder.h"
#include "test_world.h"

namespace testworld {
namespace {

using engine::Engine;
using engine::GameObject;

// Drives the scene manager and the random source through a test world that moves one frame at a
// time. Scenes are registered as builder callbacks, and a load takes effect when step() ends the
// frame, so a step comes before the new scene is looked at. Counter shows whether a component
// lived on: its numbers keep growing on a kept object and are back at zero on a rebuilt one.
struct Counter : engine::Behaviour {
    int frames = 0;
    int resumed = 0;
    void update() override { ++frames; }
    engine::Routine tick() {
        for (;;) {
            co_await engine::wait(0.1);
            ++resumed;
        }
    }
};

TEST(Scenes, LoadReplacesTheSceneAtTheEndOfTheFrameAndKeptObjectsLiveOn) {
    TestWorld w;
    int menuBuilds = 0;
    w.engine().scenes().registerScene("Menu", [&](Engine& e) {
        ++menuBuilds;
        e.createObject("Title");
    });
    w.engine().scenes().registerScene(
        "MainScene", [](Engine& e) { e.createObject("Level").addComponent<Counter>(); });
    EXPECT_TRUE(w.engine().scenes().loadScene("Menu"));
    EXPECT_EQ(w.engine().find("Title"), nullptr);  // not before the frame ends
    w.step();
    EXPECT_EQ(w.engine().scenes().activeSceneName(), "Menu");
    ASSERT_NE(w.engine().find("Title"), nullptr);

    GameObject& music = w.make("Music");
    auto& keep = music.addComponent<Counter>();
    keep.startRoutine(keep.tick());
    w.engine().keepAcrossLoads(music);
    // A Ref turns false once its object is destroyed, so it can still be tested after the load,
    // when a raw pointer to Title would dangle.
    engine::Ref<GameObject> title(w.engine().find("Title"));

    w.engine().scenes().loadScene("MainScene");
    w.step();
    EXPECT_FALSE(title);
    EXPECT_EQ(w.engine().scenes().activeSceneName(), "MainScene");
    EXPECT_NE(w.engine().find("Level"), nullptr);
    EXPECT_EQ(w.engine().find("Music"), &music);
    const int before = keep.resumed;
    w.advance(0.5);
    EXPECT_GT(keep.resumed, before);  // its routine goes on across the load

    GameObject* level = w.engine().find("Level");
    // The rebuilt object has the same name, so find() cannot tell it from the old one; a Ref taken
    // before the reload can.
    engine::Ref<GameObject> oldLevel(level);
    EXPECT_TRUE(w.engine().scenes().reloadScene());
    w.step();
    EXPECT_FALSE(oldLevel);
    ASSERT_NE(w.engine().find("Level"), nullptr);
    EXPECT_EQ(w.engine().find("Level")->getComponent<Counter>()->frames,
              0);  // a fresh copy, started next frame
}

TEST(Scenes, UnknownNamesAndBrokenBuildersAreLoggedAndNothingHalfChanges) {
    TestWorld w;
    w.engine().scenes().registerScene("Menu", [](Engine& e) { e.createObject("Title"); });
    w.engine().scenes().registerScene("Broken", [](Engine& e) {
        e.createObject("Half");
        throw std::runtime_error("missing prefab 'effects/spark'");
    });
    w.engine().scenes().loadScene("Menu");
    w.step();
    EXPECT_FALSE(w.engine().scenes().loadScene("../secret"));
    EXPECT_TRUE(w.logged("cannot load scene '../secret': no scene has that name"));
    // A refused name must not leave a load waiting, and that would show only once a frame ends.
    w.step();
    EXPECT_EQ(w.engine().scenes().activeSceneName(), "Menu");
    EXPECT_NE(w.engine().find("Title"), nullptr);

    w.engine().scenes().loadScene("Broken");
    w.step();
    EXPECT_TRUE(w.logged("scene 'Broken' could not be built: missing prefab 'effects/spark'"));
}

TEST(RandomSource, RangesFollowTheEngineRulesAndASeedRepeats) {
    // a and b must make the same draws in the same order; an extra draw from one would put the two
    // streams out of step.
    engine::Random a(7), b(7), c(8);
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 10000; ++i) {
        const int v = a.range(0, 5);
        EXPECT_EQ(v, b.range(0, 5));
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 5);  // the upper bound is excluded
        sawLow |= v == 0;
        sawHigh |= v == 4;
        const float f = a.range(-2.f, 3.f);
        EXPECT_EQ(f, b.range(-2.f, 3.f));
        ASSERT_GE(f, -2.f);
        ASSERT_LE(f, 3.f);
    }
    EXPECT_TRUE(sawLow && sawHigh);
    EXPECT_EQ(a.range(3, 3), 3);
    EXPECT_EQ(a.range(5, 1), 5);
    // a has already moved on, so a new generator with seed 7 meets the untouched c: first draw
    // against first draw.
    EXPECT_NE(engine::Random(7).nextU32(), c.nextU32());
    // Both ends of the float range are reachable: 0 and 1 map to the extremes exactly.
    engine::Random r(1);
    float lo = 1, hi = 0;
    for (int i = 0; i < 200000; ++i) {
        const float v = r.value();
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    // Of 200000 even draws about 20 fall within 0.0001 of each end, so missing an end by chance is
    // very unlikely.
    EXPECT_LT(lo, 1e-4f);
    EXPECT_GT(hi, 1 - 1e-4f);
}

}  // namespace
}  // namespace testworld
