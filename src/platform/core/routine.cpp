#include "platform/core/routine.h"

#include <exception>

#include "platform/core/scheduler.h"

namespace engine {

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) {
    promise_type& p = parent.promise();
    promise_type& c = handle_.promise();
    c.scheduler = p.scheduler;
    c.continuation = parent;
    if (p.scheduler) c.slot = p.scheduler->adoptChild(handle_, p.slot);
    return handle_;  // run the child's first step now
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    if (p.continuation) {
        if (p.scheduler) p.scheduler->finished(p.slot, false);
        return p.continuation;  // the awaiting routine goes on at once
    }
    if (p.scheduler) p.scheduler->finished(p.slot, true);
    h.destroy();  // a top-level routine is owned by the scheduler: it goes when done
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    std::string what = "unknown error";
    try {
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    if (scheduler) scheduler->failed(slot, what);
}

Routine::promise_type::~promise_type() {
    if (scheduler && slot) scheduler->released(slot);
}

// Only the scheduler resumes a routine (the handle is private to Routine and Scheduler), so
// every routine that reaches an awaitable has its scheduler set.

void WaitSeconds::await_suspend(Routine::Handle h) const {
    h.promise().scheduler->waitSeconds(h.promise().slot, seconds, realtime);
}

void WaitPhase::await_suspend(Routine::Handle h) const {
    h.promise().scheduler->waitPhase(h.promise().slot, kind);
}

void WaitUntil::await_suspend(Routine::Handle h) {
    h.promise().scheduler->waitUntil(h.promise().slot, std::move(predicate));
}

}  // namespace engine
