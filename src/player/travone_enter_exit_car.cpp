/*
 * Moves a player object into and out of a car and switches cameras, HUD canvases and car control
 * to match. Act() checks that the car is free, seats the player through GetIn() and then holds the
 * cool-down. Two paths lead out: update() calls GetOut() directly on the key, while GetOutofCar()
 * restores the HUD first and schedules GetOut() for later. Three flags tie these together:
 * `opened` allows an exit, `temp` blocks it during the cool-down, and `isPlayerIn` stays set until
 * GetOut() has really run.
 */
#include "player/travone_enter_exit_car.h"

#include <glm/gtc/quaternion.hpp>

#include "mission/game_manager.h"
#include "mission/hud_popup_manager.h"
#include "mission/level_manager.h"
#include "platform/app/app.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/packages/car/car_camera.h"
#include "platform/packages/car/car_controller.h"
#include "platform/packages/car/car_settings.h"
#include "platform/packages/car/dashboard.h"
#include "platform/packages/fader/screen_fader.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/canvas.h"

namespace outrider {

namespace {

// Below this speed (m/s) the exit key works; below the second the get-out button shows.
constexpr float kKeyExitSpeed = 0.5f;
// At 0.3 m/s the key already works but the button is still hidden; at 0.05 m/s both are available.
constexpr float kButtonExitSpeed = 0.1f;

void setShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.get()) o->setActive(shown);
}

void setCanvas(const engine::Ref<engine::Canvas>& canvas, bool enabled) {
    if (engine::Canvas* c = canvas.get()) c->setEnabled(enabled);
}

// The level is looked up at the moment of the report, so the objective goes to whichever level the
// game manager holds then.
void reportObjective(const engine::Ref<GameManager>& gameManager, const std::string& name) {
    GameManager* gm = gameManager.get();
    if (!gm) return;
    if (LevelManager* level = gm->levelManager.get()) level->TaskCompleted(name);
}

const HUD_PopupManager* sceneHud(const std::vector<engine::GameObject*>& roots) {
    for (engine::GameObject* root : roots)
        if (auto* h = root->getComponentInChildren<HUD_PopupManager>(true)) return h;
    return nullptr;
}

// Content rules: the car needs the CarController beside it (the player's key and sit-in
// button reach the car through it, and it drives), a Rigidbody (its speed is what the exits
// wait for), and a solid collider on it or below it for the player's ray to meet; the scene
// needs a driving camera and the HUD a get-out button. The driver model must not be the
// first child, which is hidden while the car is driven.
void checkCar(const Travone_EnterExitCar& self, engine::RuleReport& report) {
    const engine::GameObject& car = self.gameObject();
    if (!car.getComponent<engine::CarController>())
        report.problem("", "'" + car.name() +
                               "' has no CarController beside its Travone_EnterExitCar: the "
                               "player's key and sit-in button reach the car through it, so "
                               "nobody can get in");
    if (!car.getComponent<engine::Rigidbody>())
        report.problem("", "'" + car.name() + "' has no Rigidbody: the car cannot drive");
    // Triggers do not count, because the player's search ray is cast with QueryTriggers::Ignore
    // and passes through them.
    bool solid = false;
    for (const engine::Collider* c : car.getComponentsInChildren<engine::Collider>(true))
        if (!c->isTrigger) solid = true;
    if (!solid)
        report.problem("", "'" + car.name() +
                               "' has no solid collider on it or below it: the player's ray "
                               "never meets it, so nobody can get in");
    const engine::Transform* first = car.transform().child(0);
    if (self.Driver && first && first == &self.Driver->transform())
        report.warning("Driver",
                       "the Driver is the car's first child, which is hidden while "
                       "the car is driven: the driver never shows");
    // Without scene roots the camera and HUD cannot be judged, so the checks from here on are
    // skipped.
    const std::vector<engine::GameObject*>* roots = report.sceneRoots();
    if (!roots) return;
    bool camera = false;
    for (engine::GameObject* root : *roots)
        if (root->getComponentInChildren<engine::CarCamera>(true)) camera = true;
    if (!camera)
        report.warning("carCamera",
                       "the scene has no CarCamera: nobody sees the car being "
                       "driven");
    if (const HUD_PopupManager* h = sceneHud(*roots); h && !h->GetOutOfCar)
        report.warning("GetOutCar",
                       "the HUD has no GetOutOfCar button: only the enter/exit "
                       "key gets the player out, and a phone has none");
}

}  // namespace

