#include "platform/core/time.h"

#include <cmath>

namespace engine {

void PreciseSum::add(double x) {
    const double t = sum_ + x;
    if (std::abs(sum_) >= std::abs(x))
        compensation_ += (sum_ - t) + x;
    else
        compensation_ += (x - t) + sum_;
    sum_ = t;
}

void Time::setFixedDeltaTime(double seconds) {
    if (!(seconds > 0)) return;
    fixedBaseTime_ = fixedBaseTime_ + static_cast<double>(fixedStepsSinceBase_) * fixedDeltaTime_;
    fixedStepsSinceBase_ = 0;
    fixedDeltaTime_ = seconds;
}

int Time::beginFrame(double unscaledSeconds) {
    ++frameCount_;
    unscaledDelta_ = unscaledSeconds;
    delta_ = unscaledSeconds * timeScale_;
    unscaledTime_.add(unscaledSeconds);
    time_.add(delta_);
    // Steps owed: how many whole fixed steps fit in the scaled time since the base, minus
    // those already taken. Counting from the total (not an accumulator) keeps it exact.
    const double since = time_.value() - fixedBaseTime_;
    const auto total =
        static_cast<std::uint64_t>(std::floor((since + kTimeEpsilon) / fixedDeltaTime_));
    return total > fixedStepsSinceBase_ ? static_cast<int>(total - fixedStepsSinceBase_) : 0;
}

void Time::beginFixedStep() {
    ++fixedStepsSinceBase_;
    fixedTime_ = fixedBaseTime_ + static_cast<double>(fixedStepsSinceBase_) * fixedDeltaTime_;
    inFixedStep_ = true;
}

double RealFrameClock::nextFrame() {
    const auto now = std::chrono::steady_clock::now();
    if (!started_) {
        started_ = true;
        last_ = now;
        return 0;
    }
    double dt = std::chrono::duration<double>(now - last_).count();
    last_ = now;
    return dt > maxDelta_ ? maxDelta_ : dt;
}

}  // namespace engine
