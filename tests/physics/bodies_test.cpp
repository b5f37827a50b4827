// Rigid bodies: forces, gravity, poses moved by code, and the collision hook.
#include <algorithm>
#include <glm/gtc/quaternion.hpp>

#include "physics_fixture.h"

namespace physicstest {
namespace {

using engine::ForceMode;
using engine::Rigidbody;

// Force and Impulse are divided by the mass, while VelocityChange and Acceleration ignore it.
// Force and Acceleration also act over one step only. An impulse of 1 therefore gives 1 m/s to 1
// kg and 0.5 m/s to 2 kg, while an acceleration of 6 gives 6 / 60 = 0.1 m/s to both.
struct ForceCase {
    const char* name;
    ForceMode mode;
    float amount;                // along +x, given once
    float gainLight, gainHeavy;  // speed after one step, masses 1 and 2
};

class Forces : public testing::TestWithParam<ForceCase> {};

TEST_P(Forces, ActOnceAndDependOnMassAsTheirModeSays) {
    const ForceCase& c = GetParam();
    PhysicsFixture f;
    Rigidbody& light = f.body("Light", {0, 0, 0}, 0.5f, false, 1.f);
    // Ten metres off along z, so the two bodies never touch and each speed comes from its own
    // force alone.
    Rigidbody& heavy = f.body("Heavy", {0, 0, 10}, 0.5f, false, 2.f);
    f.step();  // in the world, at rest
    light.addForce({c.amount, 0, 0}, c.mode);
    heavy.addForce({c.amount, 0, 0}, c.mode);
    f.step();
    EXPECT_NEAR(light.speed(), c.gainLight, 1e-4);
    EXPECT_NEAR(heavy.speed(), c.gainHeavy, 1e-4);
    f.step();  // used up: the speed stays
    EXPECT_NEAR(light.speed(), c.gainLight, 1e-4);
    // Speed alone would not show that the pose is written back, so the transform must have moved
    // along the push too.
    EXPECT_GT(light.transform().position().x, 0.f);
}

// One step is 1/60 s: a force of 6 N changes a 1 kg body's speed by 0.1 m/s.
INSTANTIATE_TEST_SUITE_P(
    Bodies, Forces,
    testing::Values(ForceCase{"Force", ForceMode::Force, 6.f, 0.1f, 0.05f},
                    ForceCase{"Impulse", ForceMode::Impulse, 1.f, 1.f, 0.5f},
                    ForceCase{"VelocityChange", ForceMode::VelocityChange, 1.f, 1.f, 1.f},
                    ForceCase{"Acceleration", ForceMode::Acceleration, 6.f, 0.1f, 0.1f}),
    caseName<ForceCase>);

// The expected speed has a second use: a value above 0 also tells the test that the ball must have
// dropped.
struct GravityCase {
    const char* name;
    bool kinematic, useGravity;
    float speedAfterHalfASecond;
};

class Gravity : public testing::TestWithParam<GravityCase> {};

TEST_P(Gravity, PullsSimulatedBodiesThatUseIt) {
    const GravityCase& c = GetParam();
    PhysicsFixture f;
    f.physics.setGravity({0, -9.81f, 0});
    Rigidbody& rb = f.body("Ball", {0, 10, 0}, 0.5f, c.kinematic);
    rb.useGravity = c.useGravity;
    // 30 steps of 1/60 s are half a second, so a falling ball reaches 9.81 * 0.5 = 4.905 m/s.
    f.step(30);
    EXPECT_NEAR(rb.speed(), c.speedAfterHalfASecond, 1e-2);
    // Both sides are booleans. Half a second of falling covers about 1.2 m, which takes the ball
    // from 10 to below 9; a ball that gravity leaves alone stays at 10, and both sides are false.
    EXPECT_EQ(rb.transform().position().y<9.f, c.speedAfterHalfASecond> 0);
}

INSTANTIATE_TEST_SUITE_P(Bodies, Gravity,
                         testing::Values(GravityCase{"Simulated", false, true, 9.81f * 0.5f},
                                         GravityCase{"WithoutGravity", false, false, 0.f},
                                         GravityCase{"Kinematic", true, true, 0.f}),
                         caseName<GravityCase>);

TEST(Bodies, AMasslessBodyIsSimulatedAsOneKilogramWithAWarning) {
    PhysicsFixture f;
    Rigidbody& rb = f.body("Crate", {0, 0, 0}, 0.5f, false, 0.f);
    rb.addForce({6, 0, 0});
    f.step();
    EXPECT_TRUE(f.engine.log().contains(
        "physics: Rigidbody on 'Crate' has a mass of 0; it is simulated as 1 kg"));
    // 6 N for 1/60 s gives 0.1 m/s only if the force is divided by 1 kg, so this checks the mass
    // used and not just the warning.
    EXPECT_NEAR(rb.speed(), 0.1f, 1e-4);
}

TEST(Bodies, ASimulatedBodyMovedByCodeIsTeleportedKeepingItsVelocity) {
    PhysicsFixture f;
    Rigidbody& rb = f.body("Ball", {0, 0, 0}, 0.5f, false);
    rb.setVelocity({6, 0, 0});
    f.step(2);
    // Two steps at 6 m/s cover 2 * 6 / 60 = 0.2 m.
    EXPECT_NEAR(rb.transform().position().x, 0.2f, 1e-4);
    rb.transform().setPosition({10, 0, 0});
    f.step();
    // The step starts from the new place and still moves the body by 6 / 60 = 0.1 m. The jump of
    // almost 10 m must not show up as velocity either.
    EXPECT_NEAR(rb.transform().position().x, 10.1f, 1e-4);
    EXPECT_NEAR(rb.velocity().x, 6.f, 1e-4);
}

TEST(Bodies, AKinematicBodyMovedByCodePushesASimulatedOne) {
    PhysicsFixture f;
    Rigidbody& pusher = f.body("Pusher", {-2, 0, 0}, 0.5f, true);
    Rigidbody& ball = f.body("Ball", {0, 0, 0}, 0.5f, false);
    // The pusher advances 0.1 m a step, from -2 to 1. The spheres meet when their centres are 1 m
    // apart, after about 10 steps, and the remaining steps drive the ball ahead of the pusher.
    for (int i = 0; i < 30; ++i) {
        pusher.transform().setPosition(pusher.transform().position() + glm::vec3(0.1f, 0, 0));
        f.step();
    }
    EXPECT_GT(ball.transform().position().x, 1.f);
    EXPECT_GT(ball.velocity().x, 0.f);
}

TEST(Bodies, ChangesToTheBodyTakeEffectAtTheNextStep) {
    PhysicsFixture f;
    f.physics.setGravity({0, -9.81f, 0});
    Rigidbody& rb = f.body("Ball", {0, 10, 0}, 0.5f, false);
    f.step(10);
    rb.isKinematic = true;  // stops where it is
    f.step();
    // Read after the step that picks up the switch, so that the exact comparison below starts from
    // a body that is already kinematic.
    const float y = rb.transform().position().y;
    f.step(10);
    EXPECT_EQ(rb.transform().position().y, y);
    rb.isKinematic = false;  // falls again, from rest or with what it had
    f.step(10);
    EXPECT_LT(rb.transform().position().y, y);
    // Without its body the collider is scenery: it stays put and rays still find it.
    engine::Transform& t = rb.transform();
    // Only the Rigidbody component goes; the object, its transform and its collider live on. The
    // transform is fetched beforehand because rb must not be used after this.
    f.engine.destroy(rb);
    f.step();
    const glm::vec3 at = t.position();
    f.step(10);
    EXPECT_EQ(t.position(), at);
    // Starts 5 m above the centre and reaches 5 m below it, so the ray crosses the sphere if it is
    // still in the world at the pose its transform shows.
    const auto hit = f.physics.raycast(at + glm::vec3(0, 5, 0), {0, -1, 0}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject()->name(), "Ball");
}

// A crate dropped half over the edge of a ledge: free, it tips off; frozen, nothing turns it.
struct FreezeCase {
    const char* name;
    bool freeze;
    bool turns;
};

class FreezeRotation : public testing::TestWithParam<FreezeCase> {};

TEST_P(FreezeRotation, KeepsContactsFromTurningTheBody) {
    const FreezeCase& c = GetParam();
    PhysicsFixture f;
    f.physics.setGravity({0, -9.81f, 0});
    f.box("Ledge", {-2, -0.5f, 0}, {4, 1, 4});  // top at y 0, edge at x 0
    // The crate spans x from -0.2 to 0.8 with its centre 0.3 m past the edge, so its weight tips
    // it unless rotation is frozen. Its bottom starts 0.5 m above the ledge, which makes it land
    // with an impact.
    auto& crate = f.box("Crate", {0.3f, 1.f, 0}, {1, 1, 1});
    Rigidbody& rb = crate.gameObject().addComponent<Rigidbody>();
    rb.freezeRotation = c.freeze;
    // The largest spin over the whole run is kept, because a spin that came and went between steps
    // would not show in the final value.
    float maxSpin = 0;
    for (int i = 0; i < 90; ++i) {
        f.step();
        maxSpin = std::max(maxSpin, glm::length(rb.angularVelocity()));
    }
    // The crate starts unrotated, so the angle of its rotation is the whole turn, about whichever
    // axis it happened.
    const float turned = glm::degrees(glm::angle(rb.transform().rotation()));
    if (c.turns) {
        EXPECT_GT(turned, 20.f);
        EXPECT_GT(maxSpin, 1.f);
    } else {
        EXPECT_LT(turned, 1e-3f);
        EXPECT_EQ(maxSpin, 0.f);
        EXPECT_NEAR(rb.transform().position().y, 0.5f, 0.05f);  // rests on the edge
    }
}

INSTANTIATE_TEST_SUITE_P(Bodies, FreezeRotation,
                         testing::Values(FreezeCase{"Free", false, true},
                                         FreezeCase{"Frozen", true, false}),
                         caseName<FreezeCase>);

TEST(FreezeRotation, CodeStillTurnsAFrozenBodyAndLiftingItFreesIt) {
    PhysicsFixture f;
    f.physics.setGravity({0, -9.81f, 0});
    f.box("Ledge", {-2, -0.5f, 0}, {4, 1, 4});
    // Placed with its bottom exactly on the ledge, so there is no drop, but the centre is again
    // past the edge and only the freeze holds it level.
    auto& crate = f.box("Crate", {0.3f, 0.5f, 0}, {1, 1, 1});
    Rigidbody& rb = crate.gameObject().addComponent<Rigidbody>();
    rb.freezeRotation = true;
    f.step(30);
    const glm::quat yaw = glm::angleAxis(glm::radians(30.f), glm::vec3(0, 1, 0));
    rb.transform().setRotation(yaw);  // a teleport, kept while frozen
    f.step(30);
    // Multiplying by the inverse of the yaw removes the turn made by code; what is left is the
    // turn physics added since, which must be nothing while frozen.
    EXPECT_LT(glm::degrees(glm::angle(glm::inverse(yaw) * rb.transform().rotation())), 1e-3f);
    EXPECT_EQ(rb.angularVelocity(), glm::vec3(0.f));
    rb.freezeRotation = false;  // followed at the next step: it tips off the edge
    f.step(60);
    EXPECT_GT(glm::degrees(glm::angle(glm::inverse(yaw) * rb.transform().rotation())), 20.f);
}

// A ball dropped on a floor: the hook comes once per meeting, however long it rests.
TEST(Collisions, TheHookComesOncePerMeeting) {
    PhysicsFixture f;
    f.physics.setGravity({0, -9.81f, 0});
    // Both objects get a recorder and write to the same journal, so one meeting adds two entries,
    // one from each side.
    f.record(f.box("Floor", {0, -0.5f, 0}, {10, 1, 10}).gameObject());
    Rigidbody& ball = f.body("Ball", {0, 1.f, 0}, 0.5f, false);
    ContactRecorder& r = f.record(ball.gameObject());
    f.step(60);
    EXPECT_EQ(f.journal, (Journal{"Floor: collision Ball", "Ball: collision Floor"}));
    ASSERT_FALSE(r.lastCollision.contacts.empty());
    EXPECT_GT(r.lastCollision.contacts[0].normal.y, 0.9f);  // pushed up, away from the floor
    // Falling 0.5 m before touching gives a speed of about 3 m/s, well past this limit. The value
    // must therefore be the approach speed, not the one left after the contact is resolved.
    EXPECT_LT(r.lastCollision.relativeVelocity.y, -1.f);    // it was coming down
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.02f);

