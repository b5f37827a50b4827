#include "player/travone_enter_exit_player.h"

#include <optional>

#include "mission/game_manager.h"
#include "mission/hud_popup_manager.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/packages/car/car_controller.h"
#include "platform/packages/car/car_settings.h"
#include "platform/packages/fader/screen_fader.h"
#include "platform/packages/riding/rider.h"
#include "platform/ui/canvas.h"
#include "player/travone_enter_exit_car.h"

namespace outrider {

namespace {

void setShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.get()) o->setActive(shown);
}

const HUD_PopupManager* sceneHud(const std::vector<engine::GameObject*>& roots) {
    for (engine::GameObject* root : roots)
        if (auto* h = root->getComponentInChildren<HUD_PopupManager>(true)) return h;
    return nullptr;
}

// Content rules: a ray of no length never finds a car, and a HUD without the sit-in button
// leaves only the key to get in (none on a phone).
void checkPlayer(const Travone_EnterExitPlayer& self, engine::RuleReport& report) {
    // The negated test also catches a length that is not a number, besides zero and negative ones.
    if (!(self.maxRayDistance > 0))
        report.problem("maxRayDistance", "the ray has no length; no car is ever in reach");
    const std::vector<engine::GameObject*>* roots = report.sceneRoots();
    if (!roots) return;
    if (const HUD_PopupManager* h = sceneHud(*roots); h && !h->SitInCar)
        report.warning("SitInCar",
                       "the HUD has no SitInCar button: only the enter/exit key "
                       "gets the player into a car, and a phone has none");
}

}  // namespace

void Travone_EnterExitPlayer::describe(engine::TypeInfo<Travone_EnterExitPlayer>& t) {
    using Self = Travone_EnterExitPlayer;
    t.name("Travone_EnterExitPlayer")
        .field("playerType", &Self::playerType)
        .field("rootOfPlayer", &Self::rootOfPlayer)
        .field("maxRayDistance", &Self::maxRayDistance)
        .field("rayHeight", &Self::rayHeight)
        .field("TPSCamera", &Self::TPSCamera)
        .field("gameManager", &Self::gameManager)
        .field("SitInCar", &Self::SitInCar)
        .field("showGui", &Self::showGui)
        .method("Sitin", &Self::Sitin)
        .method("startSitIn", &Self::startSitIn)
        .rule(checkPlayer);
}

void Travone_EnterExitPlayer::start() {
    if (!gameManager)
        if (engine::GameObject* tagged = engine().findWithTag("GameManager"))
            gameManager = tagged->getComponent<GameManager>();
    if (!rootOfPlayer) rootOfPlayer = transform().root().gameObject();

    if (engine::GameObject* travcam = engine().findWithTag("travcam")) travcam->setActive(false);

    // Depends on the game manager found above: the HUD is taken from the same object, and without
    // it `SitInCar` keeps the value it had.
    const HUD_PopupManager* hud =
        gameManager ? gameManager->gameObject().getComponent<HUD_PopupManager>() : nullptr;
    if (hud) SitInCar = hud->SitInCar;
    if (engine::Button* button = SitInCar.get())
        button->onClick.addListener(*this, &Travone_EnterExitPlayer::Sitin);
    else
        engine().log().info("no button");
}

void Travone_EnterExitPlayer::update() {
    hit2 = {};
    if (const engine::Physics* physics = engine().findService<engine::Physics>()) {
        const float height = playerType == PlayerType::TPS ? rayHeight : 0.f;
        if (std::optional<engine::RaycastHit> hit =
                physics->raycast(engine::Physics::forwardRay(transform(), height), maxRayDistance,
                                 engine::QueryTriggers::Ignore))
            hit2 = *hit;
    }

    const Travone_EnterExitCar* car = carInSight();
    // On the horse (or getting on or off it) nobody gets into a car: the rider sits in the
    // horse's tree, which the car would take over.
    const auto* rider = getComponent<engine::Rider>();
    if (!car || (rider && rider->isOnMount())) {
        setSitInButton(false);
        return;
    }
    // The button is an on-foot control: shown only while the player has the on-foot controls
    // (not during a scripted sequence, a quest offer or a pause).
    if (engine::Button* button = SitInCar.get(); button && !car->isPlayerIn)
        setSitInButton(onFootControlsShown());
    const engine::Input* input = engine().findService<engine::Input>();
    if (input && input->getKeyDown(engine::CarSettings::current(engine()).enterExitKey))
        sendAct(&hit2.gameObject()->transform());
}

void Travone_EnterExitPlayer::onEnable() {
    setShown(TPSCamera, true);
}

