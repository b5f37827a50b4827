#pragma once
// GlobalEventRaiser: what content raises a game-wide event variable with, so the
// GlobalConditionC watching it acts. `Raise()` sets `GlobalConditions::eventVar[eventId]` to
// `value`; anything that calls operations by name can call it: a CallAFunction checkpoint
// (the raiser sits on the level object, which the checkpoint's message reaches), an event
// sequence's Call step or `onFinished`, a button.
//
// The variables are the engine's GlobalConditions, which GlobalConditionC reads: they keep
// their values for the engine's whole run, across levels and scene loads, so a level played
// again finds its event already raised.
//
// An `eventId` outside 0 to 19 names no variable: `Raise()` writes one error line
// ("GlobalEventRaiser on '<object>': eventId <id> is outside 0 to 19") and raises nothing, and
// the checker reports it as a problem.
#include "platform/core/behaviour.h"
#include "platform/core/type_info.h"

namespace outrider {

class GlobalEventRaiser : public engine::Behaviour {
public:
    // Index into GlobalConditions::eventVar, 0 to 19.
    int eventId = 1;
    // The value the variable gets; a GlobalConditionC acts once it is at least its
    // conditionValue.
    int value = 1;

    void Raise();

    static void describe(engine::TypeInfo<GlobalEventRaiser>& t);

private:
    // Runtime state: the out-of-range line was written.
    bool reported_ = false;
};

}  // namespace outrider
