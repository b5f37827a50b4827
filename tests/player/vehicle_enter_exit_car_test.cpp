// Getting into and out of a car, as the player sees it: the seat, the driving camera and
// dashboard, the HUD switching between on-foot and vehicle controls, the fades, the objectives
// of the running level, the speed limits on both exits, the cool-down after entering, where
// the player stands after leaving, and scenes that lack a piece.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "vehicle_world.h"

namespace testworld {
namespace {

using outrider::Travone_EnterExitCar;

// Wraps the player in the form the "Act" message carries, so a test can seat the player directly,
// without relying on the forward ray or the key.
engine::Value playerValue(VehicleWorld& v) {
    return engine::Value(engine::Ref<engine::GameObject>(v.g.player));
}

// All three parts must agree: the car's flag, the player's object switched off and the player
// parented to the car. `opened` is left out on purpose of this check, because the button exit
// clears it while the player is still inside.
bool seated(VehicleWorld& v) {
    return v.enterExit->isPlayerIn && !v.g.player->activeSelf() &&
           v.g.player->transform().parent() == &v.car->transform();
}

// Stricter than "not seated": both flags are clear and the player is active with no parent at all.
// A half-done transfer satisfies neither helper. The player is dereferenced only once both flags
// are clear.
bool onFoot(VehicleWorld& v) {
    return !v.enterExit->isPlayerIn && !v.enterExit->opened && v.g.player->activeSelf() &&
           v.g.player->transform().parent() == nullptr;
}

// Follows one key entry through everything it touches. The level is first brought to "SitInCar",
// so the entry itself has an objective to complete.
TEST(VehicleEntry, KeySeatsThePlayerAndHandsTheCarOver) {
    VehicleWorld v;
    v.startLevelOneAtTheCar();
    ASSERT_EQ(v.level().ObjectiveName, "SitInCar");
    // Locked beforehand so that the unlocked cursor checked below has to come from the entry.
    v.w.app().setCursorLocked(true);
    EXPECT_FALSE(v.carCameraObject->activeSelf());  // tagged "travcam": hidden at start
    EXPECT_FALSE(v.dashboardObject->activeSelf());  // hidden once the car has started
    EXPECT_TRUE(v.sitIn->gameObject().activeSelf());

    // One frame after the tap is all the key entry gets: every check up to the next advance sees
    // the finished transfer, with no wait in between.
    v.w.tapKey("f");
    v.w.step();

    ASSERT_TRUE(seated(v));
    // Zero relative to the car, so the player rides along at the car's origin.
    EXPECT_EQ(v.g.player->transform().localPosition(), glm::vec3(0.f));
    EXPECT_TRUE(v.enterExit->opened);
    // `temp` marks the cool-down: set by the entry here, clear again 1.1 s later.
    EXPECT_TRUE(v.enterExit->temp);
    EXPECT_EQ(v.enterExit->player, engine::Ref<engine::GameObject>(v.g.player));
    EXPECT_FALSE(v.body->activeSelf());
    EXPECT_TRUE(v.driver->activeSelf());
    EXPECT_TRUE(v.controller->canControl);
    EXPECT_TRUE(v.carCameraObject->activeSelf());
    EXPECT_EQ(v.carCamera->playerCar(), v.controller.get());
    EXPECT_EQ(v.carCamera->cameraSwitchCount, 0);  // 10 and one change wrap to Chase
    EXPECT_EQ(v.carCamera->mode, engine::CarCameraMode::Chase);
    EXPECT_TRUE(v.dashboardObject->activeSelf());
    EXPECT_EQ(v.dashboard->vehicle(), v.controller.get());
    EXPECT_TRUE(v.g.vehicleCanvas->enabled());
    EXPECT_FALSE(v.w.app().cursorLocked());
    EXPECT_FALSE(v.tpsCamera->activeSelf());
    EXPECT_FALSE(v.sitIn->gameObject().activeSelf());  // nobody on foot to press it
    EXPECT_EQ(v.level().ObjectiveName, "GetOutofCar");
    // One sound for "ReachMill", reported by the start helper, and one for "SitInCar", completed
    // by the entry.
    EXPECT_EQ(v.w.sounds().playCount("audio/task"), 2u);

    v.w.advance(1.1);
    EXPECT_FALSE(v.enterExit->temp);
    EXPECT_TRUE(v.getOut->gameObject().activeSelf());
    EXPECT_EQ(v.w.errorCount(), 0u);
}

TEST(VehicleEntry, ActDuringTheCoolDownOrWhileOccupiedChangesNothing) {
    // At 0.5 s the cool-down is still running; at 2.0 s it is over, so only the seat being taken
    // can refuse the stranger.
    for (double after : {0.5, 2.0}) {
        SCOPED_TRACE(after);
        VehicleWorld v;
        engine::GameObject& stranger = v.w.make("Stranger");
        // Parked away from the car, so the position check at the end shows that neither the
        // refused entry nor the later exit moved the stranger.
        stranger.transform().setPosition({20.f, 0.f, 0.f});
        v.w.tapKey("f");
        v.w.step();
        ASSERT_TRUE(seated(v));
        v.w.advance(after);

        v.w.engine().sendMessage(*v.car, "Act",
                                 engine::Value(engine::Ref<engine::GameObject>(stranger)));
        v.w.step();
        EXPECT_TRUE(stranger.activeSelf());
        EXPECT_EQ(stranger.transform().parent(), nullptr);
        EXPECT_EQ(v.enterExit->player, engine::Ref<engine::GameObject>(v.g.player));

        // The one put out is still the player who sat in.
        v.w.advance(1.1);
        // At least 0.5 + 1.1 = 1.6 s have passed since the entry in both cases, so the cool-down
        // cannot refuse this key press.
        v.w.tapKey("f");
        v.w.step();
        EXPECT_TRUE(onFoot(v));
        EXPECT_EQ(stranger.transform().position(), glm::vec3(20.f, 0.f, 0.f));
    }
}

// Brackets the cool-down: a tap 0.5 s after entering is refused, and one after 0.5 + 0.6 = 1.1 s
// is accepted. The car stands still, so its speed plays no part.
TEST(VehicleEntry, TheExitKeyIsRefusedDuringTheCoolDown) {
    VehicleWorld v;
    v.w.tapKey("f");
    v.w.step();
    v.w.advance(0.5);
    v.w.tapKey("f");
    v.w.step();
    EXPECT_TRUE(seated(v));
    v.w.advance(0.6);
    v.w.tapKey("f");
    v.w.step();
    EXPECT_TRUE(onFoot(v));
}

// A car coasting in the air with its controller off keeps exactly the speed it is given.
TEST(VehicleExit, SpeedDecidesTheKeyExitAndTheGetOutButton) {
    struct Case {
        float speed;
        bool buttonShown;  // the get-out button, and its handler called anyway
        bool keyLeaves;
    };
    // The speeds sit on and just below two limits. The button needs less than 0.1 and the key less
    // than 0.5, and each limit itself is already too fast. From 0.1 up to 0.49 only the key works.
    const std::vector<Case> cases = {
        {0.f, true, true},    {0.09f, true, true},  {0.1f, false, true},
        {0.49f, false, true}, {0.5f, false, false}, {3.f, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        // Each way out gets its own world, because a successful exit would leave nobody inside for
        // the other one.
        for (bool byKey : {true, false}) {
            VehicleOptions options;
            options.coastingCar = true;
            VehicleWorld v(options);
            // The car floats with its underside at 5 - 0.75 = 4.25 m, far above the player's ray,
            // so the message has to do the seating.
            v.w.engine().sendMessage(*v.car, "Act", playerValue(v));
            // The cool-down must be over before the speed is set, or a refusal below could come
            // from either rule.
            v.w.advance(1.1);
            ASSERT_TRUE(seated(v));
            v.setCarSpeed(c.speed);
            v.w.step();
            // Confirms that the car kept the exact speed through the frame; without that, the
            // values next to a limit would prove nothing.
            ASSERT_FLOAT_EQ(v.enterExit->carSpeed(), c.speed);
            EXPECT_EQ(v.getOut->gameObject().activeSelf(), c.buttonShown);
            if (byKey) {
                v.w.tapKey("f");
                v.w.step();
                EXPECT_EQ(onFoot(v), c.keyLeaves);
            } else {
                // Called directly because a hidden button cannot be clicked; this shows that the
                // handler checks the speed itself and does not rely on the button being hidden.
                // The 1.1 s outlast its one-second wait.
                v.enterExit->GetOutofCar();
                v.w.advance(1.1);
                // Compared with `buttonShown`, not `keyLeaves`: at 0.49 the key would let the
                // player out, but this handler must not.
                EXPECT_EQ(onFoot(v), c.buttonShown);
            }
        }
    }
}

TEST(VehicleExit, KeyPutsThePlayerOutWithoutFadeOrObjectiveAndRestoresTheOnFootHud) {
    VehicleWorld v;
    v.startLevelOneAtTheCar();
    v.enterByButton();  // the sit-in sequence took the on-foot controls away
    ASSERT_TRUE(seated(v));
    ASSERT_FALSE(v.g.playerControls->enabled());
    const engine::ScreenFader& fader = *v.g.hud->fader;
    // Lets the fade of the sit-in sequence run out, so any cover seen after the key press would
    // belong to the exit.
    v.w.advance(2.0);
    ASSERT_FLOAT_EQ(fader.cover(), 0.f);
    // Switched on by hand so that the stopped engine checked below is the work of the exit.
    v.controller->engineRunning = true;

    v.w.tapKey("f");
    v.w.step();

    EXPECT_TRUE(onFoot(v));
    EXPECT_FALSE(v.driver->activeSelf());
    EXPECT_FALSE(v.carCameraObject->activeSelf());
    EXPECT_FALSE(v.dashboardObject->activeSelf());
    EXPECT_FALSE(v.controller->canControl);
    EXPECT_FALSE(v.controller->engineRunning);
    EXPECT_TRUE(v.tpsCamera->activeSelf());
    EXPECT_FALSE(v.getOut->gameObject().activeSelf());
    // The on-foot HUD and the car's body are back, with no fade and no objective.
    EXPECT_TRUE(v.body->activeSelf());
    EXPECT_FALSE(v.g.vehicleCanvas->enabled());
    EXPECT_TRUE(v.g.playerControls->enabled());
    EXPECT_FALSE(fader.busy());
    EXPECT_FLOAT_EQ(fader.cover(), 0.f);
    EXPECT_EQ(v.level().ObjectiveName, "GetOutofCar");
    // The button's way out acts a second after the click, so waiting 1.5 s would also reveal a
    // delayed fade or objective here.
    v.w.advance(1.5);
    EXPECT_FLOAT_EQ(fader.cover(), 0.f);
    EXPECT_EQ(v.level().ObjectiveName, "GetOutofCar");
}

// The button exit has two stages: the HUD and the car's body change at the click, and the player
// is moved about a second later behind the dark screen.
TEST(VehicleExit, ButtonFadesGivesTheOnFootHudBackAndPutsThePlayerOutASecondLater) {
    VehicleWorld v;
    v.enterByButton();  // the sit-in sequence took the on-foot controls away
    ASSERT_TRUE(v.getOut->gameObject().activeSelf());
    ASSERT_FALSE(v.g.playerControls->enabled());
    const engine::ScreenFader& fader = *v.g.hud->fader;
    v.w.advance(2.0);
    ASSERT_FLOAT_EQ(fader.cover(), 0.f);

    ASSERT_EQ(v.w.click(*v.getOut), engine::ClickResult::Clicked);
    EXPECT_TRUE(v.body->activeSelf());
    EXPECT_FALSE(v.g.vehicleCanvas->enabled());
    EXPECT_TRUE(v.g.playerControls->enabled());
    // `opened` drops at the click while `isPlayerIn` stays set until the transfer, so during the
    // wait the two flags differ.
    EXPECT_FALSE(v.enterExit->opened);

    v.w.advance(0.5);
    EXPECT_TRUE(seated(v));  // still inside while the screen goes dark
    EXPECT_GT(fader.cover(), 0.3f);
    // 0.5 + 0.55 = 1.05 s after the click, just past the wait. The cover above 0.9 shows that the
    // swap happens while the screen is almost fully dark.
    v.w.advance(0.55);
    EXPECT_TRUE(onFoot(v));
    EXPECT_GT(fader.cover(), 0.9f);
    EXPECT_FALSE(v.getOut->gameObject().activeSelf());
    EXPECT_FALSE(v.carCameraObject->activeSelf());
    v.w.advance(2.0);
    EXPECT_FLOAT_EQ(fader.cover(), 0.f);
    EXPECT_EQ(v.w.errorCount(), 0u);
}

TEST(VehicleExit, ButtonCompletesGetOutofCarAndTheKeyDoesNot) {
    for (bool byButton : {false, true}) {
        SCOPED_TRACE(byButton ? "button" : "key");
        VehicleWorld v;
        v.startLevelOneAtTheCar();
        // Completes "SitInCar" and sits out the cool-down, so both ways out start from two
        // finished objectives.
        v.enterByKey();
        ASSERT_EQ(v.level().ObjectiveName, "GetOutofCar");
        if (byButton) {
            ASSERT_EQ(v.w.click(*v.getOut), engine::ClickResult::Clicked);
        } else {
            v.w.tapKey("f");
        }
        // The same wait for both ways, so the key's missing objective cannot be put down to less
        // time.
        v.w.advance(1.1);
        EXPECT_TRUE(onFoot(v));
        // Level 1 ends with this objective.
        EXPECT_EQ(v.w.sounds().playCount("audio/win"), byButton ? 1u : 0u);
        // "ReachMill" and "SitInCar" make two; only the button adds "GetOutofCar" as the third.
        EXPECT_EQ(v.level().ObjectiveCompleted, byButton ? 3 : 2);
    }
}

TEST(VehicleExit, ThePlayerStandsUprightAtTheGetOutPoint) {
    struct Case {
        const char* name;
        bool designerPoint;
        glm::vec3 carEuler;
        // In world space. With the car facing +x, its left is +z, so the made point ends at z =
        // 5.5 + 1.5 = 7 while x stays 1.
        glm::vec3 expectedPosition;
        // Only the heading is kept: the designer point's angles (20, 135, 10) must give a plain
        // 135 degrees, without the pitch and roll.
        float expectedYaw;
    };
    // The car floats at (1, 5, 5.5); the made point is 1.5 m to its left.
    const std::vector<Case> cases = {
        {"made point, car facing +z", false, {0, 0, 0}, {-0.5f, 5.f, 5.5f}, 0.f},
        {"made point, car facing +x", false, {0, 90, 0}, {1.f, 5.f, 7.f}, 90.f},
        {"designer point, tilted", true, {0, 0, 0}, {7.f, 0.f, 3.f}, 135.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VehicleOptions options;
        options.coastingCar = true;
        VehicleWorld v(options);
        // The fixture creates no such child and assigns no get-out point, so the component must
        // have made it and stored it in its own field.
        const engine::Transform* made = v.car->transform().find("Get Out Position");
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(v.enterExit->getOutPosition.get(), made);
        EXPECT_EQ(made->localPosition(), glm::vec3(-1.5f, 0.f, 0.f));
        // Turned after the point was made; as a child of the car the point turns along.
        v.car->transform().setEulerAngles(c.carEuler);
        if (c.designerPoint) {
            engine::GameObject& point = v.w.make("ParkingSpot");
            point.transform().setPosition({7.f, 0.f, 3.f});
            point.transform().setEulerAngles({20.f, 135.f, 10.f});
            // Replaces the made point after the start, so the exit has to use the field's current
            // value.
            v.enterExit->getOutPosition = point.transform();
        }
        v.w.engine().sendMessage(*v.car, "Act", playerValue(v));
        v.w.advance(1.1);
        v.w.tapKey("f");
        v.w.step();
        ASSERT_TRUE(onFoot(v));
        const engine::Transform& t = v.g.player->transform();
        EXPECT_NEAR(glm::distance(t.position(), c.expectedPosition), 0.f, 1e-4f);
        const glm::quat upright = glm::angleAxis(glm::radians(c.expectedYaw), glm::vec3(0, 1, 0));
        // A quaternion and its negative describe the same rotation, so the absolute dot product is
        // near 1 whenever the two rotations match.
        EXPECT_NEAR(std::abs(glm::dot(t.rotation(), upright)), 1.f, 1e-5f);
    }
}

TEST(VehicleExit, AnEmptyCarLeavesTheOccupiedCarsGetOutButtonAlone) {
    VehicleWorld v;
    engine::Engine& e = v.w.engine();
    e.beginWakeBatch();
    engine::GameObject& other = e.createObject("Other car");
    // Well off to the side of the player's ray, so the key can only enter the fixture's car.
    other.transform().setPosition({30.f, 0.75f, 0.f});
    other.addComponent<engine::Rigidbody>();
    other.addComponent<engine::BoxCollider>().size = {2.f, 1.5f, 4.f};
    other.addComponent<engine::CarController>();
    other.addComponent<Travone_EnterExitCar>();
    e.endWakeBatch();
    v.w.step();

    v.enterByKey();
    // Gives both cars several frames with one HUD button between them. If the empty car also set
    // the button's visibility, it would hide it here.
    v.w.step(3);
    EXPECT_TRUE(v.getOut->gameObject().activeSelf());
    EXPECT_EQ(v.w.click(*v.getOut), engine::ClickResult::Clicked);
    v.w.advance(1.1);
    EXPECT_TRUE(onFoot(v));
    // The click on the shared button must not have changed the empty car's state.
    EXPECT_FALSE(other.getComponent<Travone_EnterExitCar>()->opened);
}

// Optional pieces: each missing one leaves its step out and the transfer still works both
// ways, with no error line.
TEST(VehicleEntry, ScenesWithoutAPieceStillLetThePlayerInAndOut) {
    struct Case {
        const char* name;
        VehicleOptions options;
        bool levelRunning;
    };
    // Each set differs from the defaults in one field, so a failure points to that one piece.
    VehicleOptions noCamera, noDashboard, noButtons, noGameManager;
    noCamera.carCamera = false;
    noGameManager.gameManagerTagged = false;
    noDashboard.dashboard = false;
    noButtons.hudButtons = false;
    const std::vector<Case> cases = {
        {"no level running", {}, false},         {"no car camera", noCamera, true},
        {"no dashboard", noDashboard, true},     {"no HUD buttons", noButtons, true},
        {"no GameManager", noGameManager, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VehicleWorld v(c.options);
        if (c.levelRunning) v.startLevelOneAtTheCar();
        // The key is used in both directions because without HUD buttons there is nothing to
        // click.
        v.enterByKey();
        EXPECT_TRUE(seated(v));
        EXPECT_EQ(v.controller->canControl, true);
        if (c.levelRunning) {
            // Without the tag the entry's report does not reach the level, which stays at
            // "SitInCar" although the player is seated.
            EXPECT_EQ(v.level().ObjectiveName,
                      c.options.gameManagerTagged ? "GetOutofCar" : "SitInCar");
        }
        v.w.tapKey("f");
        v.w.step();
        EXPECT_TRUE(onFoot(v));
        EXPECT_FALSE(v.controller->canControl);
        EXPECT_EQ(v.w.errorCount(), 0u);
    }
}

TEST(VehicleEntry, ActWithNoPlayerAnywhereLeavesTheCarEmpty) {
    VehicleWorld v;
    // Takes away the fallback too: with an empty reference in the message, the car looks for the
    // object tagged "Player".
    v.g.player->setTag("Untagged");
    v.w.engine().sendMessage(*v.car, "Act", engine::Value(engine::Ref<engine::GameObject>()));
    v.w.step();
    EXPECT_FALSE(v.enterExit->opened);
    EXPECT_FALSE(v.enterExit->isPlayerIn);
    EXPECT_TRUE(v.w.logged("Travone_EnterExitCar on 'Car': no player to enter"));

    // With no object given, the one tagged "Player" gets in.
    v.g.player->setTag("Player");
    v.w.engine().sendMessage(*v.car, "Act", engine::Value(engine::Ref<engine::GameObject>()));
    // The same car takes the player now, so the refused message left nothing behind that blocks a
    // later entry.
    v.w.step();
    EXPECT_TRUE(seated(v));
}

TEST(VehicleExit, ThePlayerRemovedWhileInTheCarLeavesAnEmptyCarAndTheOnFootHud) {
    for (bool byKey : {true, false}) {
        SCOPED_TRACE(byKey ? "key" : "button");
        VehicleWorld v;
        v.enterByKey();
        v.w.engine().destroy(*v.g.player);
        // The frame lets the removal take effect; the reference then tests false. From here on the
        // flags are checked one by one, because the helpers may dereference the player.
        v.w.step();
        ASSERT_FALSE(v.g.player);
        if (byKey) {
            v.w.tapKey("f");
            v.w.step();
        } else {
            EXPECT_EQ(v.w.click(*v.getOut), engine::ClickResult::Clicked);
            // The button's wait has to run to its end with no player left to move, and the car
            // must still be emptied.
            v.w.advance(1.1);
        }
        EXPECT_FALSE(v.enterExit->isPlayerIn);
        EXPECT_FALSE(v.enterExit->opened);
        EXPECT_FALSE(v.controller->canControl);
        EXPECT_FALSE(v.carCameraObject->activeSelf());
        EXPECT_TRUE(v.g.playerControls->enabled());
        EXPECT_FALSE(v.g.vehicleCanvas->enabled());
        EXPECT_EQ(v.w.errorCount(), 0u);
    }
}

}  // namespace
}  // namespace testworld
