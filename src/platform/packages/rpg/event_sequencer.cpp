#include "platform/packages/rpg/event_sequencer.h"

#include "platform/core/engine.h"

namespace engine {

namespace {

// Content rule: a SetActive step names what it switches.
void checkStep(const EventStep& step, RuleReport& report) {
    if (step.kind == EventStepKind::SetActive && !step.target)
        report.problem("target", "a SetActive step needs a target");
    if (step.kind == EventStepKind::Wait && step.seconds < 0.f)
        report.warning("seconds", "a Wait step of less than 0 s waits one frame");
}

// Content rule: a sequence with lines has a text animator to type them.
void checkSequencer(const EventSequencer& self, RuleReport& report) {
    for (const EventStep& step : self.steps)
        if (step.kind == EventStepKind::Dialogue && !self.textAnimator) {
            report.problem("textAnimator",
                           "the sequence has Dialogue steps but no textAnimator "
                           "to show their lines");
            return;
        }
}

}  // namespace

void EventStep::describe(TypeInfo<EventStep>& t) {
    t.name("EventStep")
        .field("kind", &EventStep::kind)
        .field("text", &EventStep::text)
        .field("seconds", &EventStep::seconds)
        .field("calls", &EventStep::calls)
        .field("target", &EventStep::target)
        .field("state", &EventStep::state)
        .rule(checkStep);
}

void EventSequencer::describe(TypeInfo<EventSequencer>& t) {
    t.name("EventSequencer")
        .field("steps", &EventSequencer::steps)
        .field("dialogueBox", &EventSequencer::dialogueBox)
        .field("textAnimator", &EventSequencer::textAnimator)
        .field("repeatable", &EventSequencer::repeatable)
        .field("onFinished", &EventSequencer::onFinished)
        .method("Begin", &EventSequencer::Begin)
        .method("NextEvent", &EventSequencer::NextEvent)
        .method("FinishDialogue", &EventSequencer::FinishDialogue)
        .rule(checkSequencer);
}

void EventSequencer::Begin() {
    if (running_ || (hasRun_ && !repeatable)) return;
    running_ = true;
    enterStep(0);
}

void EventSequencer::NextEvent() {
    if (!running_) return;
    enterStep(current_ + 1);
}

void EventSequencer::FinishDialogue() {
    if (!running_ || current_ < 0 || current_ >= static_cast<int>(steps.size())) return;
    if (steps[static_cast<std::size_t>(current_)].kind != EventStepKind::Dialogue) return;
    enterStep(current_ + 1);
}

void EventSequencer::enterStep(int index) {
    // Steps that go straight on are taken in this loop, one after another, in this frame.
    for (;;) {
        stopWait();
        if (index < 0 || index >= static_cast<int>(steps.size())) {
            finish();
            return;
        }
        current_ = index;
        const unsigned serial = ++stepSerial_;
        // A copy: scene calls may change the list while they run.
        const EventStep step = steps[static_cast<std::size_t>(index)];
        switch (step.kind) {
            case EventStepKind::Dialogue:
                if (GameObject* box = dialogueBox.get()) box->setActive(true);
                if (GameObject* animator = textAnimator.get())
                    engine().sendMessage(*animator, "StartAnimate", Value(step.text));
                else
                    engine().log().warning("EventSequencer on '" + name() + "': Dialogue step " +
                                           std::to_string(index) +
                                           " has no textAnimator to show its line");
                return;  // until FinishDialogue or NextEvent
            case EventStepKind::Wait:
                waitRoutine_ = startRoutine(waitThenNext(index, step.seconds));
                if (waitRoutine_) return;
                break;  // no routine on an inactive object (an error line says so): go on
            case EventStepKind::Call:
                invokePersistentCalls(*this, "calls", step.calls);
                break;
            case EventStepKind::CallAndAwait:
                invokePersistentCalls(*this, "calls", step.calls);
                return;  // until NextEvent
            case EventStepKind::SetActive:
                if (GameObject* target = step.target.get()) target->setActive(step.state);
                break;
        }
        if (!running_ || stepSerial_ != serial) return;  // a call moved the sequence itself
        ++index;
    }
}

Routine EventSequencer::waitThenNext(int step, float seconds) {
    co_await wait(seconds);
    if (!running_ || current_ != step) co_return;
    waitRoutine_ = {};  // this routine is ending; nothing must stop it from inside
    enterStep(step + 1);
}

void EventSequencer::stopWait() {
    if (!waitRoutine_) return;
    const RoutineId id = waitRoutine_;
    waitRoutine_ = {};
    stopRoutine(id);
}

void EventSequencer::finish() {
    stopWait();
    running_ = false;
    hasRun_ = true;
    current_ = -1;
    ++stepSerial_;
    if (GameObject* box = dialogueBox.get()) box->setActive(false);
    const std::vector<PersistentCall> calls = onFinished;  // may Begin a repeatable one again
    invokePersistentCalls(*this, "onFinished", calls);
}

}  // namespace engine
