// Path movers on a real navigation mesh: a flat yard with a wall, walkers that start with the
// level's start button, patrols in each of their modes and a follower of a moving goal.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "checkpoints/path_movers.h"
#include "game/game_types.h"
#include "mission/game_manager.h"
#include "mission/hud_popup_manager.h"
#include "platform/anim/animator.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_mesh_surface.h"
#include "platform/physics/colliders.h"
#include "platform/ui/selectable.h"
#include "test_world.h"

namespace {

using engine::GameObject;
using outrider::NM_MoveToDes;
using outrider::NM_Patrol;
using outrider::startNavmesh;
using testworld::TestWorld;

engine::AnimatorController walkerController() {
    engine::AnimatorController c;
    c.name = "anim/walker";
    c.layers.push_back({"Base", {"Idle", "Walk"}, "Idle"});
    c.parameters.push_back({"x", 0.f});
    c.parameters.push_back({"y", 0.f});
    return c;
}

// A 40 m yard with a wall across its middle (a gap at one end), the game manager with its
// start button, and walkers added by the tests.
struct Yard {
    TestWorld w;
    engine::Ref<engine::Button> startButton;

    Yard() {
        outrider::registerGameTypes();
        GameObject& ground = w.make("Ground");
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<engine::BoxCollider>().size = {40, 1, 40};
        GameObject& wall = w.make("Wall");
        wall.transform().setPosition({-4, 1, 0});
        wall.addComponent<engine::BoxCollider>().size = {32, 2, 0.5f};

        GameObject& gm = w.make("GameManager");
        gm.setTag("GameManager");
        auto& hud = gm.addComponent<outrider::HUD_PopupManager>();
        auto& flow = gm.addComponent<outrider::GameManager>();
        flow.hudPopupManager = hud;
        GameObject& button = w.make("StartOKButton");
        startButton = button.addComponent<engine::Button>();
        hud.StartOKButton = startButton;

        w.make("Navigation").addComponent<engine::NavMeshSurface>();
        w.step();
    }

