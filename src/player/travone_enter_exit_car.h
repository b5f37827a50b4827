#pragma once
// Travone_EnterExitCar: sits on every drivable car, beside its CarController, and moves the
// on-foot player into and out of it: entering on "Act" (a message sent by name with the player
// object), leaving by the enter/exit key or the HUD's get-out button. Every reference (the HUD
// and its widgets, the game manager and its running level, the driving camera, the dashboard,
// the player) is optional: a missing one leaves its step out. Entry, the two ways out, the
// cool-down and several cars in one scene are in the folder's README ("Cars").
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/core/routine.h"
#include "platform/core/type_registry.h"
#include "platform/ui/selectable.h"

namespace engine {
class CarController;
}  // namespace engine

namespace outrider {

class GameManager;
class HUD_PopupManager;

class Travone_EnterExitCar : public engine::Behaviour {
public:
    // The car being driven: the CarController on this object, found when created.
    engine::Ref<engine::CarController> carController;
    // The driving camera rig: the object of the scene's CarCamera, found when created.
    engine::Ref<engine::GameObject> carCamera;
    // Runtime state: the on-foot player that entered, set by Act.
    engine::Ref<engine::GameObject> player;
    // The driving dashboard UI: the object of the scene's Dashboard, if any.
    engine::Ref<engine::GameObject> dashboard;
    // Where the player is put on exit; created when the component is created if not set.
    engine::Ref<engine::Transform> getOutPosition;
    // The seated driver model, shown while driving.
    engine::Ref<engine::GameObject> Driver;
    // Found by the tag "GameManager" when created.
    engine::Ref<GameManager> gameManager;
    // The HUD's GetOutOfCar button, found when created.
    engine::Ref<engine::Button> GetOutCar;
    // Runtime state.
    bool isPlayerIn = false;  // the player is in this car
    bool opened = false;      // an entry has happened and no exit yet
    // Seconds during which a new entry or exit is refused after entering.
    float waitTime = 1.0f;
    // Runtime state: an entry is in progress (the cool-down).
    bool temp = false;
    std::string sitInObjectiveName = "SitInCar";
    std::string GetOutObjectiveName = "GetOutofCar";

    void awake() override;
    void start() override;
    void update() override;

    // Enters this car with `who` (the object tagged "Player" when it names nothing). Started
    // by the message "Act".
    engine::Routine Act(engine::Ref<engine::GameObject> who);
    // The two halves of the transfer.
    void GetIn();
    void GetOut();
    // The HUD's get-out button: exit with fade and objective, only while the car is occupied,
    // past its cool-down and slower than 0.1 m/s.
    void GetOutofCar();

    // The car's speed in m/s: what the 0.5 and 0.1 thresholds compare with (the rigid body's
    // speed; 0 without a body).
    float carSpeed() const;

    static void describe(engine::TypeInfo<Travone_EnterExitCar>& t);

private:
    HUD_PopupManager* hud() const;
    // The player object leaves the car (the part of GetOut that touches the player).
    void putPlayerOut();
    // The HUD and car body back to "on foot", with no fade.
    void showOnFoot();
    engine::Routine hideDashboardAtEndOfFrame();

    // The car part hidden on entry (its first child then), shown again on exit.
    engine::Ref<engine::GameObject> hiddenPart_;
    // Whether this car is the one that last set the get-out button (or has not yet hidden it).
    bool drivesGetOutButton_ = true;
};

}  // namespace outrider
