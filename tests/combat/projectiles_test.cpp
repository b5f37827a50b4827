// The projectiles on real physics: flight, life times, walls (static colliders tagged "Wall"),
// the explosion at a wall, riding on the shooter, the solid Bullet and the inherited damage.
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "combat/projectiles.h"
#include "platform/packages/rpg/bullet_status.h"
#include "platform/packages/rpg/character_status.h"
#include "platform/physics/colliders.h"
#include "platform/physics/rigidbody.h"
#include "test_world.h"

namespace outrider {
namespace {

using engine::GameObject;
using engine::Ref;

// On an effect template: writes `line` to the log when a copy of it wakes, so that tests see
// what was spawned and in which order.
class Announce : public engine::Behaviour {
public:
    std::string line;
    void awake() override {
        if (!line.empty()) engine().log().info(line);
    }
    static void describe(engine::TypeInfo<Announce>& t) {
        t.name("Announce").field("line", &Announce::line);
    }
};

// Counts the solid contacts its object hears.
class ContactCount : public engine::Behaviour {
public:
    int count = 0;
    void onCollisionEnter(engine::Collision&) override { ++count; }
};

// Spawns one copy of the (inactive) `prefab` at `at` from its update, the way an attack
// does, so that the copy's start comes only in the next frame, after that frame's physics.
class Spawner : public engine::Behaviour {
public:
    Ref<GameObject> prefab;
    glm::vec3 at{0.f};
    Ref<GameObject> spawned;
    bool done = false;
    void update() override {
        if (done || !prefab) return;
        done = true;
        GameObject& copy = engine().instantiate(*prefab, at, glm::quat(1.f, 0.f, 0.f, 0.f));
        copy.setActive(true);
        spawned = copy;
    }
};

glm::quat yaw(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0));
}

void expectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

struct ProjectileWorld {
    testworld::TestWorld w;

    engine::BulletStatus& status(GameObject& o) { return *o.getComponent<engine::BulletStatus>(); }

    // A projectile as a template makes it: bullet status, a small trigger sphere and a
    // Rigidbody (left non-kinematic: the motion component must make it so), then `Motion`.
    template <class Motion>
    Motion& projectile(glm::vec3 at, glm::quat rotation = glm::quat(1.f, 0.f, 0.f, 0.f),
                       GameObject* into = nullptr) {
        GameObject& o = into ? *into : w.make("Shot");
        o.transform().setPosition(at);
        o.transform().setRotation(rotation);
        o.addComponent<engine::BulletStatus>();
        auto& volume = o.addComponent<engine::SphereCollider>();
        volume.radius = 0.25f;
        volume.isTrigger = true;
        o.addComponent<engine::Rigidbody>();
        return o.addComponent<Motion>();
    }

    GameObject& block(const std::string& name, glm::vec3 at, const std::string& tag = "Wall") {
        GameObject& o = w.make(name);
        o.setTag(tag);
        o.transform().setPosition(at);
        o.addComponent<engine::BoxCollider>().size = {1, 4, 4};
        return o;
    }

    // A template far from everything whose copies announce `line`.
    GameObject& effect(const std::string& line) {
        GameObject& o = w.make(line + "Template");
        o.transform().setPosition({0, -500, 0});
        o.addComponent<Announce>().line = line;
        return o;
    }

    // The spawn lines written so far, in order.
    std::vector<std::string> spawns() {
        std::vector<std::string> out;
        for (const engine::LogLine& l : w.engine().log().lines())
            if (l.text == "spark" || l.text == "boom") out.push_back(l.text);
        return out;
    }
};

// ---- flight ----

struct FlightCase {
    const char* name;
    glm::vec3 direction;
    float speed;
    float yawDegrees;
    glm::vec3 velocity;  // world metres per second
};

class ShotFlight : public testing::TestWithParam<FlightCase> {};

TEST_P(ShotFlight, FliesAlongItsOwnAxesAtTheScaledSpeed) {
    const FlightCase& c = GetParam();
    ProjectileWorld p;
    auto& shot = p.projectile<BulletShotC>({0, 0, 0}, yaw(c.yawDegrees));
    shot.relativeDirection = c.direction;
    shot.Speed = c.speed;
    p.w.step();
    EXPECT_TRUE(shot.getComponent<engine::Rigidbody>()->isKinematic);
    const glm::vec3 from = shot.transform().position();
    p.w.step(30);  // half a second
    expectNear(shot.transform().position() - from, c.velocity * 0.5f);
}

