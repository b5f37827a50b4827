#include "checkpoints/race_destination.h"

#include "mission/level_manager.h"
#include "platform/core/engine.h"

namespace outrider {

namespace {

LevelManager* runningLevel(engine::Engine& e) {
    engine::GameObject* level = e.findWithTag("LevelManager");
    return level ? level->getComponent<LevelManager>() : nullptr;
}

// Whether the object carries an enabled trigger collider, what its contacts come through.
bool hasTrigger(const engine::GameObject& o) {
    for (const engine::Collider* c : o.getComponents<engine::Collider>())
        if (c->isTrigger && c->enabled()) return true;
    return false;
}

void checkRaceDestination(const RaceDestination& self, engine::RuleReport& report) {
    if (!hasTrigger(self.gameObject()))
        report.problem("", "RaceDestination on '" + self.gameObject().name() +
                               "' has no trigger collider, so no rival can reach the finish; "
                               "add a collider with isTrigger set");
}

}  // namespace

void RaceDestination::describe(engine::TypeInfo<RaceDestination>& t) {
    t.name("RaceDestination").field("LM", &RaceDestination::LM).rule(checkRaceDestination);
}

void RaceDestination::start() {
    LM = runningLevel(engine());
}

void RaceDestination::onTriggerEnter(engine::Collider& other) {
    engine::Engine& e = engine();
    e.log().info(other.gameObject().name());
    if (!other.gameObject().compareTag("Rival")) return;
    if (!LM) LM = runningLevel(e);
    if (!LM) {
        e.log().warning("RaceDestination: no running level to fail");
        return;
    }
    LM->Failed();
}

}  // namespace outrider
