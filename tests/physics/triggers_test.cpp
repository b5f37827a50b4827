// Trigger enter / stay / exit as a scene sees them: a trigger volume and a body moved by code.
#include <functional>

#include "physics_fixture.h"

namespace physicstest {
namespace {

using engine::GameObject;

// "Zone" is a static trigger box from -1 to 1; "Mover" a small kinematic sphere starting
// far to its left. Both record their hooks; "-" marks the end of each frame.
struct TriggerScene : PhysicsFixture {
    TriggerScene() {
        zone = &box("Zone", {0, 0, 0}, {2, 2, 2}, true);
        mover = &body("Mover", {-5, 0, 0}, 0.25f, true);
        record(zone->gameObject());
        record(mover->gameObject());
    }
    engine::BoxCollider* zone;
    engine::Rigidbody* mover;
};

using Action = std::function<void(TriggerScene&)>;

Action place(float x) {
    return [x](TriggerScene& s) { s.mover->transform().setPosition({x, 0, 0}); };
}
const Action idle = [](TriggerScene&) {};

std::string zoneHears(const std::string& what) {
    return "Zone: " + what + " Mover";
}
std::string moverHears(const std::string& what) {
    return "Mover: " + what + " Zone";
}

struct TriggerCase {
    const char* name;
    std::vector<Action> frames;  // each runs before its frame
    Journal expected;
};

class TriggerCases : public testing::TestWithParam<TriggerCase> {};

TEST_P(TriggerCases, ReportsWhatTheSceneSees) {
    const TriggerCase& c = GetParam();
    TriggerScene s;
    for (const Action& act : c.frames) {
        act(s);
        s.step();
        s.journal.push_back("-");
    }
    EXPECT_EQ(s.journal, c.expected);
}

std::vector<TriggerCase> triggerCases() {
    const std::string enterZ = zoneHears("enter"), enterM = moverHears("enter");
    const std::string stayZ = zoneHears("stay"), stayM = moverHears("stay");
    const std::string exitZ = zoneHears("exit"), exitM = moverHears("exit");
    auto disableMover = [](TriggerScene& s) {
        s.mover->getComponent<engine::SphereCollider>()->setEnabled(false);
    };
    auto enableMover = [](TriggerScene& s) {
        s.mover->getComponent<engine::SphereCollider>()->setEnabled(true);
    };
    return {
        {"EnterStayExit",
         {place(0), idle, idle, place(5)},
         {enterZ, enterM, "-", stayZ, stayM, "-", stayZ, stayM, "-", exitZ, exitM, "-"}},
        {"MovedIntoThenOut", {place(0), place(5)}, {enterZ, enterM, "-", exitZ, exitM, "-"}},
        // Never overlapping at any step's pose: nothing happened.
        {"TeleportedCleanThrough", {place(5), place(-5)}, {"-", "-"}},
        {"DisabledInsideThenEnabled",
         {place(0), disableMover, enableMover},
         {enterZ, enterM, "-", exitZ, exitM, "-", enterZ, enterM, "-"}},
        {"TriggerDisabledInside",
         {place(0), [](TriggerScene& s) { s.zone->setEnabled(false); }, idle},
         {enterZ, enterM, "-", exitZ, exitM, "-", "-"}},
        // The deactivated side hears nothing: its object is inactive.
        {"MoverDeactivatedInside",
         {place(0), [](TriggerScene& s) { s.mover->gameObject().setActive(false); }, idle},
         {enterZ, enterM, "-", exitZ, "-", "-"}},
        // Removal is at the end of the frame: one more stay, then the exit to the survivor.
        {"MoverRemovedInside",
         {place(0), [](TriggerScene& s) { s.engine.destroy(s.mover->gameObject()); }, idle},
         {enterZ, enterM, "-", stayZ, stayM, exitZ, "-", "-"}},
        {"TriggerRemovedInside",
         {place(0), [](TriggerScene& s) { s.engine.destroy(s.zone->gameObject()); }, idle},
         {enterZ, enterM, "-", stayZ, stayM, exitM, "-", "-"}},
        // The mover's object stays, so its own behaviours hear the exit too.
        {"ColliderComponentRemovedInside",
         {place(0),
          [](TriggerScene& s) {
              s.engine.destroy(*s.mover->getComponent<engine::SphereCollider>());
          },
          idle},
         {enterZ, enterM, "-", stayZ, stayM, exitZ, exitM, "-", "-"}},
    };
}

INSTANTIATE_TEST_SUITE_P(Triggers, TriggerCases, testing::ValuesIn(triggerCases()),
                         caseName<TriggerCase>);

// Which partners a trigger volume reports with: moving solid colliders, and static ones too
// when the volume itself is carried by a body.
struct PartnerCase {
    const char* name;
    bool zoneOnBody;  // the trigger rides on a kinematic body instead of standing still
    std::function<void(PhysicsFixture&)> makePartner;
    bool reports;
};

class TriggerPartners : public testing::TestWithParam<PartnerCase> {};

TEST_P(TriggerPartners, OnlyMovingSolidsReport) {
    const PartnerCase& c = GetParam();
    PhysicsFixture f;
    auto& zone = f.box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    if (c.zoneOnBody) zone.gameObject().addComponent<engine::Rigidbody>().isKinematic = true;
    f.record(zone.gameObject());
    c.makePartner(f);
    f.step(3);
    EXPECT_EQ(!f.journal.empty(), c.reports) << testing::PrintToString(f.journal);
}

INSTANTIATE_TEST_SUITE_P(
    Triggers, TriggerPartners,
    testing::Values(
        PartnerCase{"StaticSolid", false,
                    [](PhysicsFixture& f) {
                        f.box("Wall", {0.5f, 0, 0}, {1, 1, 1});
                    },
                    false},
        PartnerCase{"StaticSolidUnderMovingTrigger", true,
                    [](PhysicsFixture& f) {
                        f.box("Wall", {0.5f, 0, 0}, {1, 1, 1});
                    },
                    true},
        PartnerCase{"TriggerOnBodyUnderMovingTrigger", true,
                    [](PhysicsFixture& f) {
                        auto& s = f.sphere("Other", {0.5f, 0, 0}, 0.5f, true);
                        s.gameObject().addComponent<engine::Rigidbody>().isKinematic = true;
                    },
                    false},
        PartnerCase{"StaticTriggerUnderMovingTrigger", true,
                    [](PhysicsFixture& f) {
                        f.sphere("Other", {0.5f, 0, 0}, 0.5f, true);
                    },
                    false},
        PartnerCase{"OtherTrigger", false,
                    [](PhysicsFixture& f) {
                        f.sphere("Other", {0.5f, 0, 0}, 0.5f, true);
                    },
                    false},
        PartnerCase{"TriggerOnBody", false,
                    [](PhysicsFixture& f) {
                        auto& s = f.sphere("Other", {0.5f, 0, 0}, 0.5f, true);
                        s.gameObject().addComponent<engine::Rigidbody>().isKinematic = true;
                    },
                    false},
        PartnerCase{"KinematicBody", false,
                    [](PhysicsFixture& f) {
                        f.body("Other", {0.5f, 0, 0}, 0.5f, true);
                    },
                    true},
        PartnerCase{"SimulatedBody", false,
                    [](PhysicsFixture& f) {
                        f.body("Other", {0.5f, 0, 0}, 0.5f, false);
                    },
                    true},
        PartnerCase{"KinematicBodyUnderMovingTrigger", true,
                    [](PhysicsFixture& f) {
                        f.body("Other", {0.5f, 0, 0}, 0.5f, true);
                    },
                    true},
        PartnerCase{
            "CharacterController", false,
            [](PhysicsFixture& f) {
                f.object("Other", {0.5f, -1, 0}).addComponent<engine::CharacterController>();
            },
            true},
        PartnerCase{"SolidChildOfBody", false,
                    [](PhysicsFixture& f) {
                        auto& parent = f.object("Carrier", {0.5f, 5, 0});
                        parent.addComponent<engine::Rigidbody>().isKinematic = true;
                        GameObject& child = f.engine.createObject("Other", &parent.transform());
                        child.transform().setPosition({0.5f, 0, 0});
                        child.addComponent<engine::BoxCollider>();
                    },
                    true}),
    caseName<PartnerCase>);

// A trigger below a body or a character controller is carried too: it hears the walls it is
// moved into, and so does the wall.
struct CarrierCase {
    const char* name;
    std::function<void(GameObject&)> equip;  // makes the carrier move
};

class CarriedTriggers : public testing::TestWithParam<CarrierCase> {};

TEST_P(CarriedTriggers, MeetStaticWallsTheyAreMovedInto) {
    PhysicsFixture f;
    f.record(f.box("Wall", {0, 0, 0}, {1, 4, 4}).gameObject());
    GameObject& carrier = f.object("Carrier", {-5, 0, 0});
    GetParam().equip(carrier);
    GameObject& sensor = f.engine.createObject("Sensor", &carrier.transform());
    auto& volume = sensor.addComponent<engine::SphereCollider>();
    volume.radius = 0.25f;
    volume.isTrigger = true;
    f.record(sensor);
    f.step();
    EXPECT_TRUE(f.journal.empty()) << testing::PrintToString(f.journal);
    carrier.transform().setPosition({0, 0, 0});
    f.step();
    carrier.transform().setPosition({5, 0, 0});
    f.step();
    EXPECT_EQ(f.journal, (Journal{"Sensor: enter Wall", "Wall: enter Sensor", "Sensor: exit Wall",
                                  "Wall: exit Sensor"}));
}

INSTANTIATE_TEST_SUITE_P(
    Triggers, CarriedTriggers,
    testing::Values(
        CarrierCase{"KinematicBody",
                    [](GameObject& o) { o.addComponent<engine::Rigidbody>().isKinematic = true; }},
        CarrierCase{"CharacterController",
                    [](GameObject& o) { o.addComponent<engine::CharacterController>(); }}),
    caseName<CarrierCase>);

TEST(TriggerEvents, ComeInTheOrderTheCollidersWentIntoTheWorld) {
    PhysicsFixture f;
    f.record(f.box("Zone", {0, 0, 0}, {2, 2, 2}, true).gameObject());
    for (const char* name : {"C", "A", "B"}) f.body(name, {0, 0, 0}, 0.2f, true);
    f.step();
    EXPECT_EQ(f.journal, (Journal{"Zone: enter C", "Zone: enter A", "Zone: enter B"}));
}

// A hook that switches a collider off: its buffered events of the same step are dropped,
// and it owes no exit for a pair whose enter it never got.
class DisableOnEnter : public engine::Behaviour {
public:
    engine::Collider* victim = nullptr;
    void onTriggerEnter(engine::Collider&) override {
        if (victim) victim->setEnabled(false);
        victim = nullptr;
    }
};

TEST(TriggerEvents, AHookDisablingAColliderDropsItsPendingEvents) {
    PhysicsFixture f;
    auto& zone = f.box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    f.record(zone.gameObject());
    f.body("First", {0, 0, 0}, 0.2f, true);
    auto& second = f.body("Second", {0, 0, 0}, 0.2f, true);
    zone.gameObject().addComponent<DisableOnEnter>().victim =
        second.getComponent<engine::SphereCollider>();
    f.step(2);
    EXPECT_EQ(f.journal, (Journal{"Zone: enter First", "Zone: stay First"}));
}

TEST(TriggerEvents, RemovingBothSidesInOneFrameSendsOneExit) {
    TriggerScene s;
    s.mover->transform().setPosition({0, 0, 0});
    s.step();
    s.journal.clear();
    s.engine.destroy(s.mover->gameObject());
    s.engine.destroy(s.zone->gameObject());
    s.step();
    // The mover goes first, so only the zone, still there then, hears the exit.
    EXPECT_EQ(s.journal, (Journal{zoneHears("stay"), moverHears("stay"), zoneHears("exit")}));
}

}  // namespace
}  // namespace physicstest
