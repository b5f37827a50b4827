/*
 * Writes a configured value into one of the engine's shared event variables when Raise is called,
 * and reports an id that names no variable both in the content check and at run time. Watchers are
 * not notified; they see the value at their next check.
 */
#include "checkpoints/global_event_raiser.h"

#include <string>

#include "checkpoints/global_condition.h"
#include "platform/core/engine.h"

namespace outrider {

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

void GlobalEventRaiser::Raise() {
    // Must come before the store below, which indexes the array without a check of its own.
    if (!GlobalConditionC::validEventId(eventId)) {
        if (!reported_)
            engine().log().error("GlobalEventRaiser on '" + name() + "': eventId " +
                                 std::to_string(eventId) + " is outside 0 to 19");
        // Stays set for the component's lifetime, so later bad calls return silently.
        reported_ = true;
        return;
    }
    // Replaces the old value, so a raiser with value 0 resets the event.
    engine().record<GlobalConditions>().eventVar[static_cast<std::size_t>(eventId)] = value;
    engine().log().info("event " + std::to_string(eventId) + " raised to " + std::to_string(value));
}

}  // namespace outrider
