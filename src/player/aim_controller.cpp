/*
 * Flips a flag on each press and sets the neighbouring virtual button from the value the flag had
 * before the flip.
 */
#include "player/aim_controller.h"

#include "platform/core/engine.h"
#include "platform/packages/virtualinput/virtual_button.h"

namespace outrider {

namespace {

// Reports in the content check what `Aim` would otherwise only log as a warning when pressed.
void checkAimController(const AimController& self, engine::RuleReport& report) {
    if (!self.getComponent<engine::VirtualButton>())
        report.problem("", "AimController on '" + self.gameObject().name() +
                               "' has no VirtualButton beside it; the aim button presses it");
}

}  // namespace

void AimController::describe(engine::TypeInfo<AimController>& t) {
    t.name("AimController")
        .field("Aimed", &AimController::Aimed)
        .method("Aim", &AimController::Aim)
        .rule(checkAimController);
}

void AimController::Aim() {
    // Read before the flip, because the branch at the end goes by the old value; testing `Aimed`
    // there would swap the two states.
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

// Registers the name alone, as there are no fields or methods to describe.
void SwitchAimModeC::describe(engine::TypeInfo<SwitchAimModeC>& t) {
    t.name("SwitchAimModeC");
}

}  // namespace outrider
