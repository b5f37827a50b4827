// Raycasts: the nearest collider along a ray within a distance.
#include <glm/gtc/constants.hpp>

#include "physics_fixture.h"

namespace physicstest {
namespace {

using engine::QueryTriggers;

// Along +z from the origin: a box face at z = 4.5, a trigger sphere face at 2, a far box
// face at 9.5, a box off to the side at x = 3 and a disabled box face at z = 1; behind, an
// upright capsule whose top is at y = 1.
struct RayScene : PhysicsFixture {
    RayScene() {
        box("Near", {0, 0, 5}, {1, 1, 1});
        box("Far", {0, 0, 10}, {1, 1, 1});
        sphere("Zone", {0, 0, 2.5f}, 0.5f, true);
        box("Side", {3, 0, 0}, {1, 1, 1});
        box("Off", {0, 0, 1.5f}, {1, 1, 1}).setEnabled(false);
        object("Pole", {0, 0, -5}).addComponent<engine::CapsuleCollider>();
    }
};

struct RayCase {
    const char* name;
    glm::vec3 origin, direction;
    float maxDistance;
    QueryTriggers triggers;
    const char* hit;  // null: a miss
    float distance;
};

class Raycasts : public testing::TestWithParam<RayCase> {};

TEST_P(Raycasts, FindTheNearestColliderInReach) {
    const RayCase& c = GetParam();
    RayScene s;
    const auto hit = s.physics.raycast(c.origin, c.direction, c.maxDistance, c.triggers);
    if (!c.hit) {
        EXPECT_FALSE(hit) << "hit " << hit->gameObject()->name();
        return;
    }
    ASSERT_TRUE(hit);
    ASSERT_NE(hit->gameObject(), nullptr);
    EXPECT_EQ(hit->gameObject()->name(), c.hit);
    EXPECT_NEAR(hit->distance, c.distance, 1e-3);
    const glm::vec3 dir = glm::normalize(c.direction);
    const glm::vec3 expectedPoint = c.origin + dir * c.distance;
    EXPECT_NEAR(glm::distance(hit->point, expectedPoint), 0.f, 1e-3);
    EXPECT_LT(glm::dot(hit->normal, dir), 0.f);  // faces the ray
}

INSTANTIATE_TEST_SUITE_P(
    Physics, Raycasts,
    testing::Values(
        RayCase{"NearestOfSeveral", {0, 0, 0}, {0, 0, 1}, 20, QueryTriggers::Ignore, "Near", 4.5f},
        RayCase{"TriggerHitByDefault", {0, 0, 0}, {0, 0, 1}, 20, QueryTriggers::Hit, "Zone", 2.f},
        RayCase{"DirectionNeedNotBeUnit",
                {0, 0, 0},
                {0, 0, 7},
                20,
                QueryTriggers::Ignore,
                "Near",
                4.5f},
        RayCase{"FromBehindAnother", {0, 0, 7}, {0, 0, 1}, 20, QueryTriggers::Hit, "Far", 2.5f},
        RayCase{"Sideways", {0, 0, 0}, {1, 0, 0}, 20, QueryTriggers::Hit, "Side", 2.5f},
        RayCase{"OntoACapsuleCap", {0, 10, -5}, {0, -1, 0}, 20, QueryTriggers::Hit, "Pole", 9.f},
        RayCase{"AtACapsuleSide", {0, 0.5f, -1}, {0, 0, -1}, 20, QueryTriggers::Hit, "Pole", 3.5f},
        // A collider the ray starts inside is not hit.
        RayCase{"StartingInsideOne", {0, 0, 5}, {0, 0, 1}, 20, QueryTriggers::Hit, "Far", 4.5f},
        RayCase{"ShortOfTheFirst", {0, 0, 0}, {0, 0, 1}, 4.4f, QueryTriggers::Ignore, nullptr, 0},
        RayCase{"ZeroDirection", {0, 0, 0}, {0, 0, 0}, 20, QueryTriggers::Hit, nullptr, 0},
        RayCase{"ZeroDistance", {0, 0, 0}, {0, 0, 1}, 0, QueryTriggers::Hit, nullptr, 0},
        RayCase{"AwayFromEverything", {0, 0, 0}, {0, 1, 0}, 100, QueryTriggers::Hit, nullptr, 0}),
    caseName<RayCase>);

TEST(Raycast, SeesCollidersAddedSinceTheLastStepAndNotOnesSwitchedOff) {
    PhysicsFixture f;
    auto& wall = f.box("Wall", {0, 0, 5}, {1, 1, 1});
    EXPECT_TRUE(f.physics.raycast({0, 0, 0}, {0, 0, 1}, 10));
    wall.gameObject().setActive(false);
    EXPECT_FALSE(f.physics.raycast({0, 0, 0}, {0, 0, 1}, 10));
}

// Shapes scale with their object, and follow a scale or pose change made later.
struct ScaledCase {
    const char* name;
    std::function<engine::Collider&(PhysicsFixture&)> make;
    glm::vec3 scale;
    float distance;  // from the origin along +x to the shape at x = 5
};

class ScaledShapes : public testing::TestWithParam<ScaledCase> {};

TEST_P(ScaledShapes, ScaleWithTheirObject) {
    const ScaledCase& c = GetParam();
    PhysicsFixture f;
    engine::Collider& collider = c.make(f);
    collider.transform().setLocalScale(c.scale);
    f.step();
    const auto hit = f.physics.raycast({0, 0, 0}, {1, 0, 0}, 20);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, c.distance, 2e-3);

