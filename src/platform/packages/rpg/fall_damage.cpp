/*
 * Watches a character controller and turns a long enough fall into damage and a hit effect.
 * lateUpdate keeps the time in the air and the height of the last ground, land hands both to
 * fallDamageFor at touchdown, and the result goes to the CharacterStatus beside it. Both limits,
 * time and height, must be exceeded before anything hurts.
 */
#include "platform/packages/rpg/fall_damage.h"

#include <climits>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/packages/rpg/character_status.h"
#include "platform/physics/character_controller.h"

namespace engine {

namespace {

// Content rule: the tracker reads a controller beside it and hurts a status beside it.
void checkTracker(const FallDamageTracker& self, RuleReport& report) {
    const std::string who = "FallDamageTracker on '" + self.gameObject().name() + "'";
    if (!self.getComponent<CharacterController>())
        report.problem("", who + " has no CharacterController beside it to watch");
    if (self.fallDamage.enable && !self.getComponent<CharacterStatus>())
        report.problem("fallDamage/enable",
                       who + " applies fall damage but has no CharacterStatus beside it");
}

}  // namespace

void FallDamage::describe(TypeInfo<FallDamage>& t) {
    t.name("FallDamage")
        .field("enable", &FallDamage::enable)
        .field("minSurviveFall", &FallDamage::minSurviveFall)
        .field("damageForSeconds", &FallDamage::damageForSeconds)
        .field("surviveHeight", &FallDamage::surviveHeight)
        .field("hitEffect", &FallDamage::hitEffect);
}

int fallDamageFor(const FallDamage& settings, float airTime, float drop) {
    // Written so that a NaN never hurts.
    if (!(airTime > settings.minSurviveFall) || !(drop > settings.surviveHeight)) return 0;
    // Only half the survivable time is taken off, so damage starts with a jump rather than from 0.
    // With minSurviveFall 1 and damageForSeconds 20, a 2 s fall gives (2 - 0.5) * 20 = 30, and one
    // just over 1 s about 10.
    const float damage =
        (airTime - settings.minSurviveFall / 2.f) * static_cast<float>(settings.damageForSeconds);
    if (!(damage > 0.f)) return 0;
    // This is 2^31, one above INT_MAX, which a float cannot hold exactly; converting a value this
    // large to int would be undefined.
    if (damage >= 2147483648.f) return INT_MAX;
    return static_cast<int>(damage);
}

void FallDamageTracker::describe(TypeInfo<FallDamageTracker>& t) {
    t.name("FallDamageTracker")
        .field("fallDamage", &FallDamageTracker::fallDamage)
        .rule(checkTracker);
}

void FallDamageTracker::lateUpdate() {
    const float height = transform().position().y;
    if (!controller_) controller_ = getComponent<CharacterController>();
    const CharacterController* controller = controller_.get();
    if (!fallDamage.enable || !controller || !controller->isActiveAndEnabled()) {
        // Switching off mid-fall forgets that fall, and watching later begins afresh at the height
        // of that moment.
        tracking_ = false;
        return;
    }
    if (!tracking_) {
        // A fall counts from where watching began (a player placed in the air falls from
        // there), and from the ground it last stood on after that.
        tracking_ = true;
        inAir_ = false;
        airTime_ = 0.f;
        startHeight_ = height;
    }
    if (controller->isGrounded()) {
        // Must come before the resets below, since land reads airTime_ and startHeight_.
        if (inAir_) land(height);
        inAir_ = false;
        airTime_ = 0.f;
        startHeight_ = height;
    } else {
        inAir_ = true;
        airTime_ += engine().time().deltaTime();
    }
}

void FallDamageTracker::land(float height) {
    // The drop runs from the last ground, not the top of a jump: leaving at 10 and landing at 4
    // gives 6, and landing higher gives a negative drop and no damage.
    const int damage = fallDamageFor(fallDamage, airTime_, startHeight_ - height);
    if (damage <= 0) return;
    // This can run the death routine, but removal waits for the end of the frame, so the transform
    // can still be read for the effect.
    if (auto* status = getComponent<CharacterStatus>()) status->fallDamage(damage);
    if (GameObject* effect = fallDamage.hitEffect.get())
        engine().instantiate(*effect, transform().position(), transform().rotation());
}

}  // namespace engine
