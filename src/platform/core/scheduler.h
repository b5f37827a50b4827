#pragma once
// Runs routines and scheduled calls for one engine: the owner of every started coroutine,
// the timed queues they wait in, and the per-phase lists (next frame, end of frame, after
// the next fixed step, until a condition holds). Internal to the engine; behaviours use
// Behaviour::startRoutine / invoke and the awaitables of routine.h.
//
// Every waiting entry names its routine or call by slot and generation, so a routine that
// was stopped, or whose owner went away, leaves only stale entries that are skipped.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/routine.h"
#include "platform/core/time.h"
#include "platform/core/timer_queue.h"

namespace engine {

class Behaviour;
class Engine;
struct MethodDesc;

class Scheduler {
public:
    Scheduler(Engine& engine, const Time& time);
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    RoutineId start(Behaviour& owner, Routine routine);
    void stop(Behaviour& owner, RoutineId id);
    // Ends every routine the behaviour started (its object was deactivated or removed).
    void stopAll(Behaviour& owner);

    void invoke(Behaviour& owner, const MethodDesc& method, double delay, double repeatRate);
    bool isInvoking(const Behaviour& owner, std::string_view method) const;
    // Cancels the behaviour's scheduled calls of `method`, or all of them when it is empty.
    void cancelInvokes(Behaviour& owner, std::string_view method);

    // Removal of an object after a delay (scaled seconds): `onDue` runs when it is due.
    void scheduleRemoval(double delay, std::uint32_t slot, std::uint32_t generation);
    void setRemovalHandler(std::function<void(std::uint32_t slot, std::uint32_t generation)> h) {
        onRemovalDue_ = std::move(h);
    }

    // Frame phases.
    void afterFixedStep();
    void runDue();
    void runEndOfFrame();

    std::size_t liveRoutines() const { return liveRoutines_; }

    // Called by the awaitables and the routine type.
    void waitSeconds(std::uint32_t slot, double seconds, bool realtime) {
        if (seconds <= kTimeEpsilon) return waitPhase(slot, WaitPhase::NextFrame);
        const double now = realtime ? time_.unscaledTime() : time_.frameTime();
        (realtime ? realtime_ : scaled_)
            .push(TimerEntry::make(now + seconds, slot, routines_[slot].generation, kRoutine));
    }
    void waitPhase(std::uint32_t slot, WaitPhase::Kind kind);
    void waitUntil(std::uint32_t slot, std::function<bool()> predicate);
    std::uint32_t adoptChild(Routine::Handle child, std::uint32_t parentSlot);
    void finished(std::uint32_t slot, bool topLevel);
    void failed(std::uint32_t slot, const std::string& what);
    void released(std::uint32_t slot);

private:
    struct RoutineSlot {
        Routine::Handle handle;
        std::uint32_t generation = 0;
        std::uint32_t top = 0;         // the top-level routine this one is a step of
        Behaviour* owner = nullptr;    // top-level only; cleared when the owner stops it
        std::uint32_t ownerIndex = 0;  // place in the owner's list
        bool live = false;
        bool running = false;
        bool cancelled = false;
    };
    struct InvokeSlot {
        Behaviour* owner = nullptr;
        const MethodDesc* method = nullptr;
        double repeatRate = 0;
        std::uint32_t generation = 0;
        std::uint32_t ownerIndex = 0;
        bool live = false;
    };
    struct Waiting {
        std::uint32_t slot, generation;
    };
    struct Condition {
        std::uint32_t slot, generation;
        std::function<bool()> predicate;
    };
    enum Kind : std::uint8_t { kRoutine, kInvoke, kRemoval };

    std::uint32_t allocateRoutine();
    void freeRoutine(std::uint32_t slot);
    bool isCurrent(std::uint32_t slot, std::uint32_t generation) const;
    void resume(std::uint32_t slot, std::uint32_t generation);
    void destroyTop(std::uint32_t top);
    void detachFromOwner(std::uint32_t top);
    void fire(const TimerEntry& e);
    void fireInvoke(std::uint32_t slot, std::uint32_t generation, double due);
    void freeInvoke(std::uint32_t slot);
    void drainList(std::vector<Waiting>& list, std::vector<Waiting>& scratch);
    std::string describeOwner(std::uint32_t slot) const;

    Engine& engine_;
    const Time& time_;
    std::vector<RoutineSlot> routines_;
    std::vector<std::uint32_t> freeRoutines_;
    std::vector<InvokeSlot> invokes_;
    std::vector<std::uint32_t> freeInvokes_;
    TimerQueue scaled_, realtime_;
    std::vector<Waiting> nextFrame_, endOfFrame_, afterFixed_;
    std::vector<Waiting> scratch_, fixedScratch_,
        endScratch_;  // kept to avoid allocating per frame
    std::vector<Condition> conditions_, conditionScratch_;
    std::function<void(std::uint32_t, std::uint32_t)> onRemovalDue_;
    std::size_t liveRoutines_ = 0;
};

}  // namespace engine
