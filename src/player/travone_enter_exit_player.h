#pragma once
// Travone_EnterExitPlayer: sits on the on-foot player and looks for a car in front of it.
// Every frame it casts a ray straight ahead; while the ray meets a car nobody sits in, the
// HUD's sit-in button shows (with the on-foot controls only), and the button or the enter/exit
// key sends that car "Act". While live it shows the on-foot camera (`TPSCamera`). The ray's
// rules, the horse, the key prompt and what happens at entry and death are in the folder's
// README ("Cars").
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/core/routine.h"
#include "platform/core/type_registry.h"
#include "platform/physics/physics.h"
#include "platform/ui/gui.h"
#include "platform/ui/rect.h"
#include "platform/ui/selectable.h"

namespace outrider {

class GameManager;
class Travone_EnterExitCar;

enum class PlayerType { FPS = 0, TPS = 1 };

}  // namespace outrider

namespace engine {
template <>
struct EnumNames<outrider::PlayerType> {
    static constexpr std::string_view names[] = {"FPS", "TPS"};
};
}  // namespace engine

namespace outrider {

class Travone_EnterExitPlayer : public engine::Behaviour {
public:
    // With TPS the search ray starts `rayHeight` above the player's position.
    PlayerType playerType = PlayerType::FPS;
    // What is handed to the car: the root of this object's hierarchy when not set.
    engine::Ref<engine::GameObject> rootOfPlayer;
    // Length of the forward search ray.
    float maxRayDistance = 2.0f;
    // Ray start height for TPS.
    float rayHeight = 1.0f;
    // The on-foot camera, shown while this component is live.
    engine::Ref<engine::GameObject> TPSCamera;
    // Found by the tag "GameManager" at start when not set.
    engine::Ref<GameManager> gameManager;
    // The HUD's SitInCar button, found at start.
    engine::Ref<engine::Button> SitInCar;
    // Enables the keyboard prompt label.
    bool showGui = false;
    // Runtime state: the last forward ray result (no collider when it met nothing).
    engine::RaycastHit hit2;

    void start() override;
    void update() override;
    void onEnable() override;
    void onDisable() override;
    void onGUI(engine::Gui& gui) override;

    // The HUD sit-in button's click handler: starts the SitCar sequence for the car the last
    // ray met, and writes the GameManager object's name to the debug log.
    void Sitin();
    // Enters the car the last ray met at once, without fade.
    void startSitIn();

    // The fade, the wait and "Act" for the car `car` (or the car above it).
    engine::Routine SitCar(engine::Ref<engine::Transform> car);

    // The keyboard prompt's text for `key`, and its rectangle on a screen of the given size.
    static std::string promptText(const std::string& key);
    static engine::Rect promptRect(int screenWidth, int screenHeight);

    // The car the last ray met, or null.
    Travone_EnterExitCar* carInSight() const;

    static void describe(engine::TypeInfo<Travone_EnterExitPlayer>& t);

private:
    // Whether the HUD gives the player the on-foot controls (true without a HUD).
    bool onFootControlsShown() const;
    // Sends "Act" with `rootOfPlayer` to the object of the CarController on `from` or above it.
    void sendAct(const engine::Transform* from);
    void setSitInButton(bool shown);
};

}  // namespace outrider
