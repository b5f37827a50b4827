/*
 * Lets content react to shared integer event variables: a raiser stores a value in the engine's
 * GlobalConditions record, and a watcher compares it with a threshold and acts on a target object.
 * The two sides never call each other; the record is their only link, so a watcher notices a
 * change only when its own check runs, at start or per frame. The content rules test ids with the
 * same validEventId as the runtime code, and also look for a raiser that could satisfy each
 * watcher.
 */
#include "checkpoints/global_condition.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace outrider {

namespace {

void checkGlobalCondition(const GlobalConditionC& self, engine::RuleReport& report) {
    const std::string who = "GlobalConditionC on '" + self.gameObject().name() + "'";
    if (!GlobalConditionC::validEventId(self.eventId))
        report.problem("eventId", who + ": eventId " + std::to_string(self.eventId) +
                                      " is outside 0 to 19, so its condition never holds; "
                                      "pick one of the twenty event variables");
    // Nothing else in the game writes the event variables: a watch whose event no raiser in
    // the scene lifts to its threshold never fires.
    if (const std::vector<engine::GameObject*>* roots = report.sceneRoots();
        roots && GlobalConditionC::validEventId(self.eventId)) {
        // Mirrors the test in check(): for conditionValue 2, a raiser of the same event with value
        // 1 is not enough, while 2 or 3 is.
        const auto raisesFarEnough = [&](const GlobalEventRaiser* r) {
            return r->eventId == self.eventId && r->value >= self.conditionValue;
        };
        bool raised = false;
        for (engine::GameObject* root : *roots) {  // inactive parts too: levels start hidden
            const auto raisers = root->getComponentsInChildren<GlobalEventRaiser>(true);
            raised = std::any_of(raisers.begin(), raisers.end(), raisesFarEnough);
            if (raised) break;
        }
        if (!raised)
            report.warning("eventId", who + " waits for event " + std::to_string(self.eventId) +
                                          " to reach " + std::to_string(self.conditionValue) +
                                          ", but no GlobalEventRaiser in the scene raises it "
                                          "that far, so it never acts; add one and call its "
                                          "Raise");
    }
    // Only Spawn is reported here; check() also skips the other actions when the target is null.
    if (self.eventAction == EvAction::Spawn && !self.targetObject)
        report.warning("targetObject", who +
                                           " spawns but has no targetObject, so nothing is "
                                           "spawned; assign the template to copy");
}

}  // namespace

void GlobalConditionC::describe(engine::TypeInfo<GlobalConditionC>& t) {
    t.name("GlobalConditionC")
        .field("eventId", &GlobalConditionC::eventId)
        .field("conditionValue", &GlobalConditionC::conditionValue)
        .field("targetObject", &GlobalConditionC::targetObject)
        .field("eventAction", &GlobalConditionC::eventAction)
        .field("sendMsgTo", &GlobalConditionC::sendMsgTo)
        .field("keepUpdate", &GlobalConditionC::keepUpdate)
        .field("checkFromStart", &GlobalConditionC::checkFromStart)
        .field("destroyWhenPass", &GlobalConditionC::destroyWhenPass)
        .rule(checkGlobalCondition);
}

void GlobalConditionC::start() {
    if (!validEventId(eventId))
        engine().log().error("GlobalConditionC on '" + name() + "': eventId " +
                             std::to_string(eventId) + " is outside 0 to 19");
    // An event raised before this object started, even in an earlier scene, is acted on here at
    // once.
    if (checkFromStart) check();
}

void GlobalConditionC::update() {
    if (keepUpdate) check();
}

void GlobalConditionC::check() {
    // Once the condition has held with destroyWhenPass, the object is going at the end of
    // the frame; the update of the same frame must not act a second time.
    if (leaving_ || !validEventId(eventId)) return;
    engine::Engine& e = engine();
    // A threshold, not an equality: with conditionValue 2, a variable at 1 returns here, while 2
    // and 5 both go on. Nothing records that the action ran, so with keepUpdate on and
    // destroyWhenPass off it repeats every frame while the value stays high enough.
    if (e.record<GlobalConditions>().eventVar[static_cast<std::size_t>(eventId)] < conditionValue)
        return;

    // The message is optional on both sides: an empty name sends nothing, and a target without a
    // matching receiver is accepted.
    auto message = [&](engine::GameObject& to) {
        if (!sendMsgTo.empty())
            e.sendMessage(to, sendMsgTo, {}, engine::SendOptions::DontRequireReceiver);
    };
    engine::GameObject* target = targetObject.get();
    switch (eventAction) {
        case EvAction::Spawn:
            // The copy takes this object's position and rotation, not the template's, and the
            // message goes to the copy.
            if (target)
                message(e.instantiate(*target, transform().position(), transform().rotation()));
            break;
        case EvAction::Enable:
            if (target) {
                // Switched on before the message, so the target is already active when it is told.
                target->setActive(true);
                message(*target);
            }
            break;
        case EvAction::Delete:
            if (target) e.destroy(*target);
            break;
        case EvAction::Disable:  // like Delete, no message: the target is going out of play
            if (target) target->setActive(false);
            break;
        case EvAction::None:
            if (target) message(*target);
            break;
    }
    // Reached even when the target was null, so the watcher removes itself once its condition
    // holds, whether or not anything was acted on.
    if (destroyWhenPass) {
        // The flag makes check() return early from now on, which matters when start() has just
        // acted and update() follows with keepUpdate set.
        leaving_ = true;
        e.destroy(gameObject());
    }
}

namespace {

void checkRaiser(const GlobalEventRaiser& self, engine::RuleReport& report) {
    if (!GlobalConditionC::validEventId(self.eventId))
        report.problem("eventId", "GlobalEventRaiser on '" + self.gameObject().name() +
                                      "': eventId " + std::to_string(self.eventId) +
                                      " is outside 0 to 19, so it raises nothing; pick one of "
                                      "the twenty event variables");
}

}  // namespace

void GlobalEventRaiser::describe(engine::TypeInfo<GlobalEventRaiser>& t) {
    t.name("GlobalEventRaiser")
        .field("eventId", &GlobalEventRaiser::eventId)
        .field("value", &GlobalEventRaiser::value)
        .method("Raise", &GlobalEventRaiser::Raise)
        .rule(checkRaiser);
}

// Overwrites the variable rather than keeping the highest value: raising 3 and then 1 leaves 1,
// and a watcher with conditionValue 2 that checks only afterwards does not act.
void GlobalEventRaiser::Raise() {
    if (!GlobalConditionC::validEventId(eventId)) {
        // Logged once per component, so repeated calls with a bad id do not flood the log.
        if (!reported_)
            engine().log().error("GlobalEventRaiser on '" + name() + "': eventId " +
                                 std::to_string(eventId) + " is outside 0 to 19");
        reported_ = true;
        return;
    }
    // The range check above keeps this index inside the array of twenty.
    engine().record<GlobalConditions>().eventVar[static_cast<std::size_t>(eventId)] = value;
    engine().log().info("event " + std::to_string(eventId) + " raised to " + std::to_string(value));
}

}  // namespace outrider
