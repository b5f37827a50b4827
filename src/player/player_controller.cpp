/*
 * Implements the player's small components. Most only register their fields, PlayerController
 * records a start point, and AimController turns presses into states of the VirtualButton beside
 * it. The content rule and Aim both test for that button: the rule reports the gap, and Aim warns
 * and carries on without it.
 */
#include "player/player_controller.h"

#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/packages/joystick/joystick.h"
#include "platform/packages/virtualinput/virtual_button.h"

namespace outrider {

namespace {

void checkAimController(const AimController& self, engine::RuleReport& report) {
    if (!self.getComponent<engine::VirtualButton>())
        report.problem("", "AimController on '" + self.gameObject().name() +
                               "' has no VirtualButton beside it; the aim button presses it");
}

}  // namespace

// ---- PlayerController ----

void PlayerController::describe(engine::TypeInfo<PlayerController>& t) {
    t.name("PlayerController")
        .field("MaxRay", &PlayerController::MaxRay)
        .field("offset", &PlayerController::offset);
}

void PlayerController::start() {
    // Taken once, so later movement does not shift it. A position of (2, 0, 5) with an offset of
    // (0, 1, 0) gives (2, 1, 5).
    startP = transform().position() + offset;
}

// ---- Movement ----

void Movement::describe(engine::TypeInfo<Movement>& t) {
    t.name("Movement").field("speed", &Movement::speed).field("moveJoy", &Movement::moveJoy);
}

// ---- AimController ----

void AimController::describe(engine::TypeInfo<AimController>& t) {
    t.name("AimController")
        .field("Aimed", &AimController::Aimed)
        .method("Aim", &AimController::Aim)
        .rule(checkAimController);
}

void AimController::Aim() {
    // The old value is kept because Aimed flips before the button is looked up, and the choice at
    // the end goes by what it was.
    const bool wasAimed = Aimed;
    Aimed = !Aimed;
    auto* button = getComponent<engine::VirtualButton>();
    if (!button) {
        engine().log().warning("AimController on '" + name() +
                               "' has no VirtualButton beside it to press");
        return;
    }
    if (wasAimed)
        button->setDownState();
    else
        button->setUpState();
}

// ---- SwitchAimModeC ----

void SwitchAimModeC::describe(engine::TypeInfo<SwitchAimModeC>& t) {
    t.name("SwitchAimModeC");
}

}  // namespace outrider
