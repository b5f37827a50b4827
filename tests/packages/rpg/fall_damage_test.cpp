// Fall damage: the rule for one fall, and the tracker on a real character controller walking
// off a ledge, jumping, and being taken over.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/packages/rpg/character_status.h"
#include "platform/packages/rpg/fall_damage.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/colliders.h"
#include "test_world.h"

namespace {

using engine::CharacterController;
using engine::FallDamage;
using engine::GameObject;

struct RuleCase {
    const char* name;
    float airTime, drop;
    int damage;
    std::function<void(FallDamage&)> setup = [](FallDamage&) {};
};

TEST(FallDamageRule, HurtsLongFallsThatEndLowEnough) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<RuleCase> cases = {
        {"1 s and 2 m", 1.f, 2.f, 23},
        {"just past the survivable time", 0.46f, 2.f, 7},
        {"0.45 s never hurts", 0.45f, 100.f, 0},
        {"0.2 m never hurts", 10.f, 0.2f, 0},
        {"exactly the survivable height", 10.f, 0.3f, 0},
        {"landing higher than the start", 2.f, -3.f, 0},
        {"more damage per second", 1.f, 2.f, 77, [](FallDamage& f) { f.damageForSeconds = 100; }},
        {"no damage per second", 1.f, 2.f, 0, [](FallDamage& f) { f.damageForSeconds = 0; }},
        {"negative damage per second", 1.f, 2.f, 0,
         [](FallDamage& f) { f.damageForSeconds = -30; }},
        {"past the int range", 1e30f, 2.f, INT_MAX},
        {"no air time", nan, 2.f, 0},
        {"no drop", 1.f, nan, 0},
        {"enable is not the rule's business", 1.f, 2.f, 23,
         [](FallDamage& f) { f.enable = false; }},
    };
    for (const RuleCase& c : cases) {
        FallDamage settings;
        c.setup(settings);
        EXPECT_EQ(engine::fallDamageFor(settings, c.airTime, c.drop), c.damage) << c.name;
    }
}

// Walks a character controller at a steady pace with gravity, the way a player controller
// does, and jumps when asked; counts the frames it ends in the air.
class Walker : public engine::Behaviour {
public:
    glm::vec3 pace{2.f, 0.f, 0.f};
    float gravity = 9.81f;
    bool jump = false;
    int airFrames = 0;

    void update() override {
        auto* cc = getComponent<CharacterController>();
        if (!cc || !cc->isActiveAndEnabled()) return;
        const float dt = engine().time().deltaTime();
        if (cc->isGrounded()) fall_ = jump ? 5.f : -0.5f;
        jump = false;
        fall_ -= gravity * dt;
        cc->move((pace + glm::vec3(0, fall_, 0)) * dt);
        if (!cc->isGrounded()) ++airFrames;
    }

private:
    float fall_ = 0.f;
};

// A floor at y = 0 and a ledge 5 m high ending at x = 0, a player standing on the ledge with
// a status, a tracker and a walker, and a dust effect to spawn on a hurting fall.
struct Ledge {
    testworld::TestWorld w;
    GameObject& player = w.make("Player");
    GameObject& dust = w.make("Dust");
    engine::CharacterStatus& status = player.addComponent<engine::CharacterStatus>();
    CharacterController& cc = player.addComponent<CharacterController>();
    engine::FallDamageTracker& tracker = player.addComponent<engine::FallDamageTracker>();
    Walker& walker = player.addComponent<Walker>();

    Ledge() {
        box("Floor", {0, -0.5f, 0}, {60, 1, 60});
        box("Ledge", {-5, 2.5f, 0}, {10, 5, 10});
        player.transform().setPosition({-2, 5.05f, 0});
        tracker.fallDamage.enable = true;
        tracker.fallDamage.hitEffect = dust;
    }
    void box(const std::string& name, glm::vec3 at, glm::vec3 size) {
        GameObject& o = w.make(name);
        o.transform().setPosition(at);
        o.addComponent<engine::BoxCollider>().size = size;
    }
    std::vector<GameObject*> dustClouds() {
        std::vector<GameObject*> out;
        for (GameObject* r : w.engine().sceneRoots())
            if (r->name() == "Dust(Clone)") out.push_back(r);
        return out;
    }
};

