// Per-engine records: what the game keeps for the whole run of one engine. Each engine has its
// own, a scene load keeps them, and they outlive the engine's objects, so a component may read
// one from its onDestroy while the engine itself is going.
#include <gtest/gtest.h>

#include "test_world.h"

namespace testworld {
namespace {

struct Tally {
    int value = 0;
};
struct Farewells {
    int count = 0;
};

// As it is removed, reads the engine's Tally and counts itself in its Farewells, a record
// first made by the first one to go.
struct LastWords : engine::Behaviour {
    int* out = nullptr;  // what it saw: the tally, then its place among the farewells
    void onDestroy() override {
        engine::Engine& e = engine();
        out[0] = e.findRecord<Tally>() ? e.findRecord<Tally>()->value : -1;
        out[1] = ++e.record<Farewells>().count;
    }
};

TEST(Records, EachEngineHasItsOwnAndASceneLoadKeepsThem) {
    TestWorld first, second;
    EXPECT_EQ(first.engine().findRecord<Tally>(), nullptr);
    Tally& mine = first.engine().record<Tally>();
    EXPECT_EQ(mine.value, 0);  // made value-initialised on first use
    mine.value = 3;
    EXPECT_EQ(&first.engine().record<Tally>(), &mine);
    EXPECT_EQ(second.engine().findRecord<Tally>(), nullptr);
    EXPECT_EQ(second.engine().record<Tally>().value, 0);
    second.engine().record<Tally>().value = 8;
    EXPECT_EQ(mine.value, 3);

    first.engine().scenes().registerScene("Elsewhere",
                                          [](engine::Engine& e) { e.createObject("Hill"); });
    first.engine().scenes().loadScene("Elsewhere");
    first.step(2);
    ASSERT_EQ(first.engine().scenes().activeSceneName(), "Elsewhere");
    EXPECT_EQ(first.engine().record<Tally>().value, 3);
}

TEST(Records, AreStillThereForOnDestroyWhileTheEngineGoes) {
    int inScene[2] = {0, 0}, kept[2] = {0, 0};
    {
        TestWorld w;
        w.engine().record<Tally>().value = 7;
        w.make("Sentry").addComponent<LastWords>().out = inScene;
        engine::GameObject& keeper = w.make("Keeper");
        w.engine().keepAcrossLoads(keeper);
        keeper.addComponent<LastWords>().out = kept;
        w.step();  // both wake, so both get onDestroy
        EXPECT_EQ(w.engine().findRecord<Farewells>(), nullptr);
    }
    // The scene goes before the objects kept across loads.
    EXPECT_EQ(inScene[0], 7);
    EXPECT_EQ(inScene[1], 1);
    EXPECT_EQ(kept[0], 7);
    EXPECT_EQ(kept[1], 2);
}

}  // namespace
}  // namespace testworld
