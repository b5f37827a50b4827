// The rider: who may get on, the toggle, the getting on and off, and mounts that go away.
#include "riding_fixture.h"

namespace ridingtest {
namespace {

struct ReachCase {
    const char* name;
    glm::vec3 horseAt;
    bool canMount;
    friend void PrintTo(const ReachCase& c, std::ostream* os) { *os << c.name; }
};

class Reach : public RidingTest, public testing::WithParamInterface<ReachCase> {};

TEST_P(Reach, CanMountWhenAFreeMountIsWithinReachHorizontally) {
    const ReachCase& c = GetParam();
    horse->transform().setPosition(c.horseAt);
    w.step();
    EXPECT_EQ(rider->canMount, c.canMount);
    EXPECT_EQ(rider->mountInReach() == horse, c.canMount);
}

// The player stands at (2, 0, 0); reach is 2.5 m.
INSTANTIATE_TEST_SUITE_P(
    Rider, Reach,
    testing::Values(ReachCase{"Beside", {0.5f, 0.05f, 0.f}, true},
                    ReachCase{"AtTheEdgeOfReach", {2.f, 0.05f, 2.45f}, true},
                    ReachCase{"JustOutOfReach", {2.f, 0.05f, 2.6f}, false},
                    // Height does not count: a horse on a ledge above is still in reach.
                    ReachCase{"OnALedgeAbove", {2.f, 4.f, 1.5f}, true},
                    ReachCase{"FarAway", {30.f, 0.05f, 0.f}, false}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(RidingTest, TakesTheNearestMountAndNoneThatSomeoneElseRides) {
    Mount& near = makeHorse("Near", {3.f, 0.f, 1.2f});
    w.step();
    EXPECT_EQ(rider->mountInReach(), &near);

    Rider& stranger = makeRider("Stranger", {4.5f, 0.f, 2.f});
    w.step();
    getOn(stranger);
    EXPECT_EQ(rider->mountInReach(), horse);  // the nearer one is taken
    getOn(*rider);
    EXPECT_EQ(rider->currentMount(), horse);
    EXPECT_EQ(near.rider(), &stranger);
}

// What a press reads in the UI pass, before anything has run in that frame.
class CanMountInUiPass final : public engine::Service {
public:
    Rider* rider = nullptr;
    std::vector<bool> seen;
    void uiEvents(engine::Engine&) override { seen.push_back(rider->canMount); }
};

// Moves the player into reach in its update, after the rider has looked this frame.
class StepIntoReach final : public engine::Behaviour {
public:
    void update() override {
        if (!done) transform().setPosition({1.5f, 0.05f, 0.f});
        done = true;
    }
    bool done = false;
};

TEST_F(RidingTest, APressInTheFrameAfterArrivingSeesTheMountInReach) {
    rider->transform().setPosition({8.f, 0.05f, 0.f});
    w.step();
    ASSERT_FALSE(rider->canMount);
    auto& probe = w.engine().addService<CanMountInUiPass>();
    probe.rider = rider;
    rider->gameObject().addComponent<StepIntoReach>();
    w.step(2);  // arrives in the first frame's update; the second frame's UI pass reads
    ASSERT_EQ(probe.seen.size(), 2u);
    EXPECT_FALSE(probe.seen[0]);
    EXPECT_TRUE(probe.seen[1]);
}

struct ToggleCase {
    const char* name;
    float horseX;  // the horse stands at (horseX, 0, 0), the player at (2, 0, 0)
    bool ridingFirst;
    bool stored;         // the horse is the player's stored mount
    bool strangerRides;  // someone else is on it first
    bool allowDismount;
    bool comingAfter;  // the horse walks to the player right after the toggle
    bool ridingAfter;  // a second later
    friend void PrintTo(const ToggleCase& c, std::ostream* os) { *os << c.name; }
};

class Toggle : public RidingTest, public testing::WithParamInterface<ToggleCase> {};

TEST_P(Toggle, GetsOnGetsOffOrCallsTheStoredMount) {
    const ToggleCase& c = GetParam();
    horse->allowDismount = c.allowDismount;
    if (c.strangerRides) {
        Rider& stranger = makeRider("Stranger", {-2.f, 0.f, 0.f});
        w.step();
        getOn(stranger);
    }
    if (c.ridingFirst) getOn(*rider);
    horse->transform().setPosition({c.horseX, 0.05f, 0.f});
    if (c.stored) rider->storedMount = horse;
    w.step();

    rider->mountToggle();
    EXPECT_EQ(horse->isComing(), c.comingAfter);
    w.advance(1.1);
    EXPECT_EQ(rider->isMounted(), c.ridingAfter);
    EXPECT_EQ(rider->isOnMount(), c.ridingAfter);  // no sequence left half done
    EXPECT_EQ(controllerOf(*rider).enabled(), !c.ridingAfter);
    if (c.strangerRides) {
        EXPECT_NE(horse->rider(), rider);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rider, Toggle,
    testing::Values(ToggleCase{"InReachGetsOn", 0, false, false, false, true, false, true},
                    ToggleCase{"RidingGetsOff", 0, true, false, false, true, false, false},
                    ToggleCase{"KeptOnStaysOn", 0, true, false, false, false, false, true},
                    ToggleCase{"OutOfReachCallsIt", 20, false, true, false, true, true, false},
                    ToggleCase{"OutOfReachNoMount", 20, false, false, false, true, false, false},
                    ToggleCase{"SomeoneElseRidesIt", 0, false, true, true, true, false, false}),
    [](const auto& p) { return std::string(p.param.name); });

// A rider animator with the three states, and the horse turned to face +x so that "left"
// means something.
class Sequences : public RidingTest {
protected:
    Sequences() {
        horse->transform().setRotation(yawRotation(90.f));
        auto& a = rider->gameObject().addComponent<engine::Animator>();
        engine::AnimatorController c;
        c.name = "rider";
        c.layers.push_back({"Base", {"Idle", "Mount", "Ride", "Dismount"}, "Idle"});
        a.setController(c);
        animator = &a;
        w.step();
    }
    engine::Animator* animator = nullptr;
};

TEST_F(Sequences, GettingOnTakesMountDurationAndEndsSeatedOnTheSeat) {
    const glm::vec3 start = rider->transform().position();
    rider->mountToggle();
    EXPECT_FALSE(controllerOf(*rider).enabled());  // at once
    EXPECT_EQ(animator->currentState(), "Mount");
    EXPECT_EQ(rider->storedMount.get(), horse);

    w.advance(0.5);
    const engine::Transform* seat = horse->seatTransform();
    EXPECT_TRUE(rider->isOnMount());
    EXPECT_FALSE(rider->isMounted());
    EXPECT_EQ(rider->transform().parent(), nullptr);
    const glm::vec3 halfway = rider->transform().position();
    EXPECT_GT(glm::distance(halfway, start), 0.3f);  // on its way up
    EXPECT_GT(glm::distance(halfway, seat->position()), 0.3f);

    w.advance(0.5);
    EXPECT_TRUE(rider->isMounted());
    EXPECT_EQ(rider->transform().parent(), seat);
    EXPECT_EQ(rider->transform().localPosition(), glm::vec3(0.f));
    EXPECT_NEAR(glm::distance(rider->transform().position(), glm::vec3(0.f, 1.45f, 0.f)), 0.f,
                0.05f);  // the made seat, 1.4 m up
    EXPECT_FALSE(controllerOf(*rider).enabled());
    EXPECT_EQ(animator->currentState(), "Ride");
    EXPECT_TRUE(rider->canDismount());
    EXPECT_EQ(w.errorCount(), 0u);
}

TEST_F(Sequences, GettingOffEndsBesideTheMountUprightWithTheControllerBack) {
    getOn(*rider);
    rider->mountToggle();
    EXPECT_EQ(animator->currentState(), "Dismount");
    EXPECT_EQ(rider->transform().parent(), nullptr);
    w.advance(0.5);
    EXPECT_TRUE(rider->isOnMount());
    EXPECT_FALSE(controllerOf(*rider).enabled());

    w.advance(0.5);
    EXPECT_FALSE(rider->isOnMount());
    EXPECT_TRUE(controllerOf(*rider).enabled());
    // The horse faces +x, so its left is +z.
    const glm::vec3 p = rider->transform().position();
    const glm::vec3 h = horse->transform().position();
    EXPECT_NEAR(p.x, h.x, 0.02f);
    EXPECT_NEAR(p.z, h.z + 1.2f, 0.02f);
    EXPECT_NEAR(p.y, 0.f, 0.03f);  // on the ground
    EXPECT_NEAR(glm::dot(rider->transform().up(), glm::vec3(0.f, 1.f, 0.f)), 1.f, 1e-4f);
    EXPECT_NEAR(yawOf(rider->transform()), 90.f, 0.1f);
    EXPECT_FALSE(horse->isRidden());
    // On foot again, beside a free horse: it can get straight back on.
    w.step();
    EXPECT_TRUE(rider->canMount);
}

TEST_F(Sequences, TogglingDuringASequenceStartsNothingElse) {
    rider->mountToggle();
    w.advance(0.5);
    rider->mountToggle();
    EXPECT_FALSE(horse->isComing());
    w.advance(0.55);
    EXPECT_TRUE(rider->isMounted());
    w.advance(1.0);
    EXPECT_TRUE(rider->isMounted());  // no dismount was queued behind the first sequence

    rider->mountToggle();
    w.advance(0.5);
    rider->mountToggle();
    w.advance(0.55);
    EXPECT_FALSE(rider->isOnMount());
    w.advance(1.0);
    EXPECT_FALSE(rider->isOnMount());
    EXPECT_TRUE(controllerOf(*rider).enabled());
}

TEST_F(RidingTest, SitsOnTheMountsSeatChildWhenItHasOne) {
    GameObject& pony = w.make("Pony");
    pony.transform().setPosition({-3.f, 0.05f, 0.f});
    GameObject& seat = w.make("Seat", &pony);
    seat.transform().setLocalPosition({0.f, 1.1f, -0.3f});
    pony.addComponent<CharacterController>();
    Mount& m = pony.addComponent<Mount>();
    EXPECT_EQ(m.seatTransform(), &seat.transform());
    EXPECT_EQ(pony.transform().childCount(), 1u);  // no seat of its own made

    Rider& r = makeRider("Rider2", {-4.f, 0.f, 0.f});
    w.step();
    getOn(r);
    EXPECT_EQ(r.transform().parent(), &seat.transform());
}

// Ways a ridden mount can go away; the player must be left on foot, its controller on.
struct GoneCase {
    const char* name;
    bool seatedFirst;
    void (*remove)(Mount& m);
    friend void PrintTo(const GoneCase& c, std::ostream* os) { *os << c.name; }
};

class MountGoesAway : public RidingTest, public testing::WithParamInterface<GoneCase> {};

TEST_P(MountGoesAway, LeavesTheRiderOnFootWithItsControllerOn) {
    const GoneCase& c = GetParam();
    if (c.seatedFirst) {
        getOn(*rider);
    } else {
        rider->mountToggle();
        w.advance(0.5);
    }
    const glm::vec3 horseAt = horse->transform().position();
    const engine::ObjectId riderId = rider->gameObject().id();
    c.remove(*horse);
    w.step(2);
    ASSERT_NE(engine::objectdb::resolve(riderId), nullptr) << "the rider went with its mount";
    EXPECT_FALSE(rider->isOnMount());
    EXPECT_FALSE(rider->isMounted());
    EXPECT_EQ(rider->currentMount(), nullptr);
    EXPECT_TRUE(controllerOf(*rider).enabled());
    EXPECT_EQ(rider->transform().parent(), nullptr);
    EXPECT_NEAR(glm::dot(rider->transform().up(), glm::vec3(0.f, 1.f, 0.f)), 1.f, 1e-4f);
    EXPECT_LT(horizontalDistance(rider->transform().position(), horseAt), 2.5f);
    EXPECT_LT(rider->transform().position().y, 0.1f);
    EXPECT_EQ(w.errorCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Rider, MountGoesAway,
    testing::Values(
        GoneCase{"DestroySelfMessage", true,
                 [](Mount& m) {
                     m.engine().sendMessage(m.gameObject(), "DestroySelf", {},
                                            engine::SendOptions::DontRequireReceiver);
                 }},
        GoneCase{"ObjectRemoved", true, [](Mount& m) { m.engine().destroy(m.gameObject()); }},
        GoneCase{"ObjectRemovedLater", true,
                 [](Mount& m) { m.engine().destroy(m.gameObject(), 0.01f); }},
        GoneCase{"MountComponentRemoved", true, [](Mount& m) { m.engine().destroy(m); }},
        GoneCase{"ObjectRemovedWhileGettingOn", false,
                 [](Mount& m) { m.engine().destroy(m.gameObject()); }}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(RidingTest, ARiderRemovedFromThePlayerLeavesItOnFootAndTheMountFree) {
    getOn(*rider);
    GameObject& player = rider->gameObject();
    w.engine().destroy(*rider);
    w.step();
    EXPECT_EQ(player.transform().parent(), nullptr);
    EXPECT_TRUE(player.getComponent<CharacterController>()->enabled());
    EXPECT_FALSE(horse->isRidden());
}

}  // namespace
}  // namespace ridingtest