    // Scaled back at run time: the shape follows at the next step.
    collider.transform().setLocalScale({1, 1, 1});
    f.step();
    const auto after = f.physics.raycast({0, 0, 0}, {1, 0, 0}, 20);
    ASSERT_TRUE(after);
    EXPECT_GT(after->distance, c.distance + 0.1f);
}

INSTANTIATE_TEST_SUITE_P(
    Physics, ScaledShapes,
    testing::Values(
        ScaledCase{"Box",
                   [](PhysicsFixture& f) -> engine::Collider& {
                       return f.box("B", {5, 0, 0}, {1, 1, 1});
                   },
                   {4, 1, 1},
                   3.f},
        // A sphere takes the largest axis of the scale.
        ScaledCase{"Sphere",
                   [](PhysicsFixture& f) -> engine::Collider& {
                       return f.sphere("S", {5, 0, 0}, 0.5f);
                   },
                   {1, 6, 1},
                   2.f},
        // A capsule's radius takes the larger horizontal axis; its centre scales too.
        ScaledCase{"CapsuleWithCentre",
                   [](PhysicsFixture& f) -> engine::Collider& {
                       auto& c = f.object("C", {5, 0, 0}).addComponent<engine::CapsuleCollider>();
                       c.center = {-0.5f, 0, 0};
                       return c;
                   },
                   {2, 1, 1},
                   3.f}),
    caseName<ScaledCase>);

TEST(Raycast, StaticColliderMovedByCodeIsFoundThereAfterTheNextStepOrASync) {
    PhysicsFixture f;
    auto& wall = f.box("Wall", {0, 0, 5}, {1, 1, 1});
    f.step();
    wall.transform().setPosition({0, 0, 8});
    EXPECT_NEAR(f.physics.raycast({0, 0, 0}, {0, 0, 1}, 20)->distance, 4.5f, 1e-3);
    f.physics.syncTransforms();
    EXPECT_NEAR(f.physics.raycast({0, 0, 0}, {0, 0, 1}, 20)->distance, 7.5f, 1e-3);
    wall.transform().setPosition({0, 0, 3});
    f.step();
    EXPECT_NEAR(f.physics.raycast({0, 0, 0}, {0, 0, 1}, 20)->distance, 2.5f, 1e-3);
}

TEST(Raycast, RotatedBoxAndChildColliderFollowTheirParents) {
    PhysicsFixture f;
    auto& parent = f.object("Parent", {0, 0, 5});
    auto& child = f.engine.createObject("Child", &parent.transform());
    child.transform().setLocalPosition({0, 0, 0});
    child.addComponent<engine::BoxCollider>().size = {1, 1, 3};
    // Turned a quarter about y, the long side lies across the ray.
    parent.transform().setEulerAngles({0, 90, 0});
    f.step();
    EXPECT_NEAR(f.physics.raycast({0, 0, 0}, {0, 0, 1}, 20)->distance, 4.5f, 1e-3);
    EXPECT_NEAR(f.physics.raycast({1.2f, 0, 0}, {0, 0, 1}, 20)->distance, 4.5f, 1e-3);
    parent.transform().setPosition({0, 0, 10});  // the parent moves; the child's shape follows
    f.step();
    EXPECT_NEAR(f.physics.raycast({0, 0, 0}, {0, 0, 1}, 20)->distance, 9.5f, 1e-3);
}

TEST(Raycast, ForwardRayStartsAboveTheObjectAlongItsForwardAxis) {
    PhysicsFixture f;
    auto& eye = f.object("Eye", {1, 0, 2});
    eye.transform().setEulerAngles({0, 90, 0});  // forward turns from +z to +x
    const engine::Ray ray = engine::Physics::forwardRay(eye.transform(), 1.5f);
    EXPECT_NEAR(glm::distance(ray.origin, glm::vec3(1, 1.5f, 2)), 0.f, 1e-5);
    EXPECT_NEAR(glm::distance(ray.direction, glm::vec3(1, 0, 0)), 0.f, 1e-5);
    f.box("Target", {5, 1.5f, 2}, {1, 1, 1});
    const auto hit = f.physics.raycast(ray, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject()->name(), "Target");
}

}  // namespace
}  // namespace physicstest