// The method names are used as strings at run time: GetOutofCar() invokes "GetOut" and the
// player's component sends "Act". Rename a method and its callers' strings together.
void Travone_EnterExitCar::describe(engine::TypeInfo<Travone_EnterExitCar>& t) {
    using Self = Travone_EnterExitCar;
    t.name("Travone_EnterExitCar")
        .field("carController", &Self::carController)
        .field("carCamera", &Self::carCamera)
        .field("player", &Self::player)
        .field("dashboard", &Self::dashboard)
        .field("getOutPosition", &Self::getOutPosition)
        .field("Driver", &Self::Driver)
        .field("gameManager", &Self::gameManager)
        .field("GetOutCar", &Self::GetOutCar)
        .field("isPlayerIn", &Self::isPlayerIn)
        .field("opened", &Self::opened)
        .field("waitTime", &Self::waitTime)
        .field("temp", &Self::temp)
        .field("sitInObjectiveName", &Self::sitInObjectiveName)
        .field("GetOutObjectiveName", &Self::GetOutObjectiveName)
        .method("Act", &Self::Act)
        .method("GetIn", &Self::GetIn)
        .method("GetOut", &Self::GetOut)
        .method("GetOutofCar", &Self::GetOutofCar)
        .rule(checkCar);
}

// Expects the HUD manager on the same object as the GameManager. It is looked up on every call,
// and null means that the callers leave out their HUD steps.
HUD_PopupManager* Travone_EnterExitCar::hud() const {
    if (GameManager* gm = gameManager.get())
        return gm->gameObject().getComponent<HUD_PopupManager>();
    return nullptr;
}

void Travone_EnterExitCar::awake() {
    carController = getComponent<engine::CarController>();
    if (auto* camera = engine().findObjectOfType<engine::CarCamera>(true))
        carCamera = camera->gameObject();

    // The game manager must be found before the next step, since hud() reaches the HUD only
    // through it.
    if (engine::GameObject* tagged = engine().findWithTag("GameManager"))
        gameManager = tagged->getComponent<GameManager>();
    if (HUD_PopupManager* h = hud()) GetOutCar = h->GetOutOfCar;
    // Every car that finds the button adds its own listener, so one click reaches them all; the
    // `opened` test in GetOutofCar() makes the empty ones ignore it.
    if (engine::Button* button = GetOutCar.get())
        button->onClick.addListener(*this, &Travone_EnterExitCar::GetOutofCar);

    if (auto* board = engine().findObjectOfType<engine::Dashboard>(true))
        dashboard = board->gameObject();

    if (!getOutPosition) {
        // Made as a child of the car, so the exit point moves and turns with it. The quaternion
        // takes w first, so (1, 0, 0, 0) is no rotation.
        engine::GameObject& point = engine().createObject("Get Out Position", &transform());
        point.transform().setLocalPosition({-1.5f, 0.f, 0.f});
        point.transform().setLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
        getOutPosition = point.transform();
    }
}

void Travone_EnterExitCar::start() {
    if (dashboard) startRoutine(hideDashboardAtEndOfFrame());
}

// The dashboard keeps its scene state until the end of the frame in which start() ran, and is
// hidden only then.
engine::Routine Travone_EnterExitCar::hideDashboardAtEndOfFrame() {
    co_await engine::endOfFrame();
    setShown(dashboard, false);
}

// With neither a controller nor a body the speed is 0, which counts as standing still, so both
// exits stay possible.
float Travone_EnterExitCar::carSpeed() const {
    if (const engine::CarController* car = carController.get()) return car->speed();
    if (const auto* body = getComponent<engine::Rigidbody>()) return body->speed();
    return 0.f;
}

void Travone_EnterExitCar::update() {
    const float speed = carSpeed();
    if (opened && !temp && speed < kKeyExitSpeed) {
        const engine::Input* input = engine().findService<engine::Input>();
        if (input && input->getKeyDown(engine::CarSettings::current(engine()).enterExitKey)) {
            GetOut();
            temp = false;
            opened = false;
            // The key exit has no fade and reports nothing, but the player is on foot again.
            showOnFoot();
        }
    }

    // Only the occupied car drives the get-out button; an empty one hides it once.
    if (engine::Button* button = GetOutCar.get()) {
        // This runs after the key exit above, which clears `opened`, so leaving by key hides the
        // button in the same frame.
        if (opened) {
            button->gameObject().setActive(speed < kButtonExitSpeed);
            drivesGetOutButton_ = true;
        } else if (drivesGetOutButton_) {
            button->gameObject().setActive(false);
            drivesGetOutButton_ = false;
        }
    }

    // Repeated each frame, so an empty car loses control again even if something else switched it
    // on.
    if (!isPlayerIn)
        if (engine::CarController* car = carController.get()) car->canControl = false;
}

