/*
 * Fails the running level when a collider tagged "Rival" enters this object's trigger volume.
 * start() looks up the level manager, and onTriggerEnter() uses that reference to report the
 * failure, naming the rival in the reason.
 */
#include "checkpoints/race_destination.h"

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

}  // namespace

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
    // The reference can be empty if no level was running at start(), so it is looked up once more;
    // only if that also fails is the arrival dropped.
    if (!LM) LM = LevelManager::running(e);
    if (!LM) {
        e.log().warning("RaceDestination: no running level to fail");
        return;
    }
    LM->FailedBecause(failReasons::rivalFinishedFirst(other.gameObject()));
}

}  // namespace outrider