// Off a 5 m ledge the player is in the air for about a second and lands hurt by the rule
// applied to that air time and drop, once; the dust rises where it landed.
TEST(FallDamageTracker, AFallOffALedgeHurtsOnceOnLanding) {
    Ledge s;
    s.w.step(60);
    EXPECT_EQ(s.status.health, 100);  // still walking on the ledge
    EXPECT_TRUE(s.cc.isGrounded());
    s.walker.airFrames = 0;
    float airTime = 0.f;
    for (int i = 0; i < 240 && s.status.health == 100; ++i) {
        airTime = s.tracker.airTime();
        s.w.step();
    }
    const float landedAt = s.player.transform().position().y;
    EXPECT_NEAR(landedAt, 0.02f, 0.02f);
    EXPECT_NEAR(airTime, s.walker.airFrames / 60.f, 1e-4);
    EXPECT_NEAR(airTime, 1.f, 0.1f);  // sqrt(2 x 5 / 9.81) and the step off the edge
    const int expected = engine::fallDamageFor(s.tracker.fallDamage, airTime, 5.02f - landedAt);
    EXPECT_GT(expected, 20);
    EXPECT_EQ(s.status.health, 100 - expected);
    EXPECT_FLOAT_EQ(s.tracker.airTime(), 0.f);

    const std::vector<GameObject*> clouds = s.dustClouds();
    ASSERT_EQ(clouds.size(), 1u);
    EXPECT_NEAR(glm::distance(clouds[0]->transform().position(), s.player.transform().position()),
                0.f, 1e-4);
    s.w.step(60);
    EXPECT_EQ(s.status.health, 100 - expected);
    EXPECT_EQ(s.dustClouds().size(), 1u);
}

struct TrackerCase {
    const char* name;
    std::function<void(Ledge&)> act;  // what happens instead of walking off with damage on
};

// Falls that must not hurt: the setting off, a jump on flat ground (long in the air, no
// drop), and a rider's or a car's take-over moving the character down while its controller
// is off.
TEST(FallDamageTracker, OnlyFallsWhileWatchedAndLowerHurt) {
    const std::vector<TrackerCase> cases = {
        {"setting off",
         [](Ledge& s) {
             s.tracker.fallDamage.enable = false;
             s.w.step(240);
         }},
        {"a jump on the spot",
         [](Ledge& s) {
             s.walker.pace = {0, 0, 0};
             s.w.step(10);
             s.walker.jump = true;
             s.w.step(120);
             EXPECT_GT(s.walker.airFrames, 50);  // past the survivable air time
         }},
        {"taken over",
         [](Ledge& s) {
             s.walker.pace = {0, 0, 0};
             s.w.step(10);
             s.cc.setEnabled(false);
             s.player.transform().setPosition({3, 0.05f, 0});
             s.w.step(60);
             s.cc.setEnabled(true);
             s.w.step(60);
         }},
    };
    for (const TrackerCase& c : cases) {
        Ledge s;
        c.act(s);
        EXPECT_EQ(s.status.health, 100) << c.name;
        EXPECT_TRUE(s.dustClouds().empty()) << c.name;
        EXPECT_EQ(s.w.errorCount(), 0u) << c.name;
    }
}

// Without a status the fall still raises dust; without a controller nothing is watched. The
// content rules say what the tracker needs beside it.
TEST(FallDamageTracker, NeedsAControllerAndAStatusBesideIt) {
    testworld::TestWorld w;
    GameObject& bare = w.make("Bare");
    auto& tracker = bare.addComponent<engine::FallDamageTracker>();
    tracker.fallDamage.enable = true;
    w.step(10);
    EXPECT_FLOAT_EQ(tracker.airTime(), 0.f);
    EXPECT_EQ(w.errorCount(), 0u);

    struct Report final : engine::RuleReport {
        std::vector<std::string> lines;
        void problem(std::string_view where, std::string message) override {
            lines.push_back(std::string(where) + ": " + message);
        }
        void warning(std::string_view, std::string) override {}
    } report;
    for (const engine::RuleDesc& r : engine::typeOf<engine::FallDamageTracker>().rules())
        r.check(&tracker, report);
    EXPECT_EQ(report.lines,
              (std::vector<std::string>{
                  ": FallDamageTracker on 'Bare' has no CharacterController beside it to watch",
                  "fallDamage/enable: FallDamageTracker on 'Bare' applies fall damage but has no "
                  "CharacterStatus beside it"}));

    Ledge s;
    s.w.engine().destroy(s.status);
    s.w.step(300);
    EXPECT_EQ(s.dustClouds().size(), 1u);
}

}  // namespace
