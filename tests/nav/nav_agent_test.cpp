// Agents on the crowd: finding the way around a wall, arriving, path state, joining and
// leaving the mesh, being moved by code, and the crowd's own housekeeping.
#include <cmath>
#include <string>
#include <vector>

#include "nav_fixture.h"

namespace navtest {
namespace {

using engine::NavMeshAgent;

// Ground with a 12 m wall across the middle (x from -6 to 6, z from -0.2 to 0.2, 2 m tall: as
// tall as the agent, so only solid walls keep agents from planning through it).
struct WallWorld : NavWorld {
    // The surface goes in last because its mesh is built from the colliders present when it wakes;
    // a wall added afterwards would not be in it.
    WallWorld() {
        ground();
        wall = &box("Wall", {0, 1, 0}, {12, 2, 0.4f});
        surface();
    }
    engine::GameObject* wall;
    // The z limit of 0.5 reaches 0.3 m beyond the wall's faces, while the x limit is exact, so an
    // agent rounding an end at |x| of 6 or more does not count as inside.
    static bool insideWall(glm::vec3 p) { return std::abs(p.x) < 6.f && std::abs(p.z) < 0.5f; }
};

// The straight line between these is 10 m long and meets the wall at its middle, so either end is
// an equally long detour.
const glm::vec3 kStart{0, 0, -5}, kGoal{0, 0, 5};

// Zero velocity also describes an agent that has yet to set off, hence the two path checks. An
// agent held by isStopped can satisfy this as well, so callers check the distance to the goal
// separately.
bool arrived(const NavMeshAgent& a) {
    return !a.pathPending() && a.hasPath() && a.velocity() == glm::vec3(0.f);
}

struct ArrivalCase {
    const char* name;
    float stoppingDistance;
    bool autoBraking;
};

class ReachesGoal : public testing::TestWithParam<ArrivalCase> {};

TEST_P(ReachesGoal, AroundTheWallAndStopsWithinStoppingDistance) {
    const ArrivalCase& c = GetParam();
    WallWorld w;
    NavMeshAgent& a = w.agent("Walker", kStart);
    a.stoppingDistance = c.stoppingDistance;
    a.autoBraking = c.autoBraking;
    ASSERT_TRUE(a.setDestination(kGoal));

    // Largest distance from the line x = 0, which shows afterwards that the agent went past an end
    // of the wall.
    float widest = 0.f;
    std::vector<float> remaining;  // twice a second once the path is there
    int frame = 0;
    // The condition runs after each frame, so it also serves as the place to check and sample the
    // walk.
    const bool done = w.runUntil(
        [&] {
            const glm::vec3 p = a.transform().position();
            EXPECT_FALSE(WallWorld::insideWall(p)) << "crossed the wall at " << p.x << ", " << p.z;
            widest = std::max(widest, std::abs(p.x));
            // The short circuit keeps frame from counting while the path is pending, so the first
            // sample comes on the 30th frame with a path.
            if (!a.pathPending() && ++frame % 30 == 0) remaining.push_back(a.remainingDistance());
            return arrived(a);
        },
        20.0);
    ASSERT_TRUE(done) << "still " << a.remainingDistance() << " m to go";

    // The mesh lies within a cell height above the ground, so distances are to the destination
    // as snapped onto it.
    const float left = glm::distance(a.transform().position(), a.destination());
    // With a stopping distance of 0 the limit is 0.05 + 0.02 = 0.07 m; with 1.5 it is 1.52 m, and
    // the check below then sets a floor of 1.2 m.
    EXPECT_LE(left, std::max(c.stoppingDistance, 0.05f) + 0.02f);
    if (c.stoppingDistance > 0) {
        EXPECT_GE(left, c.stoppingDistance - 0.3f);  // stopped there, not further on
    }
    // No corner is left between the agent and its destination here, so the path length and the
    // straight distance must agree.
    EXPECT_NEAR(a.remainingDistance(), left, 1e-3f);
    EXPECT_GT(widest, 6.f);  // went round an end of the wall
    // This has to be fatal: front() on an empty vector is undefined, and the loop below would
    // compare nothing with fewer than two samples.
    ASSERT_GE(remaining.size(), 3u);
    // Round an end is about 2 x sqrt(6² + 5²) = 15.6 m. Half a second at 3.5 m/s takes off at most
    // 1.75 m, which leaves the first sample near 13.9 m.
    EXPECT_GT(remaining.front(), 12.f);  // the way round, longer than the straight 10 m
    for (std::size_t i = 1; i < remaining.size(); ++i)
        EXPECT_LT(remaining[i], remaining[i - 1]) << "sample " << i;

    // Arrived means standing still, with the destination kept.
    const glm::vec3 stood = a.transform().position();
    // Half a second more, compared exactly below, so even a slow creep after arrival fails.
    w.step(30);
    EXPECT_EQ(a.velocity(), glm::vec3(0.f));
    EXPECT_EQ(a.transform().position(), stood);
    EXPECT_TRUE(a.hasPath());
    EXPECT_LT(flatDistance(a.destination(), kGoal), 1e-3f);
}

// Stopping distance and braking are crossed, two values of each. The name becomes the test's
// suffix, so it must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Stopping, ReachesGoal,
                         testing::Values(ArrivalCase{"AtTheGoal", 0.f, true},
                                         ArrivalCase{"AtTheGoalNoBraking", 0.f, false},
                                         ArrivalCase{"Short", 1.5f, true},
                                         ArrivalCase{"ShortNoBraking", 1.5f, false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(NavMeshAgent, PathIsPendingFromTheRequestUntilTheCrowdHasIt) {
    WallWorld w;
    NavMeshAgent& a = w.agent("Walker", kStart);
    w.step();
    // The second request comes while the first path is still held, so pending must turn true again
    // even though the agent already has a path.
    for (const glm::vec3 goal : {kGoal, glm::vec3(8, 0, 8)}) {
        ASSERT_TRUE(a.setDestination(goal));
        // What "have I arrived?" code reads in the same frame must not say yes.
        EXPECT_TRUE(a.pathPending());
        EXPECT_FALSE(!a.pathPending() && a.remainingDistance() < 0.5f);
        ASSERT_TRUE(w.runUntil([&] { return !a.pathPending(); }, 1.0));
        EXPECT_TRUE(a.hasPath());
        EXPECT_GT(a.remainingDistance(), 5.f);
    }
    // The checks that follow run without a frame in between, so the path has to be gone as soon as
    // the call returns.
    a.resetPath();
    EXPECT_FALSE(a.hasPath());
    EXPECT_FALSE(a.pathPending());
    EXPECT_EQ(a.remainingDistance(), 0.f);
    // The ground ends at 15 m on both axes, which puts this point about 120 m from its nearest
    // corner.
    EXPECT_FALSE(a.setDestination({100, 0, 100}));  // nowhere near the mesh
}

// A mesh can be absent in two ways: the service runs but no surface was added, or the engine has
// no Navigation service.
struct NoMeshCase {
    const char* name;
    bool withService;
};

class NoMesh : public testing::TestWithParam<NoMeshCase> {};

TEST_P(NoMesh, AgentSaysSoOnceAndStaysWhereItIs) {
    // A bare engine is used because NavWorld adds the service in its constructor, which would rule
    // out the second case.
    engine::Engine e;
    if (GetParam().withService) e.addService<engine::Navigation>(e.log());
    engine::GameObject& o = e.createObject("Dog");
    o.transform().setPosition({1, 2, 3});
    NavMeshAgent& a = o.addComponent<NavMeshAgent>();
    // Ten frames without a mesh must give one log line, not one per frame.
    for (int i = 0; i < 10; ++i) e.runFrame(kFrame);
    EXPECT_EQ(e.log().count("NavMeshAgent on 'Dog': the scene has no navigation mesh; it stays "
                            "where it is"),
              1u);
    EXPECT_FALSE(a.setDestination({5, 0, 5}));
    EXPECT_FALSE(a.warp({5, 0, 5}));
    // One more frame, so that a move left over from the refused calls would show in the position.
    e.runFrame(kFrame);
    EXPECT_FALSE(a.isOnNavMesh());
    EXPECT_EQ(o.transform().position(), glm::vec3(1, 2, 3));
    EXPECT_EQ(a.velocity(), glm::vec3(0.f));
}

INSTANTIATE_TEST_SUITE_P(Engines, NoMesh,
                         testing::Values(NoMeshCase{"NoSurface", true},
                                         NoMeshCase{"NoService", false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(NavMeshAgent, AgentBeforeTheSurfaceInASceneJoinsOnTheMeshPoint) {
    for (const float baseOffset : {0.f, 1.f}) {
        NavWorld w;
        w.engine.beginWakeBatch();  // as a scene loads: the whole tree first, then it wakes
        NavMeshAgent& a = w.agent("Walker", {2, 1.3f, 2});
        // Set while the wake batch is open, so the offset is in place before the agent wakes and
        // is put on the mesh.
        a.baseOffset = baseOffset;
        w.ground();
        w.surface();
        w.engine.endWakeBatch();
        // Game code may ask for a destination in start, before the first crowd update.
        EXPECT_TRUE(a.setDestination({2, 0, 8}));
        EXPECT_TRUE(a.isOnNavMesh());
        const glm::vec3 p = a.transform().position();
        // The agent was placed at y = 1.3 and must be brought to the mesh height plus its offset:
        // about 0 in the first pass and 1 in the second.
        EXPECT_NEAR(p.y, baseOffset, 0.15f);
        EXPECT_LT(flatDistance(p, {2, 0, 2}), 1e-3f);
        w.step();
        EXPECT_FALSE(w.logged("NavMeshAgent on"));
    }
}

enum class Move { Transform, Warp };

class MovedByCode : public testing::TestWithParam<Move> {};

TEST_P(MovedByCode, AgentContinuesFromThereToTheSameDestination) {
    NavWorld w;
    w.ground();
    w.surface();
    NavMeshAgent& a = w.agent("Walker", {-10, 0, 0});
    ASSERT_TRUE(a.setDestination({10, 0, 0}));
    w.run(1.0);
    // Level with the starting x but 8 m to the side, so the old path no longer fits and a new one
    // of about 21.5 m is needed.
    const glm::vec3 to{-10, 0, 8};
    if (GetParam() == Move::Transform)
        a.transform().setPosition(to);
    else
        ASSERT_TRUE(a.warp(to));
    // Writing the transform does not go through the agent, so it has this one frame to take up the
    // new place instead of putting the old one back.
    w.step();
    // A frame at 3.5 m/s covers about 0.06 m, so 0.2 m allows for the step just taken but not for
    // a return to the old track.
    EXPECT_LT(flatDistance(a.transform().position(), to), 0.2f);
    EXPECT_LT(flatDistance(a.destination(), {10, 0, 0}), 1e-3f);
    ASSERT_TRUE(w.runUntil([&] { return arrived(a); }, 15.0));
    EXPECT_LT(flatDistance(a.transform().position(), {10, 0, 0}), 0.1f);
}

INSTANTIATE_TEST_SUITE_P(Ways, MovedByCode, testing::Values(Move::Transform, Move::Warp),
                         [](const testing::TestParamInfo<Move>& param) {
                             // The parameter is a plain enum without a name field, so the suffix
                             // is chosen here.
                             return std::string(param.param == Move::Transform ? "Transform"
                                                                               : "Warp");
                         });

TEST(NavMeshAgent, DisabledAgentStopsAndLeavesTheCrowd) {
    for (const bool wholeObject : {false, true}) {
        NavWorld w;
        w.ground();
        w.surface();
        NavMeshAgent& a = w.agent("Walker", {-10, 0, 0});
        a.setDestination({10, 0, 0});
        w.run(1.0);
        // Makes sure the agent is really moving, otherwise the zero velocity below would prove
        // nothing.
        ASSERT_GT(glm::length(a.velocity()), 1.f);
        if (wholeObject)
            a.gameObject().setActive(false);
        else
            a.setEnabled(false);
        // Read before another frame runs: leaving the crowd and dropping the velocity must happen
        // within the disabling call itself.
        EXPECT_FALSE(a.isOnNavMesh());
        EXPECT_EQ(a.velocity(), glm::vec3(0.f));
        EXPECT_EQ(w.nav.crowdSize(), 0u);
        const glm::vec3 stood = a.transform().position();
        w.run(0.5);
        EXPECT_EQ(a.transform().position(), stood);

        // Both switches are set whichever one was turned off, so the two passes share the checks
        // below.
        a.gameObject().setActive(true);
        a.setEnabled(true);
        EXPECT_TRUE(a.isOnNavMesh());
        EXPECT_FALSE(a.hasPath());  // back on the mesh without its old destination
        EXPECT_EQ(w.nav.crowdSize(), 1u);
    }
}

TEST(NavMeshAgent, IsStoppedHoldsTheAgentOnItsPathUntilCleared) {
    NavWorld w;
    w.ground();
    w.surface();
    NavMeshAgent& a = w.agent("Walker", {-10, 0, 0});
    a.setDestination({10, 0, 0});
    w.run(1.0);
    a.isStopped = true;
    w.run(1.0);
    EXPECT_EQ(glm::length(a.velocity()), 0.f);
    EXPECT_TRUE(a.hasPath());
    a.isStopped = false;
    // The held agent already had a path and zero velocity, so it is the distance check after this
    // wait that proves it walked on to the goal.
    ASSERT_TRUE(w.runUntil([&] { return arrived(a); }, 15.0));
    EXPECT_LT(flatDistance(a.transform().position(), {10, 0, 0}), 0.1f);
}

TEST(NavMeshAgent, ChangedSpeedReachesTheCrowd) {
    NavWorld w;
    w.ground();
    w.surface();
    // The run is 24 m, and three seconds at 3.5 m/s cover at most 10.5 m, so slowing down near the
    // goal cannot affect the speeds measured.
    NavMeshAgent& a = w.agent("Walker", {-12, 0, 0});
    a.setDestination({12, 0, 0});
    w.run(2.0);
    EXPECT_NEAR(glm::length(a.velocity()), 3.5f, 0.05f);
    a.speed = 1.f;
    w.run(1.0);
    EXPECT_NEAR(glm::length(a.velocity()), 1.f, 1e-3f);
}

TEST(NavMeshAgent, TurnsTowardWhereItWalksUnlessToldNotTo) {
    for (const bool turn : {true, false}) {
        NavWorld w;
        w.ground();
        w.surface();
        NavMeshAgent& a = w.agent("Walker", {-10, 0, 0});
        a.updateRotation = turn;
        a.setDestination({10, 0, 0});
        // Twelve frames, long enough to see the turn begin but too short to finish it: 90 degrees
        // at 120 a second takes at least 0.75 s.
        w.run(0.2);
        const float yaw = a.transform().eulerAngles().y;
        if (turn) {
            EXPECT_GT(yaw, 5.f);  // turning toward +x, at no more than 120 degrees a second
            // 120 x 0.2 gives 24 degrees, with half a degree of tolerance.
            EXPECT_LE(yaw, 120.f * 0.2f + 0.5f);
        }
        w.run(1.0);
        // A dot product above 0.99 means within about 8 degrees of +x. Without turning, the
        // rotation must still be exactly the identity; glm's quaternion constructor takes w first.
        if (turn)
            EXPECT_GT(glm::dot(a.transform().forward(), glm::vec3(1, 0, 0)), 0.99f);
        else
            EXPECT_EQ(a.transform().rotation(), glm::quat(1, 0, 0, 0));
    }
}

TEST(Navigation, CrowdGrowsPastItsFirstSizeAndEveryoneArrives) {
    NavWorld w;
    w.ground();
    w.surface();
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 40; ++i) {
        // Columns of 16 along z, 1.5 m apart: agent 39 starts at x = -9, z = -1.5. Goals lie 18 m
        // further along x, between 6 and 9, so they stay on the ground and no two agents share
        // one.
        const float z = -12.f + 1.5f * static_cast<float>(i % 16);
        const float x = -12.f + 1.5f * static_cast<float>(i / 16);
        NavMeshAgent& a = w.agent("Walker" + std::to_string(i), {x, 0, z});
        ASSERT_TRUE(a.setDestination({x + 18.f, 0, z}));
        // These pointers are used after more agents have been added, so the test depends on
        // component references staying valid as the scene grows.
        agents.push_back(&a);
    }
    EXPECT_EQ(w.nav.crowdSize(), 40u);
    const bool all = w.runUntil(
        [&] {
            for (const NavMeshAgent* a : agents)
                if (!arrived(*a)) return false;
            return true;
        },
        20.0);
    EXPECT_TRUE(all);
}

TEST(Navigation, RebuiltMeshKeepsAgentsAndTheirDestinations) {
    WallWorld w;
    NavMeshAgent& a = w.agent("Walker", kStart);
    a.setDestination(kGoal);
    ASSERT_TRUE(w.runUntil([&] { return !a.pathPending(); }, 1.0));
    EXPECT_GT(a.remainingDistance(), 12.f);  // round the wall

    w.wall->getComponent<engine::BoxCollider>()->setEnabled(false);  // the gate opens
    // Switching the collider off is followed by an explicit rebuild, since the mesh is made from
    // the colliders when it is built.
    ASSERT_TRUE(w.engine.findObjectOfType<engine::NavMeshSurface>()->buildNavMesh());
    EXPECT_TRUE(a.isOnNavMesh());
    // The destination is not set again, so the path that appears must come from the one the agent
    // kept.
    ASSERT_TRUE(w.runUntil([&] { return !a.pathPending(); }, 1.0));
    // The detour was over 12 m; with the wall gone, the remaining path must equal the straight
    // distance.
    EXPECT_NEAR(a.remainingDistance(), glm::distance(a.transform().position(), kGoal), 0.05f);
}

TEST(Navigation, AgentsOnAMeshThatGoesWaitForTheNextOne) {
    NavWorld w;
    w.ground();
    engine::NavMeshSurface& s = w.surface();
    NavMeshAgent& a = w.agent("Walker", {0, 0, 0});
    w.engine.keepAcrossLoads(a.gameObject());
    a.setDestination({5, 0, 5});
    // The mesh goes with the surface's object. The agent and the ground stay, so the later surface
    // has something to build from.
    w.engine.destroy(s.gameObject());
    w.step(3);
    EXPECT_FALSE(w.nav.hasMesh());
    EXPECT_FALSE(a.isOnNavMesh());
    EXPECT_FALSE(a.hasPath());
    EXPECT_EQ(w.engine.log().count("NavMeshAgent on 'Walker': the scene has no navigation mesh; "
                                   "it stays where it is"),
              1u);
    w.surface();  // the next scene's
    // Nothing is called on the agent itself; one frame with a mesh present is enough for it to
    // join.
    w.step();
    EXPECT_TRUE(a.isOnNavMesh());
}

TEST(Navigation, TilesOfALargeGroundJoinUp) {
    NavWorld w;
    w.box("Field", {0, -0.5f, 0}, {70, 1, 70});  // 3 x 3 tiles at the default cell size
    w.surface();
    NavMeshAgent& a = w.agent("Runner", {-30, 0, -30});
    // The diagonal is about 85 m. At 3.5 m/s that takes 24 s, past the 15 s limit below; at 10 m/s
    // it takes roughly 9 s.
    a.speed = 10.f;
    a.acceleration = 20.f;
    ASSERT_TRUE(a.setDestination({30, 0, 30}));
    ASSERT_TRUE(w.runUntil([&] { return arrived(a); }, 15.0));
    EXPECT_LT(flatDistance(a.transform().position(), {30, 0, 30}), 0.1f);
}

TEST(Navigation, SameFramesGiveTheSameWalk) {
    // Each call builds its own world, so nothing carries over from the first walk to the second.
    auto walk = [] {
        WallWorld w;
        std::vector<glm::vec3> track;
        NavMeshAgent& a = w.agent("A", kStart);
        NavMeshAgent& b = w.agent("B", kGoal);
        a.setDestination(kGoal);
        // The two swap places, so their routes may bring them together and the comparison covers
        // more than one agent walking alone.
        b.setDestination(kStart);
        for (int i = 0; i < 240; ++i) {
            w.step();
            track.push_back(a.transform().position());
            track.push_back(b.transform().position());
        }
        return track;
    };
    // Four seconds of positions for both agents, 480 in all, compared exactly and in order: the
    // smallest difference in one frame fails.
    EXPECT_EQ(walk(), walk());
}

}  // namespace
}  // namespace navtest
