#pragma once
// The engine clock as behaviours see it, and the clocks that drive it.
//
// Scaled time is game time: it follows `timeScale`, and every scaled wait, scheduled call and
// fixed step counts it. Unscaled time is wall time as the frame clock reports it. Times are
// kept in double precision with compensated sums, so a scale of 0.00001 stretches waits and
// fixed steps exactly even over millions of frames.
#include <chrono>
#include <cstdint>

namespace engine {

// Two moments closer than this are the same moment (guards against rounding in sums).
inline constexpr double kTimeEpsilon = 1e-9;

// A double sum that does not drift when many tiny steps are added (Kahan-Babuska).
class PreciseSum {
public:
    void add(double x);
    double value() const { return sum_ + compensation_; }
    void reset(double v = 0) { sum_ = v, compensation_ = 0; }

private:
    double sum_ = 0, compensation_ = 0;
};

class Time {
public:
    // Scaled seconds of this frame; inside a fixed step it is `fixedDeltaTime`.
    float deltaTime() const { return static_cast<float>(inFixedStep_ ? fixedDeltaTime_ : delta_); }
    float unscaledDeltaTime() const { return static_cast<float>(unscaledDelta_); }
    // The scale is kept in double precision so that 0.00001 is 0.00001 and not the nearest
    // float, which would make a long wait end a frame late.
    double timeScale() const { return timeScale_; }
    // Negative scales are taken as 0; the change applies from the next frame.
    void setTimeScale(double scale) { timeScale_ = scale < 0 ? 0 : scale; }
    // Double precision for the same reason as the time scale: steps stay on their grid.
    double fixedDeltaTime() const { return fixedDeltaTime_; }
    void setFixedDeltaTime(double seconds);
    // Scaled seconds since the engine started; inside a fixed step, the fixed clock.
    double time() const { return inFixedStep_ ? fixedTime_ : time_.value(); }
    double fixedTime() const { return fixedTime_; }
    double unscaledTime() const { return unscaledTime_.value(); }
    // Frames begun since start; the first frame is 1.
    std::uint64_t frameCount() const { return frameCount_; }
    bool inFixedStep() const { return inFixedStep_; }
    // Scaled time of the frame, also inside a fixed step (what waits are measured against).
    double frameTime() const { return time_.value(); }

private:
    friend class Engine;
    // Starts a frame of `unscaledSeconds` and returns how many fixed steps it owes.
    int beginFrame(double unscaledSeconds);
    void beginFixedStep();
    void endFixedStep() { inFixedStep_ = false; }

    double delta_ = 0, unscaledDelta_ = 0;
    PreciseSum time_, unscaledTime_;
    double timeScale_ = 1.0;
    double fixedDeltaTime_ = 0.02;
    // Fixed steps are counted from a base, so a change of step length starts a new count.
    double fixedBaseTime_ = 0;
    std::uint64_t fixedStepsSinceBase_ = 0;
    double fixedTime_ = 0;
    std::uint64_t frameCount_ = 0;
    bool inFixedStep_ = false;
};

// Where a frame's length comes from.
class FrameClock {
public:
    virtual ~FrameClock() = default;
    // Unscaled seconds since the previous frame.
    virtual double nextFrame() = 0;
};

// Headless runs: every frame is the same length, so a run repeats bit for bit.
class FixedFrameClock final : public FrameClock {
public:
    explicit FixedFrameClock(double seconds = 1.0 / 60.0) : seconds_(seconds) {}
    double nextFrame() override { return seconds_; }
    void setFrameTime(double seconds) { seconds_ = seconds; }

private:
    double seconds_;
};

// The window client: wall time, with a long stall (a breakpoint, a suspended app) cut to
// `maxDelta` so the game does not try to catch up with a burst of fixed steps.
class RealFrameClock final : public FrameClock {
public:
    explicit RealFrameClock(double maxDelta = 1.0 / 3.0) : maxDelta_(maxDelta) {}
    double nextFrame() override;

private:
    double maxDelta_;
    std::chrono::steady_clock::time_point last_{};
    bool started_ = false;
};

}  // namespace engine
