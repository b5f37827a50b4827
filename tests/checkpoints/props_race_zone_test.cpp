// The race finish and the zone switch. The finish is a real trigger volume in the running
// level that kinematic runners drive into: a rival fails the level in that very step, anyone
// else only gets named in the log, and with no level running a rival's arrival says so and
// changes nothing. The zone switch swaps its two environments half a second after the player
// arrives, on foot or by car, and never for anything else.
#include <gtest/gtest.h>

#include <string>

#include "checkpoints/level_zones.h"
#include "game/game_types.h"
#include "mission/gameplay_world.h"
#include "platform/physics/colliders.h"
#include "platform/physics/rigidbody.h"

namespace {

using engine::GameObject;
using testworld::GameplayWorld;
using testworld::TestWorld;

// A finish volume at (0, 0, 50) under `parent`, and runners that drive into it.
struct RaceTrack {
    GameplayWorld g;
    engine::Ref<GameObject> finish;

    explicit RaceTrack(bool levelRunning) {
        outrider::registerGameTypes();
        GameObject* parent = levelRunning ? g.levelObjects[0].get() : nullptr;
        GameObject& f = g.w.make("Finish", parent);
        f.transform().setPosition({0, 0, 50});
        auto& volume = f.addComponent<engine::BoxCollider>();
        volume.isTrigger = true;
        volume.size = {6, 4, 2};
        f.addComponent<outrider::RaceDestination>();
        finish = f;
        if (levelRunning) g.takeLevel(0);
        g.w.step();
        g.w.log().clear();
    }

    // A kinematic runner with a body, 10 m short of the line, then moved onto it.
    void arrive(const std::string& name, const std::string& tag) {
        GameObject& r = g.w.make(name);
        r.setTag(tag);
        r.transform().setPosition({0, 0, 40});
        r.addComponent<engine::Rigidbody>().isKinematic = true;
        r.addComponent<engine::SphereCollider>().radius = 0.5f;
        g.w.stepFixed();
        r.transform().setPosition({0, 0, 50});
        g.w.stepFixed();
    }
};

TEST(RaceDestination, RivalFailsTheRunningLevelAtOnce) {
    RaceTrack t(true);
    ASSERT_NE(t.g.runningLevel(), nullptr);
    t.arrive("Rival Rider", "Rival");
    EXPECT_TRUE(t.g.w.logged("Rival Rider"));
    EXPECT_EQ(t.g.w.log().count("failed"), 1u);
    EXPECT_FALSE(t.g.hudCanvas->enabled());  // the failure sequence has begun
    t.g.w.advance(3);
    EXPECT_TRUE(t.g.levelFailPopup->activeSelf());
}

TEST(RaceDestination, PlayerAndOthersAreOnlyNamed) {
    for (const char* tag : {"Player", "PlayerVehicle", "Horse", "Untagged"}) {
        SCOPED_TRACE(tag);
        RaceTrack t(true);
        t.arrive(std::string("Runner ") + tag, tag);
        EXPECT_TRUE(t.g.w.logged(std::string("Runner ") + tag));
        EXPECT_FALSE(t.g.w.logged("failed"));
        EXPECT_TRUE(t.g.hudCanvas->enabled());
        t.g.w.advance(3);
        EXPECT_FALSE(t.g.levelFailPopup->activeSelf());
        EXPECT_NE(t.g.runningLevel(), nullptr);
    }
}

TEST(RaceDestination, RivalWithNoRunningLevelChangesNothing) {
    RaceTrack t(false);
    t.arrive("Rival Rider", "Rival");
    EXPECT_TRUE(t.g.w.logged("Rival Rider"));
    EXPECT_TRUE(t.g.w.logged("RaceDestination: no running level to fail"));
    EXPECT_FALSE(t.g.w.logged("failed"));
    EXPECT_EQ(t.g.w.errorCount(), 0u);
}

// A zone switch with its two environments, stepped at 0.05 s a frame so that its half
// second is ten frames.
struct Zone {
    TestWorld w{{0.05}};
    engine::Ref<GameObject> day, night;
    engine::Ref<engine::Collider> volume;

    Zone() {
        outrider::registerGameTypes();
        GameObject& d = w.make("Town by day");
        GameObject& n = w.make("Town by night");
        n.setActive(false);
        day = d;
        night = n;
        GameObject& z = w.make("Dusk");
        auto& c = z.addComponent<outrider::changeenv>();
        c.env1 = d;
        c.env2 = n;
        volume = z.addComponent<engine::Collider>();
        volume->isTrigger = true;
        w.step();
    }
    bool swapped() const { return !day->activeSelf() && night->activeSelf(); }
};

TEST(changeenv, SwapsHalfASecondAfterThePlayerArrives) {
    struct Case {
        const char* tag;
        bool swaps;
    };
    for (const Case c : {Case{"Player", true}, Case{"PlayerVehicle", true}, Case{"Horse", false},
                         Case{"Rival", false}, Case{"Untagged", false}}) {
        SCOPED_TRACE(c.tag);
        Zone z;
        GameObject& who = z.w.make("Visitor");
        who.setTag(c.tag);
        z.w.beginContact(*z.volume, who.addComponent<engine::Collider>());
        z.w.stepFixed();  // the contact arrives in this frame
        z.w.advance(0.45);
        EXPECT_FALSE(z.swapped());
        EXPECT_TRUE(z.day->activeSelf());
        z.w.step();
        EXPECT_EQ(z.swapped(), c.swaps);
        z.w.advance(1);
        EXPECT_EQ(z.swapped(), c.swaps);
    }
}

TEST(changeenv, MissingEnvironmentIsSkipped) {
    Zone z;
    auto* c = z.volume->gameObject().getComponent<outrider::changeenv>();
    c->env1 = nullptr;
    c->st();
    EXPECT_TRUE(z.day->activeSelf());
    EXPECT_TRUE(z.night->activeSelf());
    c->env1 = z.day;
    c->env2 = nullptr;
    c->st();
    EXPECT_FALSE(z.day->activeSelf());
    EXPECT_EQ(z.w.errorCount(), 0u);
}

}  // namespace
