#pragma once
// The gameplay scene with a drivable car in it, for the vehicle entry and exit tests: the
// mission fixture's world (HUD, game manager, levels whose first one asks for "SitInCar" and
// then "GetOutofCar", the player at (1, 0, 2) facing +z), plus
//   - a ground box whose top is at y = 0,
//   - the HUD's SitInCar button (on the on-foot controls) and GetOutOfCar button (on the
//     vehicle canvas), both shown to begin with,
//   - the driving camera rig tagged "travcam" (CarCamera) and a dashboard with its text,
//   - a car resting on the ground 3.5 m ahead of the player (its near face 1.5 m away): a
//     Rigidbody, a solid box 2 x 1.5 x 4, a CarController and the Travone_EnterExitCar; its
//     first child "Body" and a hidden "Driver",
//   - the player's Travone_EnterExitPlayer (third person) and its on-foot camera.
// Pieces can be left out to show what happens when a scene lacks them.
#include <string>

#include "mission/gameplay_world.h"
#include "platform/packages/car/car_camera.h"
#include "platform/packages/car/car_controller.h"
#include "platform/packages/car/car_settings.h"
#include "platform/packages/car/dashboard.h"
#include "platform/physics/colliders.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "player/touch_controls.h"
#include "player/travone_enter_exit_car.h"
#include "player/travone_enter_exit_player.h"

namespace testworld {

struct VehicleOptions {
    bool hudButtons = true;
    bool carCamera = true;
    bool dashboard = true;
    bool playerSide = true;
    // Whether the object carrying the GameManager and the HUD keeps its tag "GameManager" (the
    // level flow keeps working through its own references either way).
    bool gameManagerTagged = true;
    // A scene object with CarSettings (otherwise the defaults: key "f", keyboard).
    bool settings = false;
    // The car floats without gravity and its CarController is switched off, so its speed
    // stays exactly what a test sets (for the speed thresholds).
    bool coastingCar = false;
    outrider::PlayerType playerType = outrider::PlayerType::TPS;
};

class VehicleWorld {
public:
    explicit VehicleWorld(VehicleOptions options = {}) : options_(options) {
        engine::Engine& e = w.engine();
        e.beginWakeBatch();
        build(e);
        e.endWakeBatch();
        w.step(3);  // starts, then the car settles on the ground
    }

    GameplayWorld g;
    TestWorld& w = g.w;

    engine::Ref<engine::GameObject> ground, car, body, driver, carCameraObject, dashboardObject,
        settingsObject, tpsCamera;
    engine::Ref<engine::Rigidbody> carBody;
    engine::Ref<engine::CarController> controller;
    engine::Ref<engine::CarCamera> carCamera;
    engine::Ref<engine::Dashboard> dashboard;
    engine::Ref<engine::Text> speedText;
    engine::Ref<outrider::Travone_EnterExitCar> enterExit;
    engine::Ref<outrider::Travone_EnterExitPlayer> playerSide;
    engine::Ref<engine::Button> sitIn, getOut;
    engine::Ref<engine::CarSettings> settings;

    // Level 1 taken and started, its first objective done: the current one is "SitInCar".
    void startLevelOneAtTheCar() {
        g.takeLevel(0);
        w.click(*g.startButton);
        w.step(2);
        g.report("ReachMill");
    }
    outrider::LevelManager& level() { return *g.runningLevel(); }

    // Enters with the key and sits out the cool-down.
    void enterByKey() {
        w.tapKey("f");
        w.step();
        w.advance(1.1);
    }
    // Clicks the sit-in button and sits out the sequence's wait and the car's cool-down.
    void enterByButton() {
        w.click(*sitIn);
        w.advance(1.1);
        w.advance(1.1);
    }
    // Sets the car moving along its heading at `speed` m/s.
    void setCarSpeed(float speed) { carBody->setVelocity(car->transform().forward() * speed); }

private:
    void build(engine::Engine& e) {
        if (!options_.gameManagerTagged) g.gameManagerObject->setTag("Untagged");
        engine::GameObject& groundObject = e.createObject("Ground");
        groundObject.transform().setPosition({0.f, -0.5f, 0.f});
        groundObject.addComponent<engine::BoxCollider>().size = {200.f, 1.f, 200.f};
        ground = groundObject;

        if (options_.settings) {
            engine::GameObject& s = e.createObject("CarSettings");
            settings = s.addComponent<engine::CarSettings>();
            settingsObject = s;
        }

        if (options_.hudButtons) {
            engine::GameObject& sitObject =
                e.createObject("SitInCar", &g.playerControls->gameObject().transform());
            sitIn = sitObject.addComponent<engine::Button>();
            g.hud->SitInCar = sitIn;
            engine::GameObject& outObject =
                e.createObject("GetOutOfCar", &g.vehicleCanvas->gameObject().transform());
            getOut = outObject.addComponent<engine::Button>();
            g.hud->GetOutOfCar = getOut;
        }

        if (options_.carCamera) {
            engine::GameObject& rig = e.createObject("CarCameraRig");
            rig.setTag("travcam");
            rig.addComponent<engine::Camera>().depth = 1.f;
            carCamera = rig.addComponent<engine::CarCamera>();
            carCameraObject = rig;
        }

        if (options_.dashboard) {
            engine::GameObject& board = e.createObject("Dashboard");
            dashboard = board.addComponent<engine::Dashboard>();
            engine::GameObject& text = e.createObject("Speed", &board.transform());
            speedText = text.addComponent<engine::Text>();
            dashboard->speedText = speedText;
            dashboardObject = board;
        }

        engine::GameObject& c = e.createObject("Car");
        c.setTag("PlayerVehicle");
        c.transform().setPosition({1.f, options_.coastingCar ? 5.f : 0.75f, 5.5f});
        carBody = c.addComponent<engine::Rigidbody>();
        carBody->mass = 1200.f;
        carBody->useGravity = !options_.coastingCar;
        c.addComponent<engine::BoxCollider>().size = {2.f, 1.5f, 4.f};
        controller = c.addComponent<engine::CarController>();
        if (options_.coastingCar) controller->setEnabled(false);
        body = e.createObject("Body", &c.transform());
        engine::GameObject& d = e.createObject("Driver", &c.transform());
        d.setActive(false);
        driver = d;
        enterExit = c.addComponent<outrider::Travone_EnterExitCar>();
        enterExit->Driver = driver;
        car = c;

        if (options_.playerSide) {
            engine::GameObject& cam = e.createObject("TPSCamera");
            cam.addComponent<engine::Camera>();
            tpsCamera = cam;
            playerSide = g.player->addComponent<outrider::Travone_EnterExitPlayer>();
            playerSide->playerType = options_.playerType;
            playerSide->TPSCamera = tpsCamera;
        }
    }

    VehicleOptions options_;
};

}  // namespace testworld
