/*
 * Fails the running level when a collider tagged as the player enters the object's trigger, and
 * gives the content check a rule that reports such an object when it has no trigger collider.
 */
#include "combat/avoid_object.h"

#include <string>

#include "game_common/content_rules.h"
#include "mission/level_manager.h"
#include "platform/core/engine.h"

namespace outrider {

namespace {

// Content rule: the player can only touch the volume through a trigger collider.
void checkAvoidObject(const AvoidObject& self, engine::RuleReport& report) {
    if (!rules::hasTrigger(self.gameObject()))
        report.problem("", "AvoidObject on '" + self.gameObject().name() +
                               "' has no trigger collider, so the player can never touch it; "
                               "add a collider with isTrigger set");
}

}  // namespace

void AvoidObject::describe(engine::TypeInfo<AvoidObject>& t) {
    t.name("AvoidObject").rule(checkAvoidObject);
}

// The tag is read from the entering collider's own object, not from a parent. The volume's own
// object goes into the fail reason.
void AvoidObject::onTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    if (LevelManager* level = LevelManager::running(engine()))
        level->FailedBecause(failReasons::enteredArea(gameObject()));
}

}  // namespace outrider
