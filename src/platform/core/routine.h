#pragma once
// Timed sequences on C++20 coroutines.
//
//     Routine LevelManager::StartLevel() {
//         co_await wait(1.0f);          // scaled game seconds
//         ...
//     }
//     startRoutine(StartLevel());       // the first step runs now
//
// A `Routine` is a move-only owner of a suspended coroutine. Handing it to
// `Behaviour::startRoutine` gives it to the scheduler; `co_await`ing one inside another runs
// it as a step of the outer one, which goes on when it has finished. Awaitables:
//   wait(s)          scaled seconds (a wait never ends in the frame it began)
//   waitRealtime(s)  unscaled seconds
//   nextFrame()      the next frame's routine phase
//   endOfFrame()     this frame's end (after rendering), or the next one's when already there
//   nextFixedStep()  right after the next fixed step
//   until(pred)      the first routine phase, from the next frame on, in which pred() holds
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

class Scheduler;

struct RoutineId {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
    explicit operator bool() const { return generation != 0; }
    friend bool operator==(RoutineId, RoutineId) = default;
};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        Scheduler* scheduler = nullptr;
        std::uint32_t slot = 0;                // 0 until the scheduler takes it on
        std::coroutine_handle<> continuation;  // the routine awaiting this one, if any

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        ~promise_type();
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    ~Routine();

    // Awaiting a routine runs it as a step of the awaiting one.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent);
    void await_resume() noexcept {}

private:
    friend class Scheduler;
    explicit Routine(Handle h) : handle_(h) {}
    Handle release() { return std::exchange(handle_, {}); }
    Handle handle_;
};

// The awaitables. Each registers the awaiting routine with its scheduler.
struct WaitSeconds {
    double seconds;
    bool realtime;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
struct WaitPhase {
    enum Kind { NextFrame, EndOfFrame, NextFixedStep } kind;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

inline WaitSeconds wait(double scaledSeconds) {
    return {scaledSeconds, false};
}
inline WaitSeconds waitRealtime(double seconds) {
    return {seconds, true};
}
inline WaitPhase nextFrame() {
    return {WaitPhase::NextFrame};
}
inline WaitPhase endOfFrame() {
    return {WaitPhase::EndOfFrame};
}
inline WaitPhase nextFixedStep() {
    return {WaitPhase::NextFixedStep};
}
inline WaitUntil until(std::function<bool()> predicate) {
    return {std::move(predicate)};
}

}  // namespace engine
