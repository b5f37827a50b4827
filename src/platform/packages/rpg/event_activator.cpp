#include "platform/packages/rpg/event_activator.h"

#include "platform/core/engine.h"
#include "platform/core/type_registry.h"
#include "platform/packages/rpg/character_status.h"
#include "platform/packages/rpg/event_sequencer.h"

namespace engine {

namespace {

// Content rule: the activator has a sequence to begin, its own or one beside it.
void checkActivator(const EventActivator& self, RuleReport& report) {
    if (!self.sequencer && !self.getComponent<EventSequencer>())
        report.problem("sequencer", "EventActivator on '" + self.gameObject().name() +
                                        "' has no sequencer and no EventSequencer beside it");
}

}  // namespace

void EventActivator::describe(TypeInfo<EventActivator>& t) {
    t.name("EventActivator")
        .field("sequencer", &EventActivator::sequencer)
        .method("ActivateTrigger", &EventActivator::ActivateTrigger)
        .rule(checkActivator);
}

void EventActivator::ActivateTrigger() {
    EventSequencer* target = sequencer ? sequencer.get() : getComponent<EventSequencer>();
    if (!target) {
        engine().log().warning("EventActivator on '" + name() + "' has no sequencer to begin");
        return;
    }
    target->Begin();
}

void registerRpgTypes() {
    TypeRegistry& r = TypeRegistry::global();
    r.add<EventStep>();
    r.add<EventSequencer>();
    r.add<EventActivator>();
    // status
    r.add<CharacterStatus>();
    // bullets
    // AI
}

}  // namespace engine
