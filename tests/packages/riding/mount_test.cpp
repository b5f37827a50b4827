// The mount: riding it with the keys, standing and falling, coming when called, its animator
// and its removal by message.
#include <algorithm>

#include "riding_fixture.h"

namespace ridingtest {
namespace {

// The distance covered from standing in `seconds` toward `speed`, reached at `acceleration`.
float distanceFromStanding(float speed, float acceleration, float seconds) {
    // The ramp lasts speed / acceleration seconds and covers half of what full speed would cover
    // in that time, so the second formula takes speed² / (2 · acceleration) off speed · seconds.
    // For 14 m/s at 6 m/s² over 3 s the ramp lasts 2.33 s, and the distance is 42 - 16.33 = 25.67
    // m.
    const float reachedAfter = speed / acceleration;
    if (seconds <= reachedAfter) return 0.5f * acceleration * seconds * seconds;
    return speed * seconds - speed * speed / (2.f * acceleration);
}

struct RideCase {
    const char* name;
    std::vector<const char*> keys;
    float seconds;
    float forward;  // metres along where it faced (+z)
    float speed;
    float yaw;  // degrees turned, right positive
    // GoogleTest finds this by argument-dependent lookup, so a failing case is reported by its
    // name instead of as a dump of bytes.
    friend void PrintTo(const RideCase& c, std::ostream* os) { *os << c.name; }
};

class Ride : public RidingTest, public testing::WithParamInterface<RideCase> {};

TEST_P(Ride, TheKeysDriveItAndTheRiderStaysOn) {
    const RideCase& c = GetParam();
    getOn(*rider);
    // Taken after getting on, so that movement during the mounting does not count towards the
    // distance.
    const glm::vec3 start = horse->transform().position();
    for (const char* k : c.keys) w.pressKey(k);
    w.advance(c.seconds);
    const glm::vec3 moved = horse->transform().position() - start;
    // The expected distance comes from a continuous formula while the horse moves step by step,
    // hence a much wider tolerance here than for the speed.
    EXPECT_NEAR(moved.z, c.forward, 0.25f);
    EXPECT_NEAR(moved.x, 0.f, 0.05f);
    // Speed is signed: backing up expects -2, not 2.
    EXPECT_NEAR(horse->speed(), c.speed, 1e-3f);
    EXPECT_NEAR(yawOf(horse->transform()), c.yaw, 0.5f);
    // Still on the ground, the rider still in the saddle.
    EXPECT_NEAR(horse->transform().position().y, 0.f, 0.05f);
    EXPECT_TRUE(rider->isMounted());
    EXPECT_NEAR(glm::distance(rider->transform().position(), horse->seatTransform()->position()),
                0.f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Mount, Ride,
    testing::Values(
        RideCase{"WTrots", {"w"}, 3.f, distanceFromStanding(7, 6, 3), 7, 0},
        RideCase{
            "LeftShiftGallops", {"w", "left shift"}, 3.f, distanceFromStanding(14, 6, 3), 14, 0},
        RideCase{"SBacksUpAtAWalk", {"s"}, 3.f, -distanceFromStanding(2, 6, 3), -2, 0},
        RideCase{"DTurnsRightOnTheSpot", {"d"}, 1.f, 0, 0, 110},
        RideCase{"ATurnsLeftOnTheSpot", {"a"}, 1.f, 0, 0, -110},
        RideCase{"NothingHeldStands", {}, 1.f, 0, 0, 0}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(RidingTest, TurnsAQuarterSlowerAtAFullGallop) {
    getOn(*rider);
    struct Pace {
        std::vector<const char*> keys;
        float degreesPerSecond;
    };
    // A quarter off 110 degrees per second is 82.5, so the half-second turns below should come to
    // 55 and 41.25 degrees.
    for (const Pace& pace : {Pace{{"w"}, 110.f}, Pace{{"w", "left shift"}, 82.5f}}) {
        SCOPED_TRACE(pace.degreesPerSecond);
        for (const char* k : pace.keys) w.pressKey(k);
        w.advance(3.0);  // up to speed
        // The second pace starts with the horse already turned by the first, so the turn is
        // measured from here and not from zero.
        const float before = yawOf(horse->transform());
        w.pressKey("d");
        w.advance(0.5);
        const float turned = yawOf(horse->transform()) - before;
        EXPECT_NEAR(turned, pace.degreesPerSecond * 0.5f, 1.f);
        // Keys stay down until released. Letting go of them all and waiting brings the horse to a
        // stand, so the next pace builds up from rest too.
        for (const char* k : pace.keys) w.releaseKey(k);
        w.releaseKey("d");
        w.advance(3.0);  // standing again
    }
}

TEST_F(RidingTest, AWallStopsAGallop) {
    GameObject& wall = w.make("Wall");
    wall.transform().setPosition({0.f, 1.f, 12.f});
    // The wall is 1 m thick around z = 12, so its near face is at z = 11.5. Unhindered, 4 s of
    // galloping would cover about 39.7 m, far beyond it. The bounds below want the horse's origin
    // between z = 9.9 and z = 11: it has reached the wall but not entered it.
    wall.addComponent<engine::BoxCollider>().size = {20.f, 2.f, 1.f};
    getOn(*rider);
    w.pressKey("w");
    w.pressKey("left shift");
    w.advance(4.0);
    EXPECT_LT(horse->transform().position().z, 11.5f - 0.5f);
    EXPECT_GT(horse->transform().position().z, 10.5f - 0.5f - 0.1f);
    EXPECT_LT(horse->speed(), 0.5f);
}

TEST_F(RidingTest, AMountNobodyRidesStandsAndFallsToTheGround) {
    horse->transform().setPosition({0.f, 4.f, 0.f});
    w.pressKey("w");  // nobody rides it: the keys are not for it
    w.advance(1.5);
    const glm::vec3 landed = horse->transform().position();
    EXPECT_NEAR(landed.y, 0.f, 0.05f);
    EXPECT_TRUE(controllerOf(*horse).isGrounded());
    // "w" is still held during this wait, so it checks both that the horse does not slide after
    // landing and that the key has no effect on it.
    w.advance(2.0);
    EXPECT_NEAR(glm::distance(horse->transform().position(), landed), 0.f, 1e-3f);
    EXPECT_EQ(horse->speed(), 0.f);
}

TEST_F(RidingTest, ARiddenMountFallsOffALedge) {
    GameObject& ledge = w.make("Ledge");
    ledge.transform().setPosition({0.f, 1.5f, 50.f});
    // The box spans z = 45 to 55, and the horse starts at its middle, 5 cm above the top. The
    // three steps below let horse and rider settle before the mounting.
    ledge.addComponent<engine::BoxCollider>().size = {10.f, 3.f, 10.f};  // top at y = 3
    horse->transform().setPosition({0.f, 3.05f, 50.f});
    rider->transform().setPosition({2.f, 3.05f, 50.f});
    w.step(3);
    getOn(*rider);
    EXPECT_NEAR(horse->transform().position().y, 3.f, 0.05f);
    w.pressKey("w");
    // A trot from standing covers about 16.9 m in 3 s, and the edge is 5 m away, which leaves time
    // for both the fall and the landing.
    w.advance(3.0);
    EXPECT_NEAR(horse->transform().position().y, 0.f, 0.05f);
    EXPECT_GT(horse->transform().position().z, 56.f);
    EXPECT_TRUE(rider->isMounted());
}

struct CallCase {
    const char* name;
    glm::vec3 to;
    bool moves;
    bool farEnoughForFullSpeed;
    friend void PrintTo(const CallCase& c, std::ostream* os) { *os << c.name; }
};

class Call : public RidingTest, public testing::WithParamInterface<CallCase> {};

TEST_P(Call, WalksToThePointAndStopsWithinOneAndAHalfMetres) {
    const CallCase& c = GetParam();
    rider->transform().setPosition({30.f, 0.05f, 30.f});  // out of the way
    const glm::vec3 start = horse->transform().position();
    horse->callTo(c.to);
    EXPECT_TRUE(horse->isComing());
    float fastest = 0;
    // The limit of 600 steps keeps a horse that fails to arrive from hanging the test; the check
    // after the loop then reports it.
    for (int i = 0; i < 60 * 10 && horse->isComing(); ++i) {
        w.step();
        // The absolute value is needed because a horse walking backwards has a negative speed,
        // which would slip under the limit.
        fastest = std::max(fastest, std::abs(horse->speed()));
    }
    EXPECT_FALSE(horse->isComing());
    const glm::vec3 arrived = horse->transform().position();
    EXPECT_LE(horizontalDistance(arrived, c.to), 1.5f);
    EXPECT_LE(fastest, horse->comeSpeed + 1e-4f);
    if (c.moves) {  // stops short of it, arriving at a walk
        // A horse that moved must end between 1.2 and 1.5 m from the point. "AlreadyThere" is
        // called to a point 1 m away, inside the stopping distance, so it must not move at all.
        EXPECT_GT(horizontalDistance(arrived, c.to), 1.2f);
    } else {
        EXPECT_NEAR(glm::distance(arrived, start), 0.f, 1e-3f);
    }
    if (c.farEnoughForFullSpeed) {
        EXPECT_GT(fastest, horse->comeSpeed - 0.1f);
    }
    // Arriving must also end the movement: two more seconds may not carry it on.
    w.advance(2.0);
    EXPECT_NEAR(glm::distance(horse->transform().position(), arrived), 0.f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Mount, Call,
    testing::Values(CallCase{"Ahead", {0.f, 0.f, 15.f}, true, true},
                    CallCase{"BehindIt", {0.f, 0.f, -12.f}, true, true},
                    // Inside the circle it would trot round: it turns on the spot first.
                    CallCase{"CloseBehindIt", {0.5f, 0.f, -4.f}, true, false},
                    CallCase{"OffToTheSide", {14.f, 0.f, 3.f}, true, true},
                    CallCase{"AlreadyThere", {0.f, 0.f, 1.f}, false, false}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(RidingTest, ACallToARiddenMountIsIgnored) {
    getOn(*rider);
    horse->callTo({0.f, 0.f, 20.f});
    EXPECT_FALSE(horse->isComing());
    w.advance(1.0);
    EXPECT_NEAR(horse->transform().position().z, 0.f, 0.01f);
}

TEST_F(RidingTest, TheToggleCallsTheStoredMountToThePlayer) {
    rider->storedMount = horse;
    rider->transform().setPosition({12.f, 0.05f, -6.f});
    // Lets the rider look again from its new place, about 13.4 m from the horse. It began within
    // reach, and the toggle is meant to call the horse here, not to get on.
    w.step();
    rider->mountToggle();
    w.advance(8.0);
    EXPECT_FALSE(horse->isComing());
    EXPECT_LE(horizontalDistance(horse->transform().position(), rider->transform().position()),
              1.5f);
    // canMount is refreshed as frames run, so one more step makes it reflect the horse's final
    // place.
    w.step();
    EXPECT_TRUE(rider->canMount);
}

struct SpeedParameterCase {
    const char* name;
    bool hasSpeed;
    friend void PrintTo(const SpeedParameterCase& c, std::ostream* os) { *os << c.name; }
};

class SpeedParameter : public RidingTest, public testing::WithParamInterface<SpeedParameterCase> {};

TEST_P(SpeedParameter, IsSetOnlyWhenTheControllerHasOne) {
    auto& model = w.make("Model", &horse->gameObject());
    auto& a = model.addComponent<engine::Animator>();
    engine::AnimatorController c;
    c.name = "horse";
    c.layers.push_back({"Base", {"Idle", "Run"}, "Idle"});
    if (GetParam().hasSpeed) c.parameters.push_back({"Speed", 0.f});
    a.setController(c);
    horse->animator = &a;
    getOn(*rider);
    w.pressKey("w");
    // Half a second at 6 m/s² gives about 3 m/s, enough to pass the check for more than 2 below.
    w.advance(0.5);
    if (GetParam().hasSpeed) {
        EXPECT_NEAR(a.getFloat("Speed"), horse->speed(), 1e-5f);
    }
    EXPECT_GT(horse->speed(), 2.f);
    // For the controller without "Speed" this is the real check: riding must not log an error
    // about the missing parameter.
    EXPECT_EQ(w.errorCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Mount, SpeedParameter,
                         testing::Values(SpeedParameterCase{"WithSpeed", true},
                                         SpeedParameterCase{"WithoutSpeed", false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(RidingTest, DestroySelfRemovesTheMountsObject) {
    // The id is kept because the object is gone after the step, when a pointer to it could no
    // longer be used; resolving the id then gives null.
    const engine::ObjectId id = horse->gameObject().id();
    for (GameObject* o : w.engine().findAllWithTag("Mount"))
        w.engine().sendMessage(*o, "DestroySelf", {}, engine::SendOptions::DontRequireReceiver);
    EXPECT_NE(engine::objectdb::resolve(id), nullptr);  // until the end of the frame
    w.step();
    EXPECT_EQ(engine::objectdb::resolve(id), nullptr);
    // The player had the horse within reach, so this shows that the rider drops a removed mount
    // within the same step.
    EXPECT_FALSE(rider->canMount);
    EXPECT_EQ(w.errorCount(), 0u);
}

}  // namespace
}  // namespace ridingtest
