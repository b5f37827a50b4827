#include "platform/core/routine.h"

#include <exception>
#include <stdexcept>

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

void WaitSeconds::await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    if (!p.scheduler) throw std::logic_error("a routine awaited a wait outside the scheduler");
    p.scheduler->waitSeconds(p.slot, seconds, realtime);
}

void WaitPhase::await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    if (!p.scheduler) throw std::logic_error("a routine awaited a frame phase outside the scheduler");
    p.scheduler->waitPhase(p.slot, kind);
}

void WaitUntil::await_suspend(Routine::Handle h) {
    auto& p = h.promise();
    if (!p.scheduler) throw std::logic_error("a routine awaited a condition outside the scheduler");
    p.scheduler->waitUntil(p.slot, std::move(predicate));
}

}  // namespace engine