void Travone_EnterExitPlayer::onDisable() {
    // The player going away (its death removes it) leaves the on-foot camera where it is: it
    // is a scene object of its own, and hiding it with no car camera taking over would leave
    // no view of the world at all.
    if (!gameObject().removalPending()) setShown(TPSCamera, false);
    // Nobody on foot to press it: the player got into a car (and is hidden) or left.
    setSitInButton(false);
}

void Travone_EnterExitPlayer::onGUI(engine::Gui& gui) {
    if (!showGui) return;
    const engine::CarSettings& settings = engine::CarSettings::current(engine());
    if (settings.controllerType != engine::ControllerType::Keyboard) return;
    gui.label(promptRect(gui.screenWidth(), gui.screenHeight()), promptText(settings.enterExitKey));
}

std::string Travone_EnterExitPlayer::promptText(const std::string& key) {
    return "Press ''" + key + "'' key to Get In";
}

// The position scales with the screen while the size is fixed: a 1700 by 1200 screen gives 1700 -
// 1000 = 700 and 1200 - 1000 = 200, with 800 by 100 for the label.
engine::Rect Travone_EnterExitPlayer::promptRect(int screenWidth, int screenHeight) {
    const auto w = static_cast<float>(screenWidth);
    const auto h = static_cast<float>(screenHeight);
    return {w - w / 1.7f, h - h / 1.2f, 800.f, 100.f};
}

bool Travone_EnterExitPlayer::onFootControlsShown() const {
    const HUD_PopupManager* hud =
        gameManager ? gameManager->gameObject().getComponent<HUD_PopupManager>() : nullptr;
    if (!hud) return true;
    const engine::Canvas* controls = hud->PlayerControls.get();
    const engine::Canvas* screen = hud->HUD.get();
    return (!controls || controls->isActiveAndEnabled()) && (!screen || screen->enabled());
}

// The ray usually meets a collider on some part of the car, so the search goes upwards from there.
// sendAct() climbs the same way but looks for the CarController, which is why the two components
// belong on one object.
Travone_EnterExitCar* Travone_EnterExitPlayer::carInSight() const {
    const engine::GameObject* met = hit2.gameObject();
    return met ? met->getComponentInParent<Travone_EnterExitCar>() : nullptr;
}

void Travone_EnterExitPlayer::Sitin() {
    if (const GameManager* gm = gameManager.get()) engine().log().info(gm->gameObject().name());
    // Without a car in sight the sequence would only take the controls away.
    if (!carInSight()) return;
    // The car is fixed at the click. `hit2` is rewritten every frame, so reading it after the wait
    // could pick another car or none.
    startRoutine(SitCar(hit2.gameObject()->transform()));
}

void Travone_EnterExitPlayer::startSitIn() {
    if (!gameManager)
        if (engine::GameObject* tagged = engine().findWithTag("GameManager"))
            gameManager = tagged->getComponent<GameManager>();
    if (const engine::GameObject* met = hit2.gameObject()) sendAct(&met->transform());
}

engine::Routine Travone_EnterExitPlayer::SitCar(engine::Ref<engine::Transform> car) {
    const HUD_PopupManager* hud =
        gameManager ? gameManager->gameObject().getComponent<HUD_PopupManager>() : nullptr;
    if (hud) {
        if (engine::ScreenFader* fader = hud->fader.get()) {
            fader->fadeIn(1.0f);
            fader->fadeOut(2.0f);
        }
        // Only switched off here; the car's exit code enables this canvas again when the player
        // gets out.
        if (engine::Canvas* controls = hud->PlayerControls.get()) controls->setEnabled(false);
    }
    // A click at second 5 sends "Act" at second 6. If the car reference gives null by then,
    // sendAct() returns without doing anything.
    co_await engine::wait(1.0);
    sendAct(car.get());
    setSitInButton(false);
}

void Travone_EnterExitPlayer::sendAct(const engine::Transform* from) {
    if (!from) return;
    engine::CarController* car = from->gameObject().getComponentInParent<engine::CarController>();
    if (!car) return;
    // The root object is handed over, not this component's own object, because the car reparents
    // and hides what it receives and the whole player has to go along.
    engine().sendMessage(car->gameObject(), "Act", engine::Value(rootOfPlayer),
                         engine::SendOptions::DontRequireReceiver);
}

// update() calls this every frame without a car in sight, so the state is compared first and
// setActive() runs only on a change.
void Travone_EnterExitPlayer::setSitInButton(bool shown) {
    if (engine::Button* button = SitInCar.get();
        button && button->gameObject().activeSelf() != shown)
        button->gameObject().setActive(shown);
}

}  // namespace outrider