    ball.transform().setPosition({0, 2, 0});  // lifted off and dropped again: a new meeting
    f.step(60);
    // Two meetings with two entries each.
    EXPECT_EQ(f.journal.size(), 4u);
}

TEST(Collisions, StaticAndKinematicCollidersNeverCollide) {
    PhysicsFixture f;
    f.record(f.box("Wall", {0, 0, 0}, {2, 2, 2}).gameObject());
    // The mover sits in the middle of the wall, so the pair overlaps from the first step and the
    // silence is not for lack of contact.
    Rigidbody& k = f.body("Mover", {0, 0, 0}, 0.5f, true);
    f.record(k.gameObject());
    f.step(3);
    EXPECT_TRUE(f.journal.empty());
}

// Ignored pairs: no contact response and no events, until the ignore is lifted.
TEST(IgnoreCollision, ABallFallsThroughTheFloorItIgnores) {
    PhysicsFixture f;
    f.physics.setGravity({0, -9.81f, 0});
    auto& floor = f.box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    f.record(floor.gameObject());
    Rigidbody& ball = f.body("Ball", {0, 0.6f, 0}, 0.5f, false);
    auto& ballCollider = *ball.getComponent<engine::SphereCollider>();
    f.physics.ignoreCollision(floor, ballCollider);
    // Asked in the opposite order to the call above: an ignored pair has no first and second.
    EXPECT_TRUE(f.physics.isIgnoring(ballCollider, floor));
    f.step(60);
    // A ball held by the floor would rest at y 0.5, so anything below -1 has passed right through
    // it.
    EXPECT_LT(ball.transform().position().y, -1.f);
    EXPECT_TRUE(f.journal.empty());
}

TEST(IgnoreCollision, ATriggerAndAMoverThatIgnoreEachOtherReportNothingUntilLifted) {
    PhysicsFixture f;
    auto& zone = f.box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    f.record(zone.gameObject());
    Rigidbody& mover = f.body("Mover", {0, 0, 0}, 0.25f, true);
    auto& moverCollider = *mover.getComponent<engine::SphereCollider>();
    // Set before the first step, so the overlap that exists from the start is never reported as an
    // enter.
    f.physics.ignoreCollision(zone, moverCollider);
    f.step(2);
    EXPECT_TRUE(f.journal.empty());
    f.physics.ignoreCollision(zone, moverCollider, false);
    EXPECT_FALSE(f.physics.isIgnoring(zone, moverCollider));
    // The mover has not moved; lifting the ignore is enough for the overlap to count as a new
    // enter at the next step.
    f.step();
    EXPECT_EQ(f.journal, (Journal{"Zone: enter Mover"}));
    // Ignored while inside: the pair ends, with its exit.
    f.physics.ignoreCollision(moverCollider, zone);
    f.step(2);
    EXPECT_EQ(f.journal, (Journal{"Zone: enter Mover", "Zone: exit Mover"}));
}

TEST(IgnoreCollision, AControllerWalksThroughAWallItIgnores) {
    PhysicsFixture f;
    f.box("Floor", {0, -0.5f, 0}, {40, 1, 40});
    auto& wall = f.box("Wall", {2, 1, 0}, {0.5f, 4, 10});
    auto& cc = f.object("Player", {0, 0.05f, 0}).addComponent<engine::CharacterController>();
    f.physics.ignoreCollision(cc, wall);
    // 40 moves of 0.1 m make 4 m, past the wall that spans x 1.75 to 2.25. The small downward part
    // presses the controller onto the floor, which is not ignored. No physics step is needed,
    // since move() changes the position itself.
    for (int i = 0; i < 40; ++i) cc.move({0.1f, -0.05f, 0});
    EXPECT_GT(cc.transform().position().x, 3.5f);
}

// The same scripted run twice gives the same events and the same poses, bit for bit.
TEST(Determinism, TheSameRunGivesTheSameResults) {
    // Each run builds its own fixture, so nothing carries over from the first to the second.
    // Events come back as the result and final positions through the parameter.
    auto run = [](Journal& poses) {
        PhysicsFixture f;
        f.physics.setGravity({0, -9.81f, 0});
        f.record(f.box("Floor", {0, -0.5f, 0}, {20, 1, 20}).gameObject());
        f.record(f.box("Zone", {0, 1, 0}, {3, 2, 3}, true).gameObject());
        std::vector<Rigidbody*> balls;
        for (int i = 0; i < 6; ++i) {
            // Staggered in x, y and z, so the balls fall through the zone and land at different
            // times and off centre from one another, giving many contacts whose order could
            // differ.
            Rigidbody& b = f.body("Ball" + std::to_string(i),
                                  {0.3f * i - 0.8f, 1.f + 1.2f * i, 0.1f * i}, 0.5f, false);
            f.record(b.gameObject());
            balls.push_back(&b);
        }
        Rigidbody& sweeper = f.body("Sweeper", {-6, 0.5f, 0}, 0.5f, true);
        for (int step = 0; step < 120; ++step) {
            // Computed from the step number rather than added up, going from -6 to 5.9 through the
            // place where the balls land.
            sweeper.transform().setPosition({-6 + 0.1f * step, 0.5f, 0});
            f.step();
        }
        for (Rigidbody* b : balls) {
            const glm::vec3 p = b->transform().position();
            poses.push_back(std::to_string(p.x) + " " + std::to_string(p.y) + " " +
                            std::to_string(p.z));
        }
        return f.journal;
    };
    Journal posesA, posesB;
    const Journal a = run(posesA);
    const Journal b = run(posesB);
    // Guards against two runs that agree only because little or nothing happened in them.
    EXPECT_GT(a.size(), 20u);
    EXPECT_EQ(a, b);
    EXPECT_EQ(posesA, posesB);
}

}  // namespace
}  // namespace physicstest