INSTANTIATE_TEST_SUITE_P(
    Projectiles, ShotFlight,
    testing::Values(FlightCase{"Defaults", {0, 0, 1}, 20, 0, {0, 0, 20}},
                    FlightCase{"LongDirectionScalesTheSpeed", {0, 0, 2}, 20, 0, {0, 0, 40}},
                    FlightCase{"TurnedByItsRotation", {0, 0, 2}, 20, 90, {40, 0, 0}},
                    FlightCase{"Sideways", {1, 0, 0}, 10, 0, {10, 0, 0}}),
    [](const testing::TestParamInfo<FlightCase>& i) { return std::string(i.param.name); });

// ---- life times ----

struct LifeCase {
    const char* name;
    std::function<GameObject&(ProjectileWorld&)> make;
    double alive, gone;  // seconds from the start
};

class ProjectileLife : public testing::TestWithParam<LifeCase> {};

TEST_P(ProjectileLife, EndsAfterItsLifeTime) {
    const LifeCase& c = GetParam();
    ProjectileWorld p;
    Ref<GameObject> shot = c.make(p);
    p.w.advance(c.alive);
    EXPECT_TRUE(shot) << "gone too early";
    p.w.advance(c.gone - c.alive);
    EXPECT_FALSE(shot) << "still there";
    EXPECT_EQ(p.w.errorCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Projectiles, ProjectileLife,
    testing::Values(LifeCase{"BulletShotCOneSecond",
                             [](ProjectileWorld& p) -> GameObject& {
                                 return p.projectile<BulletShotC>({0, 0, 0}).gameObject();
                             },
                             0.95, 1.05},
                    // Waits its delay, then flies its duration: 2 s in all.
                    LifeCase{"DelayBulletMoveDelayPlusDuration",
                             [](ProjectileWorld& p) -> GameObject& {
                                 return p.projectile<DelayBulletMove>({0, 0, 0}).gameObject();
                             },
                             1.95, 2.05},
                    LifeCase{"BulletSetParentCOneSecond",
                             [](ProjectileWorld& p) -> GameObject& {
                                 auto& s = p.projectile<BulletSetParentC>({0, 0, 0});
                                 p.status(s.gameObject()).shooter = p.w.make("Shooter");
                                 return s.gameObject();
                             },
                             0.95, 1.05},
                    LifeCase{"BulletThreeSeconds",
                             [](ProjectileWorld& p) -> GameObject& {
                                 GameObject& o = p.w.make("Ball");
                                 o.addComponent<engine::SphereCollider>().radius = 0.1f;
                                 o.addComponent<engine::Rigidbody>().useGravity = false;
                                 o.addComponent<Bullet>();
                                 return o;
                             },
                             2.95, 3.05}),
    [](const testing::TestParamInfo<LifeCase>& i) { return std::string(i.param.name); });

TEST(Projectiles, DelayBulletMoveHangsStillThroughItsDelayAndThenFlies) {
    ProjectileWorld p;
    auto& shot = p.projectile<DelayBulletMove>({0, 0, 0});
    p.w.advance(0.95);
    EXPECT_FALSE(shot.moving);
    expectNear(shot.transform().position(), {0, 0, 0});
    p.w.advance(0.55);  // half a second of flight at 20 m/s, give or take a frame
    EXPECT_TRUE(shot.moving);
    EXPECT_NEAR(shot.transform().position().z, 10.f, 20.f / 60.f + 1e-3f);
    EXPECT_NEAR(shot.transform().position().x, 0.f, 1e-4f);
}

// ---- walls ----

enum class Kind { Shot, DelayWaiting, SetParent };

struct WallCase {
    const char* name;
    Kind kind;
    const char* blockTag;
    bool withEffect;
    bool penetrate;
    bool removed;
};

class WallContacts : public testing::TestWithParam<WallCase> {};

// The projectile starts inside the block; the first physics step reports the overlap.
TEST_P(WallContacts, StopAtWallsOnly) {
    const WallCase& c = GetParam();
    ProjectileWorld p;
    p.block("Block", {0, 0, 0}, c.blockTag);
    GameObject& spark = p.effect("spark");
    Ref<GameObject> shot;
    switch (c.kind) {
        case Kind::Shot:
            shot = p.projectile<BulletShotC>({0, 0, 0}).gameObject();
            break;
        case Kind::DelayWaiting:
            shot = p.projectile<DelayBulletMove>({0, 0, 0}).gameObject();
            break;
        case Kind::SetParent: {
            auto& s = p.projectile<BulletSetParentC>({0, 0, 0});
            s.penetrate = c.penetrate;
            p.status(s.gameObject()).shooter = p.w.make("Shooter");
            shot = s.gameObject();
            break;
        }
    }
    if (c.withEffect) p.status(*shot).hitEffect = spark;
    p.w.stepFixed();
    EXPECT_EQ(!shot, c.removed);
    EXPECT_EQ(p.w.log().count("spark"), c.removed && c.withEffect ? 1u : 0u);
    p.w.advance(0.1);  // and nothing more while it stays
    EXPECT_EQ(p.w.log().count("spark"), c.removed && c.withEffect ? 1u : 0u);
    EXPECT_EQ(p.w.errorCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Projectiles, WallContacts,
    testing::Values(
        WallCase{"ShotAtWall", Kind::Shot, "Wall", true, false, true},
        WallCase{"ShotWithoutEffect", Kind::Shot, "Wall", false, false, true},
        WallCase{"ShotThroughUntaggedBlock", Kind::Shot, "Untagged", true, false, false},
        WallCase{"DelayWaitingInsideWall", Kind::DelayWaiting, "Wall", true, false, true},
        WallCase{"DelayWaitingInUntaggedBlock", Kind::DelayWaiting, "Untagged", true, false, false},
        WallCase{"SetParentAtWall", Kind::SetParent, "Wall", true, false, true},
        WallCase{"SetParentWithoutEffect", Kind::SetParent, "Wall", false, false, true},
        WallCase{"SetParentPenetrating", Kind::SetParent, "Wall", true, true, false}),
    [](const testing::TestParamInfo<WallCase>& i) { return std::string(i.param.name); });

// Two walls met in one step: effect, explosion, and for the second wall the effect again but
// no second explosion.
TEST(Projectiles, ExplosiveShotSparksThenExplodesOnce) {
    ProjectileWorld p;
    p.block("WallA", {0, 0, 0});
    p.block("WallB", {0.3f, 0, 0});
    auto& shot = p.projectile<BulletShotC>({0.15f, 0, 0});
    engine::BulletStatus& status = p.status(shot.gameObject());
    status.hitEffect = p.effect("spark");
    status.bombHitSetting.enable = true;
    status.bombHitSetting.bombEffect = p.effect("boom");
    status.totalDamage = 30;
    GameObject& enemy = p.w.make("Enemy");
    enemy.setTag("Enemy");
    enemy.transform().setPosition({5, 0, 0});
    auto& enemyStatus = enemy.addComponent<engine::CharacterStatus>();
    // The same damage dealt once by hand, for comparison.
    auto& twin = p.w.make("Twin").addComponent<engine::CharacterStatus>();
    twin.onDamage(30, 0);

    Ref<GameObject> gone = shot.gameObject();
    p.w.stepFixed();
    EXPECT_EQ(p.spawns(), (std::vector<std::string>{"spark", "boom", "spark"}));
    EXPECT_EQ(enemyStatus.health, twin.health);
    EXPECT_LT(enemyStatus.health, 100);
    EXPECT_FALSE(gone);
}

// Shooting point-blank: the copy touches the wall at the physics step before its first start,
// and still sparks and explodes with its bullet status's settings.
TEST(Projectiles, ShotSpawnedAgainstAWallSparksBeforeItsFirstStart) {
    ProjectileWorld p;
    p.w.setFrameTime(0.02);  // one physics step in every frame, before the starts
    p.block("Wall", {0, 0, 10});
    GameObject& prefab = p.w.make("Prefab");
    prefab.setActive(false);
    p.projectile<BulletShotC>({0, 0, 0}, glm::quat(1.f, 0.f, 0.f, 0.f), &prefab);
    engine::BulletStatus& status = p.status(prefab);
    status.hitEffect = p.effect("spark");
    status.bombHitSetting.enable = true;
    status.bombHitSetting.bombEffect = p.effect("boom");
    auto& spawner = p.w.make("Gun").addComponent<Spawner>();
    spawner.prefab = prefab;
    spawner.at = {0, 0, 10};
    p.w.step();  // spawned
    ASSERT_TRUE(spawner.spawned);
    p.w.step();  // the step meets the wall before the copy starts
    EXPECT_EQ(p.spawns(), (std::vector<std::string>{"spark", "boom"}));
    EXPECT_FALSE(spawner.spawned);
}

// ---- riding on the shooter ----

TEST(Projectiles, SetParentTakesTheShootersDepthAndThenFollowsIt) {
    ProjectileWorld p;
    GameObject& shooter = p.w.make("Shooter");
    shooter.transform().setPosition({0, 0, 5});
    auto& ride = p.projectile<BulletSetParentC>({3, 1, 8});
    p.status(ride.gameObject()).shooter = shooter;
    p.w.step();
    EXPECT_EQ(ride.transform().parent(), &shooter.transform());
    expectNear(ride.transform().position(), {3, 1, 5});
    shooter.transform().setPosition({2, 0, 5});
    p.w.step();
    expectNear(ride.transform().position(), {5, 1, 5});
}

struct RotationCase {
    const char* name;
    bool setRotation;
    float expectedYaw;  // the projectile's world heading after start
};

class SetParentRotation : public testing::TestWithParam<RotationCase> {};

// Spawned facing 30 degrees, on a shooter facing 90: the world orientation is kept through the
// parenting unless it is forced.
TEST_P(SetParentRotation, KeepsOrForcesTheWorldOrientation) {
    const RotationCase& c = GetParam();
    ProjectileWorld p;
    GameObject& shooter = p.w.make("Shooter");
    shooter.transform().setRotation(yaw(90));
    auto& ride = p.projectile<BulletSetParentC>({0, 0, 0}, yaw(30));
    ride.setRotation = c.setRotation;
    ride.rotationSetTo = {0, 135, 0};
    p.status(ride.gameObject()).shooter = shooter;
    p.w.step();
    expectNear(ride.transform().forward(), yaw(c.expectedYaw) * glm::vec3(0, 0, 1));
}

INSTANTIATE_TEST_SUITE_P(Projectiles, SetParentRotation,
                         testing::Values(RotationCase{"Kept", false, 30},
                                         RotationCase{"Forced", true, 135}),
                         [](const testing::TestParamInfo<RotationCase>& i) {
                             return std::string(i.param.name);
                         });

TEST(Projectiles, SetParentWithoutAShooterStaysWhereItIsAndStillEnds) {
    ProjectileWorld p;
    Ref<GameObject> ride = p.projectile<BulletSetParentC>({3, 1, 8}).gameObject();
    p.w.step();
    EXPECT_TRUE(p.w.loggedPart("has no shooter"));
    EXPECT_EQ(ride->transform().parent(), nullptr);
    expectNear(ride->transform().position(), {3, 1, 8});
    p.w.advance(1.05);
    EXPECT_FALSE(ride);
    EXPECT_EQ(p.w.errorCount(), 0u);
}

// ---- the solid Bullet ----

TEST(Projectiles, BulletGoesAtItsFirstSolidContactEvenWithTheGround) {
    ProjectileWorld p;
    GameObject& ground = p.w.make("Ground");
    ground.transform().setPosition({0, -0.5f, 0});
    ground.addComponent<engine::BoxCollider>().size = {20, 1, 20};
    auto& heard = ground.addComponent<ContactCount>();
    GameObject& ball = p.w.make("Ball");
    ball.transform().setPosition({0, 1, 0});
    ball.addComponent<engine::SphereCollider>().radius = 0.1f;
    ball.addComponent<engine::Rigidbody>();
    ball.addComponent<Bullet>();
    Ref<GameObject> bullet = ball;
    int frames = 0;
    while (heard.count == 0 && frames < 200) {
        EXPECT_TRUE(bullet) << "gone before it touched anything";
        p.w.step();
        ++frames;
    }
    ASSERT_EQ(heard.count, 1);
    EXPECT_FALSE(bullet) << "still there after the frame of its first contact";
    EXPECT_LT(frames, 60);  // it fell for well under its 3 s life time
}

// ---- inherited damage ----

TEST(Projectiles, ChildCopiesTheMastersDamageAndSideOnceAtStart) {
    ProjectileWorld p;
    GameObject& master = p.w.make("Master");
    auto& masterStatus = master.addComponent<engine::BulletStatus>();
    masterStatus.totalDamage = 37;
    masterStatus.shooterTag = "Enemy";
    GameObject& child = p.w.make("Shard");
    auto& childStatus = child.addComponent<engine::BulletStatus>();
    child.addComponent<BulletChildGetDamageC>().master = master;
    p.w.step();
    EXPECT_EQ(childStatus.totalDamage, 37);
    EXPECT_EQ(childStatus.shooterTag, "Enemy");
    masterStatus.totalDamage = 50;
    masterStatus.shooterTag = "Player";
    p.w.step(3);
    EXPECT_EQ(childStatus.totalDamage, 37);
    EXPECT_EQ(childStatus.shooterTag, "Enemy");
}

TEST(Projectiles, ChildWithoutAMasterKeepsItsOwnDamage) {
    ProjectileWorld p;
    GameObject& child = p.w.make("Shard");
    auto& childStatus = child.addComponent<engine::BulletStatus>();
    child.addComponent<BulletChildGetDamageC>();
    p.w.step();
    EXPECT_EQ(childStatus.totalDamage, 10);
    EXPECT_EQ(childStatus.shooterTag, "Player");
    EXPECT_EQ(p.w.errorCount(), 0u);
}

}  // namespace
}  // namespace outrider
