// Building the navigation mesh: which colliders count, where obstacles cut it, what fails, and
// the content rules of surfaces and agents.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "nav_fixture.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/rigidbody.h"

namespace navtest {
namespace {

using engine::GameObject;

// One row of the collider table. The ground is one of the counted colliders, so 2 means the extra
// shape joined the mesh and 1 means it was left out.
struct ColliderCase {
    const char* name;
    std::function<void(NavWorld&)> addExtra;  // one more collider, away from the middle
    int counted;                              // colliders the mesh is built from
};

class WhichCollidersCount : public testing::TestWithParam<ColliderCase> {};

// Adds the extra collider before the surface, because the surface reads the scene as it wakes and
// would miss anything added later. The ground alone gives a mesh in the rows that expect 1, so the
// proof is the collider count in the build's log line, and a failure prints the last line logged.
TEST_P(WhichCollidersCount, OnlyLiveStaticSolidShapesGiveGeometry) {
    NavWorld w;
    w.ground();
    GetParam().addExtra(w);
    w.surface();
    EXPECT_TRUE(w.nav.hasMesh());
    EXPECT_TRUE(w.logged("polygons from " + std::to_string(GetParam().counted) + " colliders"))
        << w.engine.log().lines().back().text;
}

// A 1 m cube centred at y = 0.5, so it stands on the ground. It returns the object so that a case
// can change it or reparent it before the mesh is built.
GameObject& extraBox(NavWorld& w) {
    return w.box("Crate", {8, 0.5f, 8}, {1, 1, 1});
}

// The last argument turns a row's name into the test's suffix. GoogleTest needs these suffixes to
// be unique and made of letters and digits, hence names without spaces.
INSTANTIATE_TEST_SUITE_P(
    Colliders, WhichCollidersCount,
    testing::Values(
        ColliderCase{"SolidBox", [](NavWorld& w) { extraBox(w); }, 2},
        ColliderCase{"Sphere",
                     [](NavWorld& w) {
                         GameObject& o = w.engine.createObject("Rock");
                         o.transform().setPosition({8, 0.5f, 8});
                         o.addComponent<engine::SphereCollider>();
                     },
                     2},
        ColliderCase{"Capsule",
                     [](NavWorld& w) {
                         GameObject& o = w.engine.createObject("Post");
                         o.transform().setPosition({8, 1, 8});
                         o.addComponent<engine::CapsuleCollider>();
                     },
                     2},
        ColliderCase{"UnderAKeptObject",
                     [](NavWorld& w) {
                         GameObject& kept = w.engine.createObject("Kept");
                         // Keeping an object across loads moves neither it nor its children out of
                         // reach of the build: the crate below it still counts.
                         w.engine.keepAcrossLoads(kept);
                         extraBox(w).transform().setParent(&kept.transform());
                     },
                     2},
        ColliderCase{
            "Trigger",
            [](NavWorld& w) { extraBox(w).getComponent<engine::BoxCollider>()->isTrigger = true; },
            1},
        ColliderCase{"WithRigidbody",
                     [](NavWorld& w) { extraBox(w).addComponent<engine::Rigidbody>(); }, 1},
        ColliderCase{"BelowARigidbody",
                     [](NavWorld& w) {
                         GameObject& car = w.engine.createObject("Car");
                         // The body sits on the parent and the crate has none of its own, so the
                         // build has to look above the collider's own object to leave it out.
                         car.addComponent<engine::Rigidbody>();
                         extraBox(w).transform().setParent(&car.transform());
                     },
                     1},
        ColliderCase{"BelowACharacterController",
                     [](NavWorld& w) {
                         GameObject& horse = w.engine.createObject("Horse");
                         horse.transform().setPosition({-8, 0, -8});
                         // Same as the car, with a CharacterController as the thing that moves.
                         // The collider again belongs to a child.
                         horse.addComponent<engine::CharacterController>();
                         extraBox(w).transform().setParent(&horse.transform());
                     },
                     1},
        ColliderCase{
            "AgentsOwnBody",
            [](NavWorld& w) {
                // The agent is created before there is a mesh. Its own capsule must not count, or
                // the agent would cut a hole in the mesh where it stands.
                w.agent("Walker", {8, 0, 8}).gameObject().addComponent<engine::CapsuleCollider>();
            },
            1},
        ColliderCase{
            "Disabled",
            [](NavWorld& w) { extraBox(w).getComponent<engine::BoxCollider>()->setEnabled(false); },
            1},
        ColliderCase{"InactiveObject", [](NavWorld& w) { extraBox(w).setActive(false); }, 1}),
    [](const auto& p) { return std::string(p.param.name); });

// One row of the obstacle table. Both points lie at y = 0, the top of the ground, so they test the
// floor around the obstacle and not its roof.
struct ObstacleCase {
    const char* name;
    std::function<void(GameObject&)> shape;  // on an object at the origin
    glm::vec3 blocked;                       // a ground point inside its footprint
    glm::vec3 open;                          // a ground point clear of it
};

class Obstacles : public testing::TestWithParam<ObstacleCase> {};

// Samples the ground once inside the obstacle's footprint and once outside. The short reach
// matters: a larger one could find mesh beside the obstacle, or on top of it, and hide a missing
// cut.
TEST_P(Obstacles, CutTheMeshWhereTheyStand) {
    NavWorld w;
    w.ground();
    GetParam().shape(w.engine.createObject("Obstacle"));
    w.surface();
    ASSERT_TRUE(w.nav.hasMesh());
    // For the Box row the footprint runs from -2 to 2 in x and from -0.5 to 0.5 in z. The point
    // (1.5, 0, 0) is thus 0.5 m from the nearest side, beyond the 0.3 m reach, and the top is 2 m
    // up.
    EXPECT_FALSE(w.nav.samplePosition(GetParam().blocked, 0.3f));
    const std::optional<glm::vec3> open = w.nav.samplePosition(GetParam().open, 0.3f);
    // Stops the test here when nothing was found, since the next line dereferences the optional.
    ASSERT_TRUE(open);
    // The mesh may lie a little off the true surface, so its height is compared with a tolerance
    // of 0.15 m.
    EXPECT_NEAR(open->y, 0.f, 0.15f);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, Obstacles,
    testing::Values(ObstacleCase{"Box",
                                 [](GameObject& o) {
                                     // Half of the 2 m height, so the box rests on the ground with
                                     // no gap below.
                                     o.transform().setPosition({0, 1, 0});
                                     o.addComponent<engine::BoxCollider>().size = {4, 2, 1};
                                 },
                                 {1.5f, 0, 0},
                                 {0, 0, 1.5f}},
                    // Scaled to a 0.5 x 2 x 4 slab, then turned a quarter about y: the long side
                    // runs along x, so the footprint swaps compared with the unturned box.
                    ObstacleCase{"ScaledAndTurnedBox",
                                 [](GameObject& o) {
                                     o.transform().setPosition({0, 1, 0});
                                     o.transform().setLocalScale({0.5f, 2, 4});
                                     // Turned, the slab covers x from -2 to 2 and z from -0.25 to
                                     // 0.25. If the turn were ignored, the blocked and open points
                                     // would swap results. The blocked point is 0.25 m from the
                                     // long side, inside the sampling reach, so this row also
                                     // relies on the margin the mesh keeps from obstacles.
                                     o.transform().setEulerAngles({0, 90, 0});
                                     o.addComponent<engine::BoxCollider>();
                                 },
                                 {1.5f, 0, 0},
                                 {0, 0, 1.5f}},
                    // Big and tall enough that a hollow shell would leave a walkable room inside.
                    ObstacleCase{"Building",
                                 [](GameObject& o) {
                                     o.transform().setPosition({0, 2, 0});
                                     o.addComponent<engine::BoxCollider>().size = {6, 4, 6};
                                 },
                                 {0, 0, 0},
                                 {4.5f, 0, 0}},
                    ObstacleCase{"BoxWithCenter",
                                 [](GameObject& o) {
                                     auto& b = o.addComponent<engine::BoxCollider>();
                                     // The object stays at the origin and the offset alone moves
                                     // the box, to x from 2 to 4. The open point is the object's
                                     // own position: it would be blocked if the center were
                                     // ignored.
                                     b.center = {3, 1, 0};
                                     b.size = {2, 2, 2};
                                 },
                                 {3, 0, 0},
                                 {0, 0, 0}},
                    ObstacleCase{"Sphere",
                                 [](GameObject& o) {
                                     // The sphere touches the ground at a single point. Above x =
                                     // 0.5 its underside is 1 - sqrt(1 - 0.25), about 0.13 m, from
                                     // the ground, and about 0.4 m at x = 0.8, the far end of the
                                     // reach. The ground there is blocked for lack of headroom,
                                     // not because the shape fills it.
                                     o.transform().setPosition({0, 1, 0});
                                     o.addComponent<engine::SphereCollider>().radius = 1.f;
                                 },
                                 {0.5f, 0, 0},
                                 {2.5f, 0, 0}},
                    ObstacleCase{"Capsule",
                                 [](GameObject& o) {
                                     // Raised by half its height. The blocked point at z = 0.5 is
                                     // inside the 0.8 m radius and the open one at 2.5 is 1.7 m
                                     // outside it.
                                     o.transform().setPosition({0, 1.5f, 0});
                                     auto& c = o.addComponent<engine::CapsuleCollider>();
                                     c.radius = 0.8f;
                                     c.height = 3.f;
                                 },
                                 {0, 0, 0.5f},
                                 {0, 0, 2.5f}}),
    [](const auto& p) { return std::string(p.param.name); });

// One row of the failure table: the scene to build, and the part of the error that names the
// reason for that scene.
struct FailureCase {
    const char* name;
    std::function<void(NavWorld&)> scene;
    const char* says;
};

class NothingWalkable : public testing::TestWithParam<FailureCase> {};

// The error has to be the last line logged, and it carries both the row's own reason and the
// common ending that tells what follows from it.
TEST_P(NothingWalkable, IsOneErrorLineAndNoMesh) {
    NavWorld w;
    GetParam().scene(w);
    w.surface();
    EXPECT_FALSE(w.nav.hasMesh());
    // Without a mesh a sample finds nothing, however far it may reach.
    EXPECT_FALSE(w.nav.samplePosition({0, 0, 0}, 10.f));
    // Calling back() on an empty list is undefined, so the test stops here if nothing was logged.
    ASSERT_FALSE(w.engine.log().lines().empty());
    const engine::LogLine& last = w.engine.log().lines().back();
    EXPECT_EQ(last.level, engine::LogLevel::Error);
    EXPECT_NE(last.text.find(GetParam().says), std::string::npos) << last.text;
    EXPECT_NE(last.text.find("there is no navigation mesh"), std::string::npos) << last.text;
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, NothingWalkable,
    testing::Values(FailureCase{"NoColliders", [](NavWorld&) {}, "no walkable geometry"},
                    FailureCase{"OnlyATrigger",
                                [](NavWorld& w) {
                                    // The only collider is a trigger, so nothing is left to build
                                    // from and the message is the same as for an empty scene.
                                    w.ground().getComponent<engine::BoxCollider>()->isTrigger =
                                        true;
                                },
                                "no walkable geometry"},
                    FailureCase{"TooSteep",
                                [](NavWorld& w) {
                                    // The top now slopes at 60 degrees, too steep to walk. The
                                    // box's 1 m thick edge then faces upward at 30 degrees, but it
                                    // is a strip only about 0.87 m wide, which has to be lost to
                                    // the edge margin for the mesh to be empty.
                                    w.ground().transform().setEulerAngles({60, 0, 0});
                                },
                                "nothing walkable"},
                    FailureCase{"TooNarrow",
                                [](NavWorld& w) {
                                    // There is no ground here, just a flat top 0.6 m square. No
                                    // point on it is more than 0.3 m from an edge, so the agent's
                                    // margin uses it all up. Geometry was found, hence the other
                                    // message.
                                    w.box("Pillar", {0, 0, 0}, {0.6f, 1, 0.6f});
                                },
                                "nothing walkable"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(NavMeshSurface, BadSettingsAreAnErrorNotACrash) {
    NavWorld w;
    w.ground();
    engine::GameObject& o = w.engine.createObject("World");
    // A surface normally wakes as it is added, which would build with the default settings. The
    // batch holds the wake back until endWakeBatch, so the build sees the cell size of 0.
    w.engine.beginWakeBatch();
    o.addComponent<engine::NavMeshSurface>().cellSize = 0.f;
    w.engine.endWakeBatch();
    EXPECT_FALSE(w.nav.hasMesh());
    EXPECT_TRUE(w.logged("cell sizes and agent height and slope must be above 0"));
}

TEST(NavMeshSurface, SecondSurfaceIsIgnoredAndTheFirstKeepsItsMesh) {
    NavWorld w;
    w.ground();
    engine::NavMeshSurface& first = w.surface();
    // Kept to show later that the second surface neither rebuilt nor extended the mesh.
    const std::size_t polygons = w.nav.polygonCount();
    engine::GameObject& other = w.engine.createObject("Annex");
    other.addComponent<engine::NavMeshSurface>();
    EXPECT_TRUE(
        w.logged("NavMeshSurface on 'Annex': the scene already has a navigation mesh, "
                 "from 'World'; this one is ignored"));
    // The ignored surface goes first: its removal must not take away a mesh it does not own.
    // Removing the first surface, further down, must. A frame is run after each destroy before the
    // result is checked, and neither reference may be used after that.
    w.engine.destroy(other);
    w.step();
    EXPECT_TRUE(w.nav.hasMesh());
    EXPECT_EQ(w.nav.polygonCount(), polygons);
    w.engine.destroy(first.gameObject());
    w.step();
    EXPECT_FALSE(w.nav.hasMesh());
}

TEST(NavMeshSurface, SamplePositionFindsTheNearestPointWithinReach) {
    NavWorld w;
    w.ground();
    w.surface();
    // The ground is 30 m wide, so it ends at x = 15. The first two rows start 0.5 m above it,
    // within a reach of 1 but not of 0.3; the third starts 25 m past the edge. The last is over
    // the ground but only 0.2 m from its edge, so the answer is a point further in.
    const struct {
        glm::vec3 near;
        float reach;
        bool found;
    } cases[] = {
        {{2, 0.5f, 3}, 1.f, true},    // above the ground
        {{2, 0.5f, 3}, 0.3f, false},  // the ground is further than that
        {{40, 0, 0}, 1.f, false},     // beside the ground
        {{14.8f, 0, 0}, 1.f, true},   // in the margin the agent radius keeps from the edge
    };
    for (const auto& c : cases) {
        const std::optional<glm::vec3> p = w.nav.samplePosition(c.near, c.reach);
        EXPECT_EQ(p.has_value(), c.found) << c.near.x << " " << c.near.z << " " << c.reach;
        if (p) {
            // Reach is a distance in all three axes, so height above the ground uses it up too.
            EXPECT_LE(glm::distance(*p, c.near), c.reach);
        }
    }
}

// ---- content rules ----

class Problems final : public engine::RuleReport {
public:
    // Keeps the pointer without owning the list, which has to outlive the report. Null stands for
    // content whose scene is unknown.
    explicit Problems(const std::vector<GameObject*>* roots) : roots_(roots) {}
    void warning(std::string_view where, std::string message) override {
        // Goes through problem() so that warnings and problems share one list in the order
        // reported, told apart by the prefix.
        problem(where, "warning: " + message);
    }
    void problem(std::string_view where, std::string message) override {
        // The place comes before the colon. A rule that names no property leaves it empty, which
        // is why some expected texts below begin with ": ".
        found.push_back(std::string(where) + ": " + message);
    }
    const std::vector<GameObject*>* sceneRoots() const override { return roots_; }
    std::vector<std::string> found;

private:
    const std::vector<GameObject*>* roots_;
};

// Runs the rules registered for T, the static type of the argument, and returns what they reported
// in rule order. The tests compare whole lists, so an extra or reordered message fails as well.
template <class T>
std::vector<std::string> check(const T& component, const std::vector<GameObject*>* roots) {
    Problems report(roots);
    for (const engine::RuleDesc& rule : engine::typeOf<T>().rules()) rule.check(&component, report);
    return report.found;
}

TEST(NavigationRules, ReportWhatADesignerMustFix) {
    engine::Engine e;  // no Navigation service: rules read content, nothing is built
    GameObject& world = e.createObject("World");
    GameObject& dog = e.createObject("Dog");
    auto& agent = dog.addComponent<engine::NavMeshAgent>();
    // A copy of the list of root objects, taken once both exist. It holds pointers, so components
    // added to them later are seen without taking it again.
    const std::vector<GameObject*> roots = e.sceneRoots();

    using Strings = std::vector<std::string>;
    const std::string noSurface =
        ": NavMeshAgent on 'Dog': this scene has no NavMeshSurface, so there is no navigation "
        "mesh to walk on";
    EXPECT_EQ(check(agent, &roots), Strings{noSurface});
    EXPECT_EQ(check(agent, nullptr), Strings{});  // a prefab: its scene is not known here

    world.setActive(false);  // a surface on an inactive object still counts for the checker
    auto& surface = world.addComponent<engine::NavMeshSurface>();
    EXPECT_EQ(check(agent, &roots), Strings{});
    // Two bad fields give two messages from one check; the first does not stop the second. Zero
    // would be accepted for both.
    agent.speed = -1;
    agent.stoppingDistance = -0.5f;
    EXPECT_EQ(check(agent, &roots),
              (Strings{"speed: NavMeshAgent on 'Dog': speed is -1; it must be 0 or more",
                       "stoppingDistance: NavMeshAgent on 'Dog': stoppingDistance is -0.5; "
                       "it must be 0 or more"}));

    EXPECT_EQ(check(surface, &roots), Strings{});
    surface.cellSize = 0;
    // The limit itself is refused: 90 degrees is already out of range, just as a cell size of 0
    // is.
    surface.agentMaxSlope = 90;
    EXPECT_EQ(check(surface, &roots),
              (Strings{"cellSize: NavMeshSurface on 'World': cellSize is 0; it must be "
                       "above 0",
                       "agentMaxSlope: NavMeshSurface on 'World': agentMaxSlope is 90; it "
                       "must be between 0 and 90 degrees"}));
    // Back to valid values, so that what is reported next can come only from the second surface.
    surface.cellSize = 0.2f;
    surface.agentMaxSlope = 45;

    // The duplicate is reported on the later surface and names the object that holds the first, so
    // the designer gets one message, on the component to remove.
    auto& second = dog.addComponent<engine::NavMeshSurface>();
    EXPECT_EQ(check(surface, &roots), Strings{});  // the first is fine
    EXPECT_EQ(check(second, &roots),
              Strings{": NavMeshSurface on 'Dog': a second NavMeshSurface in this scene (the "
                      "first is on 'World'); a scene has one navigation mesh, remove this one"});
}

}  // namespace
}  // namespace navtest
