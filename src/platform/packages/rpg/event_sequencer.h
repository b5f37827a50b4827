#pragma once
// The event sequencer: a scripted scene told as a list of steps (a line of dialogue, a wait,
// calls into the scene, a call that then waits to be told to go on, an object switched on or
// off), run one after another once something begins it: usually an `EventActivator` that the
// player set off by looking at it and pressing the check key.
//
// Steps:
//   Dialogue   shows `dialogueBox` and starts the line `text` on the text animator: the
//              message "StartAnimate" with the line, sent to `textAnimator`. The step ends when
//              `FinishDialogue()` is called (the reader pressed on past the complete line).
//   Wait       waits `seconds` of game time.
//   Call       runs `calls` (scene wiring, as on a button) and goes straight on.
//   CallAndAwait  runs `calls`, then waits for `NextEvent()` (a mover reporting its arrival).
//   SetActive  makes `target` active or inactive as `state` says, and goes straight on.
// After the last step the dialogue box is hidden and `onFinished` runs. Steps that go
// straight on run in the same frame, so a sequence of Call steps happens at once.
//
// `NextEvent()` ends the current step whatever its kind (a step that waits for time stops
// waiting); `FinishDialogue()` ends it only when it is a Dialogue step, so a stray key press
// cannot skip a wait or a walk. Neither does anything while no sequence runs.
//
// A sequence runs once: `Begin()` while it runs, or after it ran without `repeatable`, is
// ignored.
//
// A Wait step counts on a routine of the sequencer, so it needs the sequencer's object active:
// on an inactive object the step goes straight on (the engine writes an error line), and
// deactivating the object during a wait leaves the step waiting for `NextEvent()`.
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/core/type_info.h"
#include "platform/ui/widget_event.h"

namespace engine {

enum class EventStepKind { Dialogue, Wait, Call, CallAndAwait, SetActive };
template <>
struct EnumNames<EventStepKind> {
    static constexpr std::string_view names[] = {"Dialogue", "Wait", "Call", "CallAndAwait",
                                                 "SetActive"};
};

struct EventStep {
    EventStepKind kind = EventStepKind::Dialogue;
    std::string text;                   // Dialogue: the line
    float seconds = 0.f;                // Wait
    std::vector<PersistentCall> calls;  // Call, CallAndAwait
    Ref<GameObject> target;             // SetActive
    bool state = true;                  // SetActive

    static void describe(TypeInfo<EventStep>& t);
};

class EventSequencer : public Behaviour {
public:
    std::vector<EventStep> steps;
    Ref<GameObject> dialogueBox;   // shown by the first Dialogue step, hidden at the end
    Ref<GameObject> textAnimator;  // receives "StartAnimate" with each line
    bool repeatable = false;
    std::vector<PersistentCall> onFinished;  // the field "onFinished"

    // Starts the sequence from its first step (see the top of this file for when it is
    // ignored). The first step begins before this returns.
    void Begin();
    void NextEvent();
    void FinishDialogue();

    bool isRunning() const { return running_; }
    bool hasRun() const { return hasRun_; }
    // The step now running, or -1.
    int currentStep() const { return running_ ? current_ : -1; }

    static void describe(TypeInfo<EventSequencer>& t);

private:
    void enterStep(int index);
    void finish();
    Routine waitThenNext(int step, float seconds);

    // Stops the running Wait step's routine, if any.
    void stopWait();

    bool running_ = false;
    bool hasRun_ = false;
    int current_ = -1;
    RoutineId waitRoutine_;
    // Rises with every step entered and every end, so a step that runs scene calls can tell
    // whether those calls moved the sequence on themselves.
    unsigned stepSerial_ = 0;
};

}  // namespace engine
