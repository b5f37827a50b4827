#pragma once
// The event activator: what a "TriggerEvent" object carries so the player can set off its
// event. `ActivateTrigger()` begins the sequencer (`sequencer`, or the first EventSequencer on
// the same object when that is not set); a sequencer that is running, or that has run and is
// not repeatable, ignores it.
#include "platform/core/behaviour.h"
#include "platform/core/type_info.h"

namespace engine {

class EventSequencer;

class EventActivator : public Behaviour {
public:
    Ref<EventSequencer> sequencer;

    void ActivateTrigger();

    static void describe(TypeInfo<EventActivator>& t);
};

// Registers the toolkit's event types by name, once, before scene files are read.
void registerRpgTypes();

}  // namespace engine