    GameObject& walker(const std::string& name, glm::vec3 at) {
        GameObject& o = w.make(name);
        o.transform().setPosition(at);
        o.addComponent<engine::NavMeshAgent>().speed = 4;
        o.addComponent<engine::Animator>().setController(walkerController());
        return o;
    }
    GameObject& point(const std::string& name, glm::vec3 at) {
        GameObject& o = w.make(name);
        o.transform().setPosition(at);
        return o;
    }
    void pressStart() { ASSERT_EQ(w.click(*startButton), engine::ClickResult::Clicked); }
};

float flat(glm::vec3 a, glm::vec3 b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

// Runs frames until `done` or the time is up; returns whether `done` came.
template <class Done>
bool walkUntil(TestWorld& w, double seconds, Done done) {
    for (double t = 0; t < seconds; t += w.frameTime()) {
        w.step();
        if (done()) return true;
    }
    return false;
}

struct PatrolCase {
    const char* name;
    bool moveToStart;
    std::vector<int> expectedVisits;  // points the walker stands at, in order
};

void PrintTo(const PatrolCase& c, std::ostream* os) {
    *os << c.name;
}

class PatrolOrder : public ::testing::TestWithParam<PatrolCase> {};

// Points 0, 1, 2 lie on the far side of the wall from each other, so every leg walks around it.
TEST_P(PatrolOrder, VisitsItsPointsInOrder) {
    const PatrolCase& c = GetParam();
    Yard y;
    const std::vector<glm::vec3> at = {{-8, 0, -6}, {-8, 0, 6}, {4, 0, 6}};
    GameObject& walker = y.walker("Crier", {-8, 0, -10});
    auto& patrol = walker.addComponent<NM_Patrol>();
    for (std::size_t i = 0; i < at.size(); ++i)
        patrol.points.emplace_back(y.point("Stop " + std::to_string(i), at[i]).transform());
    patrol.MoveToStart = c.moveToStart;
    patrol.setEnabled(false);
    walker.addComponent<startNavmesh>();
    y.w.step();

    // Nothing walks before the level's start button.
    y.w.advance(1.0);
    EXPECT_LT(flat(walker.transform().position(), {-8, 0, -10}), 0.01f);

    y.pressStart();
    std::vector<int> visits;
    walkUntil(y.w, 60.0, [&] {
        for (int i = 0; i < static_cast<int>(at.size()); ++i)
            if (flat(walker.transform().position(), at[static_cast<std::size_t>(i)]) < 0.6f &&
                (visits.empty() || visits.back() != i))
                visits.push_back(i);
        // The wall is never crossed: nothing stands inside it.
        const glm::vec3 p = walker.transform().position();
        EXPECT_FALSE(std::abs(p.z) < 0.25f && p.x < 12.f) << "walked through the wall at " << p.x;
        return visits.size() >= c.expectedVisits.size();
    });
    EXPECT_EQ(visits, c.expectedVisits);

    if (!c.moveToStart) {
        // Standing at the last point for good, the animator floats fall to standing still.
        y.w.advance(3.0);
        EXPECT_LT(flat(walker.transform().position(), at[2]), 0.6f);
        auto& anim = *walker.getComponent<engine::Animator>();
        EXPECT_NEAR(anim.getFloat("x"), 0.f, 0.05f);
        EXPECT_NEAR(anim.getFloat("y"), 0.f, 0.05f);
    }
}

INSTANTIATE_TEST_SUITE_P(PathMovers, PatrolOrder,
                         ::testing::Values(PatrolCase{"in_order_then_stands", false, {0, 1, 2}},
                                           PatrolCase{"round_and_round", true, {0, 1, 2, 0, 1}}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(PathMovers, ARandomPatrolNeverDrawsItsLastPointAndASinglePointIsDrawnAgain) {
    Yard y;
    GameObject& walker = y.walker("Wanderer", {6, 0, -6});
    auto& patrol = walker.addComponent<NM_Patrol>();
    const std::vector<glm::vec3> at = {{6, 0, -6}, {10, 0, -6}, {10, 0, -10}, {14, 0, -14}};
    for (std::size_t i = 0; i < at.size(); ++i)
        patrol.points.emplace_back(y.point("P" + std::to_string(i), at[i]).transform());
    patrol.isRandom = true;
    patrol.setEnabled(false);
    walker.addComponent<startNavmesh>();
    y.w.step();
    y.pressStart();
    float closestToLast = 1e9f;
    for (int frame = 0; frame < 60 * 40; ++frame) {
        y.w.step();
        closestToLast = std::min(closestToLast, flat(walker.transform().position(), at[3]));
    }
    EXPECT_GT(closestToLast, 2.f);

    // One point at random: the walker goes there and, having arrived, keeps choosing it.
    GameObject& loner = y.walker("Loner", {-10, 0, -10});
    auto& single = loner.addComponent<NM_Patrol>();
    single.points.emplace_back(y.point("Only", {-14, 0, -14}).transform());
    single.isRandom = true;
    y.w.advance(6.0);
    EXPECT_LT(flat(loner.transform().position(), {-14, 0, -14}), 0.6f);
    EXPECT_FLOAT_EQ(loner.getComponent<engine::NavMeshAgent>()->destination().x, -14.f);
}

TEST(PathMovers, AFollowerKeepsWalkingToItsGoalAsItMovesAndFeedsTheAnimator) {
    Yard y;
    GameObject& goal = y.point("Goal", {8, 0, -8});
    GameObject& dog = y.walker("Dog", {-8, 0, -8});
    auto& mover = dog.addComponent<NM_MoveToDes>();
    mover.goal = goal.transform();
    mover.setEnabled(false);
    dog.addComponent<startNavmesh>();
    y.w.step();
    y.pressStart();
    y.pressStart();  // a second press changes nothing
    y.w.advance(0.5);
    auto& anim = *dog.getComponent<engine::Animator>();
    EXPECT_GT(anim.getFloat("x"), 1.f);  // walking east toward the goal

    ASSERT_TRUE(walkUntil(y.w, 10.0, [&] {
        return flat(dog.transform().position(), goal.transform().position()) < 0.6f;
    }));
    goal.transform().setPosition({8, 0, 8});  // to the far side of the wall
    float fastestNorth = 0;                   // "y" carries the ground-plane z, not the height
    ASSERT_TRUE(walkUntil(y.w, 20.0, [&] {
        fastestNorth = std::max(fastestNorth, anim.getFloat("y"));
        return flat(dog.transform().position(), goal.transform().position()) < 0.6f;
    }));
    EXPECT_GT(fastestNorth, 1.f);
    EXPECT_FLOAT_EQ(dog.getComponent<engine::NavMeshAgent>()->destination().z, 8.f);
}

TEST(PathMovers, WithoutAnAgentOrAStartButtonNothingBreaks) {
    Yard y;
    GameObject& statue = y.w.make("Statue");
    statue.addComponent<NM_Patrol>().points.emplace_back(y.point("Spot", {1, 0, 1}).transform());
    statue.addComponent<NM_MoveToDes>();
    statue.addComponent<startNavmesh>();
    y.w.step();
    y.pressStart();
    y.w.advance(1.0);
    EXPECT_EQ(y.w.errorCount(), 0u);
}

}  // namespace
