/*
 * Holds the trigger handlers of the two hazard areas and the content rules that check them. Both
 * handlers filter on the tag of the entering collider's own object, then act at once: one passes
 * damage to that object's status, the other fails the running level. Neither keeps any state
 * between entries, so each entry is handled afresh.
 */
#include "combat/hazard_areas.h"

#include <string>

#include "game_common/content_rules.h"
#include "mission/level_manager.h"
#include "platform/core/engine.h"
#include "platform/packages/rpg/character_status.h"

namespace outrider {

namespace {

// Content rule: the player can only enter the area through a trigger collider.
void checkDamageArea(const DamageAreaC& self, engine::RuleReport& report) {
    // Without a trigger collider onTriggerEnter would have nothing to set it off, so this counts
    // as a problem and not a warning.
    if (!rules::hasTrigger(self.gameObject()))
        report.problem("", "DamageAreaC on '" + self.gameObject().name() +
                               "' has no trigger collider, so the player can never enter it; "
                               "add a collider with isTrigger set");
}

// Content rule: the player can only touch the volume through a trigger collider.
void checkAvoidObject(const AvoidObject& self, engine::RuleReport& report) {
    if (!rules::hasTrigger(self.gameObject()))
        report.problem("", "AvoidObject on '" + self.gameObject().name() +
                               "' has no trigger collider, so the player can never touch it; "
                               "add a collider with isTrigger set");
}

}  // namespace

// ---- DamageAreaC ----

void DamageAreaC::describe(engine::TypeInfo<DamageAreaC>& t) {
    t.name("DamageAreaC").field("damage", &DamageAreaC::damage).rule(checkDamageArea);
}

void DamageAreaC::onTriggerEnter(engine::Collider& other) {
    engine::GameObject& entering = other.gameObject();
    if (!entering.compareTag("Player")) return;
    if (auto* status = entering.getComponent<engine::CharacterStatus>()) {
        // The second argument is the element, fixed at 0 here; only the amount comes from content.
        status->onDamage(damage, 0);
        // Leaves before the warning below, which is for a tagged object that has no status.
        return;
    }
    engine().log().warning("DamageAreaC on '" + name() + "': '" + entering.name() +
                           "' has no CharacterStatus to take the damage");
}

// ---- AvoidObject ----

void AvoidObject::describe(engine::TypeInfo<AvoidObject>& t) {
    t.name("AvoidObject").rule(checkAvoidObject);
}

void AvoidObject::onTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    // The level is looked up on each entry and may be null, in which case the entry has no effect.
    if (LevelManager* level = LevelManager::running(engine()))
        level->FailedBecause(failReasons::enteredArea(gameObject()));
}

}  // namespace outrider