engine::Routine Travone_EnterExitCar::Act(engine::Ref<engine::GameObject> who) {
    // Refused while occupied, entering or being left: the seated player stays the one put out.
    if (opened || temp || isPlayerIn) co_return;
    player = who;
    if (!player)
        if (engine::GameObject* tagged = engine().findWithTag("Player")) player = *tagged;
    if (!player) {
        engine().log().warning("Travone_EnterExitCar on '" + name() + "': no player to enter");
        co_return;
    }
    // GetIn() sets `isPlayerIn` first and nothing waits before the flags below are set, so a
    // second "Act" in the same frame is already refused. With a waitTime of 1, an entry at second
    // 10 can be undone from about second 11.
    GetIn();
    temp = true;
    opened = true;
    co_await engine::wait(waitTime);
    temp = false;
}

void Travone_EnterExitCar::GetIn() {
    isPlayerIn = true;
    auto* camera = carCamera ? carCamera->getComponent<engine::CarCamera>() : nullptr;
    engine::CarController* car = carController.get();
    if (camera && car) camera->setPlayerCar(*car);
    setShown(carCamera, true);
    if (camera) {
        camera->cameraSwitchCount = 10;
        camera->changeCamera();
    }

    // Picked before the player is put under the car; in a car without children the player itself
    // would otherwise be the first child. The object is remembered because the child order may
    // differ by the time of the exit.
    if (engine::Transform* first = transform().child(0)) {
        hiddenPart_ = first->gameObject();
        first->gameObject().setActive(false);
    }

    if (camera && car) camera->setPlayerCar(*car);

    // The player rides along as a hidden child of the car. Deactivating it also stops its
    // Travone_EnterExitPlayer, whose onDisable() hides the on-foot camera and the sit-in button.
    if (engine::GameObject* p = player.get()) {
        p->transform().setParent(&transform(), false);
        p->transform().setLocalPosition({0.f, 0.f, 0.f});
        p->transform().setLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
        p->setActive(false);
    }

    if (car) car->canControl = true;
    setShown(Driver, true);

    if (HUD_PopupManager* h = hud()) setCanvas(h->VehicleCanvas, true);

    reportObjective(gameManager, sitInObjectiveName);

    if (engine::GameObject* board = dashboard.get()) {
        board->setActive(true);
        if (auto* d = board->getComponent<engine::Dashboard>(); d && car) d->bindVehicle(*car);
    }

    if (engine::App* app = engine().findService<engine::App>()) app->setCursorLocked(false);
}

void Travone_EnterExitCar::putPlayerOut() {
    engine::GameObject* p = player.get();
    if (!p) return;
    engine::Transform& t = p->transform();
    // Detached first, so the player no longer follows the car. Without an exit point it stays
    // where it is and is only set upright: angles of (10, 90, 5) become (0, 90, 0).
    t.setParent(nullptr);
    if (const engine::Transform* at = getOutPosition.get()) {
        t.setPosition(at->position());
        t.setRotation(at->rotation());
    }
    // Upright: only the heading is kept.
    const glm::vec3 euler = t.eulerAngles();
    t.setEulerAngles({0.f, euler.y, 0.f});
}

// Shared by both exits, and it leaves `opened`, the hidden car part and the HUD canvases to its
// callers. The player is moved before it is shown, so it appears at the exit point, and the
// driving camera is hidden before the player's onEnable() shows the on-foot one.
void Travone_EnterExitCar::GetOut() {
    isPlayerIn = false;
    putPlayerOut();
    setShown(Driver, false);

    setShown(carCamera, false);
    setShown(player, true);
    if (engine::CarController* car = carController.get()) {
        car->canControl = false;
        if (!engine::CarSettings::current(engine()).keepEnginesAlive) car->engineRunning = false;
    }

    setShown(dashboard, false);
}

void Travone_EnterExitCar::showOnFoot() {
    setShown(hiddenPart_, true);
    if (HUD_PopupManager* h = hud()) {
        setCanvas(h->VehicleCanvas, false);
        setCanvas(h->PlayerControls, true);
    }
}

void Travone_EnterExitCar::GetOutofCar() {
    // Written as a negated comparison, so a speed that is not a number also refuses the exit.
    if (!opened || temp || !(carSpeed() < kButtonExitSpeed)) return;
    setShown(hiddenPart_, true);

    HUD_PopupManager* h = hud();
    if (h) {
        if (engine::ScreenFader* fader = h->fader.get()) fader->fadeIn(1.0f);
        setCanvas(h->VehicleCanvas, false);
        if (engine::ScreenFader* fader = h->fader.get()) fader->fadeOut(2.0f);
    }

    // The transfer waits while the rest happens now. After a click at second 20, `opened` is false
    // at once, so a second click or the key does nothing; `isPlayerIn` stays true until second 21,
    // so a new "Act" is refused until the player is out.
    invoke("GetOut", 1.0f);

    temp = false;
    opened = false;
    if (h) setCanvas(h->PlayerControls, true);

    reportObjective(gameManager, GetOutObjectiveName);
}

}  // namespace outrider
