/*
 * Resumes coroutines and calls behaviour methods when their time or phase comes, and destroys a
 * coroutine when it is stopped or fails. An awaitable leaves an entry, made of a slot and its
 * generation, in a phase list, a timer queue or the condition list; a later drain hands it to
 * `resume`, which drops it if the generation has moved on. Destroying a handle runs the promise's
 * destructor, which calls back into `released` to free the slot. Both slot tables can grow while
 * user code runs, so no reference into them is used across a `resume` or a method call.
 */
#include "platform/core/scheduler.h"

#include <exception>

#include "platform/core/behaviour.h"
#include "platform/core/engine.h"

namespace engine {
namespace {

// Routines and scheduled calls live in slot tables with free lists; a slot's generation moves
// on whenever it changes hands, never to 0, so a stale entry can never match.
void nextGeneration(std::uint32_t& generation) {
    // Generation 0 marks an empty `RoutineId`, so a wrap from 0xFFFFFFFF to 0 steps straight on to
    // 1.
    if (++generation == 0) ++generation;
}

template <class Slot>
std::uint32_t takeSlot(std::vector<Slot>& slots, std::vector<std::uint32_t>& free) {
    // The slot freed last is reused first and still holds old field values, which the caller must
    // set again. Growing the table may move it and end references to its other slots.
    if (!free.empty()) {
        const std::uint32_t slot = free.back();
        free.pop_back();
        return slot;
    }
    slots.emplace_back();
    return static_cast<std::uint32_t>(slots.size() - 1);
}

// Takes slot `index` of an owner's list out by moving the last one into its place.
template <class Slot>
void removeFromOwnerList(std::vector<std::uint32_t>& list, std::uint32_t index,
                         std::vector<Slot>& slots) {
    // With list {4, 7, 9} and index 0, slot 9 moves to the front, its `ownerIndex` becomes 0 and
    // the list is {9, 7}. Order is not kept.
    const std::uint32_t moved = list.back();
    list[index] = moved;
    slots[moved].ownerIndex = index;
    list.pop_back();
}

}  // namespace

// Both tables start with one entry that is never handed out, so slots count from 1 and a promise's
// slot 0 can mean "not taken on".
Scheduler::Scheduler(Engine& engine, const Time& time)
    : engine_(engine), time_(time), routines_(1), invokes_(1) {}

Scheduler::~Scheduler() {
    // Whatever is still suspended goes with the engine. Children go with their parents.
    for (std::uint32_t i = 1; i < routines_.size(); ++i) {
        RoutineSlot& s = routines_[i];
        // Steps are skipped because a `Routine` object in the parent's frame owns them; destroying
        // them here too would free them twice.
        if (s.live && s.top == i && s.handle) {
            // Cleared first, since `destroy` leads to `released`, which would otherwise edit the
            // list of a behaviour that may be gone.
            s.owner = nullptr;
            s.handle.destroy();
        }
    }
}

std::uint32_t Scheduler::allocateRoutine() {
    const std::uint32_t slot = takeSlot(routines_, freeRoutines_);
    RoutineSlot& s = routines_[slot];
    s.live = true;
    s.running = s.cancelled = false;
    s.owner = nullptr;
    s.top = slot;
    // A new slot goes from 0 to 1 here, to 2 when freed and to 3 when taken again.
    nextGeneration(s.generation);
    ++liveRoutines_;
    return slot;
}

void Scheduler::freeRoutine(std::uint32_t slot) {
    RoutineSlot& s = routines_[slot];
    if (!s.live) return;
    s.live = false;
    s.handle = {};
    nextGeneration(s.generation);  // every waiting entry for this slot is now stale
    --liveRoutines_;
    freeRoutines_.push_back(slot);
}

bool Scheduler::isCurrent(std::uint32_t slot, std::uint32_t generation) const {
    // A slot's generation moves on when it is freed and again when it is taken, so a match
    // means the very routine the entry was made for is still there.
    return slot < routines_.size() && routines_[slot].generation == generation;
}

RoutineId Scheduler::start(Behaviour& owner, Routine routine) {
    if (!routine.handle_) return {};
    if (!owner.gameObject().activeInHierarchy()) {
        engine_.reportError(
            &owner, "startRoutine",
            "a routine cannot start while the object '" + owner.name() + "' is inactive");
        return {};
    }
    const std::uint32_t slot = allocateRoutine();
    RoutineSlot& s = routines_[slot];
    // Ownership passes to the scheduler; without the release, the destructor of `routine` would
    // destroy the frame on return.
    s.handle = routine.release();
    s.owner = &owner;
    s.ownerIndex = static_cast<std::uint32_t>(owner.routines_.size());
    owner.routines_.push_back(slot);
    s.handle.promise().scheduler = this;
    s.handle.promise().slot = slot;
    // Copied before the first step, which may grow the table under `s` or even finish the routine.
    // The returned id is then already stale, and `stop` ignores it.
    const RoutineId id{slot, s.generation};
    resume(slot, id.generation);
    return id;
}

// The child's frame stays owned by its `Routine` object; the slot only makes it resumable. Copying
// the parent's `top` keeps chains flat: if 1 awaits 2 and 2 awaits 3, slot 3 also gets top 1.
std::uint32_t Scheduler::adoptChild(Routine::Handle child, std::uint32_t parentSlot) {
    const std::uint32_t slot = allocateRoutine();
    RoutineSlot& s = routines_[slot];
    s.handle = child;
    s.top = routines_[parentSlot].top;
    return slot;
}

void Scheduler::resume(std::uint32_t slot, std::uint32_t generation) {
    if (!isCurrent(slot, generation)) return;
    // The running and cancelled flags live on the top-level slot whichever step is resumed,
    // because a stop ends the whole chain.
    const std::uint32_t top = routines_[slot].top;
    const std::uint32_t topGeneration = routines_[top].generation;
    routines_[top].running = true;
    Routine::Handle h = routines_[slot].handle;
    h.resume();  // may start, stop or finish routines: the slot table may move, re-read below
    RoutineSlot& t = routines_[top];
    if (t.generation != topGeneration) return;  // it finished (or was freed) in this step
    t.running = false;
    // Carries out a stop or failure noted during the step. It has to wait until now, as only a
    // suspended coroutine may be destroyed.
    if (t.cancelled) destroyTop(top);
}

void Scheduler::detachFromOwner(std::uint32_t top) {
    RoutineSlot& s = routines_[top];
    Behaviour* owner = s.owner;
    if (!owner) return;
    s.owner = nullptr;
    removeFromOwnerList(owner->routines_, s.ownerIndex, routines_);
}

void Scheduler::destroyTop(std::uint32_t top) {
    detachFromOwner(top);
    Routine::Handle h = routines_[top].handle;
    h.destroy();  // its promise releases the slot; awaited steps go with it
}

void Scheduler::finished(std::uint32_t slot, bool topLevel) {
    // A finished step has no owner entry, and its slot is freed when the parent lets go of its
    // `Routine` object.
    if (topLevel) detachFromOwner(slot);
}

void Scheduler::failed(std::uint32_t slot, const std::string& what) {
    const std::uint32_t top = routines_[slot].top;
    engine_.reportError(routines_[top].owner, "routine", what);
    // An error ends the whole routine, not only the step that raised it.
    routines_[top].cancelled = true;
}

void Scheduler::released(std::uint32_t slot) {
    if (slot >= routines_.size() || !routines_[slot].live) return;
    if (routines_[slot].top == slot) detachFromOwner(slot);
    freeRoutine(slot);
}

void Scheduler::stop(Behaviour& owner, RoutineId id) {
    if (!isCurrent(id.slot, id.generation)) return;
    RoutineSlot& s = routines_[id.slot];
    if (s.top != id.slot || s.owner != &owner) return;
    if (s.running)
        s.cancelled = true;  // it ends when its current step suspends
    else
        destroyTop(id.slot);
}

void Scheduler::stopAll(Behaviour& owner) {
    while (!owner.routines_.empty()) {
        const std::uint32_t top = owner.routines_.back();
        // A running routine cannot be destroyed yet, so it is marked for `resume` to end.
        // Detaching it by hand shortens the list, without which this loop would not finish.
        if (routines_[top].running) {
            routines_[top].cancelled = true;
            detachFromOwner(top);
        } else {
            destroyTop(top);
        }
    }
}

void Scheduler::waitPhase(std::uint32_t slot, WaitPhase::Kind kind) {
    const Waiting w{slot, routines_[slot].generation};
    switch (kind) {
        case WaitPhase::NextFrame:
            nextFrame_.push_back(w);
            break;
        case WaitPhase::EndOfFrame:
            endOfFrame_.push_back(w);
            break;
        case WaitPhase::NextFixedStep:
            afterFixed_.push_back(w);
            break;
    }
}

void Scheduler::waitUntil(std::uint32_t slot, std::function<bool()> predicate) {
    conditions_.push_back({slot, routines_[slot].generation, std::move(predicate)});
}

// Swapping lets resumed routines add to `list` while `scratch` is walked; a routine that waits for
// the next frame in a loop would otherwise run endlessly here. Both vectors keep their capacity.
void Scheduler::drainList(std::vector<Waiting>& list, std::vector<Waiting>& scratch) {
    if (list.empty()) return;
    scratch.clear();
    scratch.swap(list);  // what the resumed routines add waits for the next round
    for (const Waiting& w : scratch) resume(w.slot, w.generation);
    scratch.clear();
}

void Scheduler::afterFixedStep() {
    drainList(afterFixed_, fixedScratch_);
}

void Scheduler::runEndOfFrame() {
    drainList(endOfFrame_, endScratch_);
}

// Next-frame waits go first, then scaled timers, real-time timers and conditions. A wait too short
// for a timer joins `nextFrame_` after that list was swapped out, so it runs in the next call.
void Scheduler::runDue() {
    drainList(nextFrame_, scratch_);
    // Routine wake-ups are by far the most common entries: resumed straight from the drain.
    auto wake = [this](const TimerEntry& e) {
        if (e.kind() == kRoutine)
            resume(e.slot(), e.generation);
        else
            fire(e);
    };
    scaled_.drain(time_.frameTime(), wake);
    realtime_.drain(time_.unscaledTime(), wake);
    if (conditions_.empty()) return;
    conditionScratch_.clear();
    conditionScratch_.swap(conditions_);
    for (Condition& c : conditionScratch_) {
        // Checked before the predicate runs, since what it captured may have gone with the stopped
        // routine.
        if (!isCurrent(c.slot, c.generation)) continue;
        bool holds = false;
        try {
            holds = c.predicate();
        } catch (const std::exception& e) {
            const std::uint32_t top = routines_[c.slot].top;
            engine_.reportError(routines_[top].owner, "routine condition", e.what());
            if (!routines_[top].running) destroyTop(top);
            continue;
        }
        if (holds)
            resume(c.slot, c.generation);
        else
            conditions_.push_back(std::move(c));
    }
    conditionScratch_.clear();
}

void Scheduler::fire(const TimerEntry& e) {
    switch (e.kind()) {
        case kRoutine:
            resume(e.slot(), e.generation);
            break;
        case kInvoke:
            fireInvoke(e.slot(), e.generation, e.due);
            break;
        case kRemoval:
            // Slot and generation here belong to whoever scheduled the removal, not to this
            // class's tables, so the handler must check them.
            if (onRemovalDue_) onRemovalDue_(e.slot(), e.generation);
            break;
    }
}

// Scheduled calls.

void Scheduler::invoke(Behaviour& owner, const MethodDesc& method, double delay,
                       double repeatRate) {
    const std::uint32_t slot = takeSlot(invokes_, freeInvokes_);
    InvokeSlot& s = invokes_[slot];
    s.owner = &owner;
    s.method = &method;
    s.repeatRate = repeatRate;
    s.live = true;
    s.ownerIndex = static_cast<std::uint32_t>(owner.invokes_.size());
    owner.invokes_.push_back(slot);
    // A call is never made in the frame that scheduled it, even with no delay.
    const double wait = delay > kTimeEpsilon ? delay : 2 * kTimeEpsilon;
    scaled_.push(TimerEntry::make(time_.frameTime() + wait, slot, s.generation, kInvoke));
}

void Scheduler::freeInvoke(std::uint32_t slot) {
    InvokeSlot& s = invokes_[slot];
    if (!s.live) return;
    removeFromOwnerList(s.owner->invokes_, s.ownerIndex, invokes_);
    s.live = false;
    s.owner = nullptr;
    nextGeneration(s.generation);
    freeInvokes_.push_back(slot);
}

void Scheduler::fireInvoke(std::uint32_t slot, std::uint32_t generation, double due) {
    if (!invokes_[slot].live || invokes_[slot].generation != generation) return;
    Behaviour* owner = invokes_[slot].owner;
    const MethodDesc* method = invokes_[slot].method;
    const double rate = invokes_[slot].repeatRate;
    // A single call is freed before it is made, so the method can schedule itself again and
    // `isInvoking` no longer counts this one.
    if (rate <= 0) freeInvoke(slot);
    std::string error;
    try {
        if (!method->call(*owner, Value{}, error)) engine_.reportError(owner, method->name, error);
    } catch (const std::exception& e) {
        engine_.reportError(owner, method->name, e.what());
    }
    // The method may have cancelled its own repeat, and the slot may already serve another call,
    // so it is looked up afresh.
    if (rate > 0 && invokes_[slot].live && invokes_[slot].generation == generation) {
        const double now = time_.frameTime();
        // Counting from `due` avoids drift: due 1.0, rate 0.5 and now 1.02 give 1.5, not 1.52. If
        // now is 3.0, 1.5 has passed, so one call follows just after now and the missed ones are
        // not made up.
        const double next = due + rate > now + kTimeEpsilon ? due + rate : now + 2 * kTimeEpsilon;
        scaled_.push(TimerEntry::make(next, slot, generation, kInvoke));
    }
}

bool Scheduler::isInvoking(const Behaviour& owner, std::string_view method) const {
    for (std::uint32_t slot : owner.invokes_)
        if (method.empty() || invokes_[slot].method->name == method) return true;
    return false;
}

void Scheduler::cancelInvokes(Behaviour& owner, std::string_view method) {
    // Going backwards is what makes removal work: `freeInvoke` moves the last entry into place
    // `i`, and that entry has already been looked at.
    for (std::size_t i = owner.invokes_.size(); i-- > 0;) {
        const std::uint32_t slot = owner.invokes_[i];
        if (method.empty() || invokes_[slot].method->name == method) freeInvoke(slot);
    }
}

// Unlike `invoke`, this applies no minimum wait: a delay of 0 is due at the current frame time.
void Scheduler::scheduleRemoval(double delay, std::uint32_t slot, std::uint32_t generation) {
    scaled_.push(TimerEntry::make(time_.frameTime() + delay, slot, generation, kRemoval));
}

}  // namespace engine
