/*
 * Turns trigger entries into level changes: a rival at the finish fails the running level, and the
 * player's arrival swaps two environment objects after a delay. Both handlers filter by tag, so
 * other objects change nothing in the level. The finish acts through a cached LevelManager
 * reference, while the swap runs as a delayed call by name. The rules attached in the describe
 * functions report incomplete wiring.
 */
#include "checkpoints/level_zones.h"

#include "game_common/content_rules.h"
#include "mission/level_manager.h"
#include "platform/core/engine.h"

namespace outrider {

namespace {

void checkRaceDestination(const RaceDestination& self, engine::RuleReport& report) {
    if (!rules::hasTrigger(self.gameObject()))
        report.problem("", "RaceDestination on '" + self.gameObject().name() +
                               "' has no trigger collider, so no rival can reach the finish; "
                               "add a collider with isTrigger set");
}

void checkChangeenv(const changeenv& self, engine::RuleReport& report) {
    const std::string who = "changeenv on '" + self.gameObject().name() + "'";
    if (!rules::hasTrigger(self.gameObject()))
        report.problem("", who +
                               " has no trigger collider, so the player can never set off the "
                               "swap; add a collider with isTrigger set");
    // Only a warning, as is the one for env2: st() tests each reference by itself, so the other
    // half of the swap still works.
    if (!self.env1)
        report.warning("env1", who +
                                   " has no env1, so nothing is hidden on arrival; assign "
                                   "the environment to hide");
    if (!self.env2)
        report.warning("env2", who +
                                   " has no env2, so nothing is shown on arrival; assign "
                                   "the environment to show");
}

}  // namespace

// ---- RaceDestination ----

void RaceDestination::describe(engine::TypeInfo<RaceDestination>& t) {
    t.name("RaceDestination").field("LM", &RaceDestination::LM).rule(checkRaceDestination);
}

void RaceDestination::start() {
    LM = LevelManager::running(engine());
}

void RaceDestination::onTriggerEnter(engine::Collider& other) {
    engine::Engine& e = engine();
    e.log().info(other.gameObject().name());
    if (!other.gameObject().compareTag("Rival")) return;
    // Covers a manager that start() did not find; once found, it is kept for later arrivals.
    if (!LM) LM = LevelManager::running(e);
    if (!LM) {
        e.log().warning("RaceDestination: no running level to fail");
        return;
    }
    LM->FailedBecause(failReasons::rivalFinishedFirst(other.gameObject()));
}

// ---- changeenv ----

void changeenv::describe(engine::TypeInfo<changeenv>& t) {
    t.name("changeenv")
        .field("tagname", &changeenv::tagname)
        .field("env1", &changeenv::env1)
        .field("env2", &changeenv::env2)
        .method("st", &changeenv::st)
        .rule(checkChangeenv);
}

void changeenv::onTriggerEnter(engine::Collider& other) {
    const engine::GameObject& o = other.gameObject();
    // The string must match the name registered in describe(), so rename both together. Repeated
    // runs are harmless because st() sets fixed states instead of toggling.
    if (o.compareTag("Player") || o.compareTag("PlayerVehicle")) invoke("st", 0.5f);
}

void changeenv::st() {
    if (env1) env1->setActive(false);
    if (env2) env2->setActive(true);
}

}  // namespace outrider
