// What a frame costs with many behaviours and many routines, each against a baseline run in
// the same binary: a plain loop of virtual update calls, and bare C++ coroutines resumed in a
// loop. The ratio is the figure to watch; it holds on a noisy machine.
#include <benchmark/benchmark.h>

#include <chrono>
#include <coroutine>
#include <memory>
#include <vector>

#include "platform/core/engine.h"

namespace {

using engine::Behaviour;
using engine::Engine;
using engine::GameObject;

constexpr double kFrame = 1.0 / 60.0;

double nanosSince(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t).count();
}

// Three behaviour types that each move their own transform a little every frame.
struct Drifter : Behaviour {
    void update() override {
        transform().setLocalPosition(transform().localPosition() + glm::vec3(0.01f, 0, 0));
    }
};
struct Climber : Behaviour {
    void update() override {
        transform().setLocalPosition(transform().localPosition() + glm::vec3(0, 0.01f, 0));
    }
};
struct Spinner : Behaviour {
    float angle = 0;
    void update() override {
        angle += 0.01f;
        transform().setLocalPosition(glm::vec3(angle, 0, 0));
    }
};

struct World {
    Engine engine;
    std::vector<Behaviour*> behaviours;
    explicit World(int count, int disabledEveryNth = 0) {
        engine.time().setFixedDeltaTime(1e9);  // no fixed steps: this measures the update pass
        for (int i = 0; i < count; ++i) {
            GameObject& o = engine.createObject("b");
            Behaviour* b = nullptr;
            switch (i % 3) {
                case 0:
                    b = &o.addComponent<Drifter>();
                    break;
                case 1:
                    b = &o.addComponent<Climber>();
                    break;
                default:
                    b = &o.addComponent<Spinner>();
                    break;
            }
            if (disabledEveryNth && i % disabledEveryNth == 0) b->setEnabled(false);
            behaviours.push_back(b);
        }
        engine.runFrame(kFrame);  // starts everything
    }
};

// One world for both sides of the comparison, so that both walk the same objects laid out the
// same way in memory.
World& tenThousand() {
    static World w(10000);
    return w;
}

void BM_Frame_10kBehaviours(benchmark::State& state) {
    World& w = tenThousand();
    for (auto _ : state) w.engine.runFrame(kFrame);
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Frame_10kBehaviours);

// Baseline: the same objects' updates as a plain loop of virtual calls.
void BM_Baseline_10kVirtualUpdates(benchmark::State& state) {
    World& w = tenThousand();
    for (auto _ : state) {
        for (Behaviour* b : w.behaviours) b->update();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Baseline_10kVirtualUpdates);

// Half of them disabled: the frame should cost what 5,000 live ones cost.
void BM_Frame_10kBehavioursHalfDisabled(benchmark::State& state) {
    World w(10000, 2);
    for (auto _ : state) w.engine.runFrame(kFrame);
}
BENCHMARK(BM_Frame_10kBehavioursHalfDisabled);

void BM_Frame_5kBehaviours(benchmark::State& state) {
    World w(5000);
    for (auto _ : state) w.engine.runFrame(kFrame);
}
BENCHMARK(BM_Frame_5kBehaviours);

// ---- routines ----

// Every routine sleeps 100 frames at a time; they were started over 100 frames, so 1% of them
// are due in any frame.
struct Sleeper : Behaviour {
    engine::Routine sleep() {
        for (;;) co_await engine::wait(100 * kFrame);
    }
};

struct RoutineWorld {
    Engine engine;
    explicit RoutineWorld(int routines, int owners = 1000) {
        engine.time().setFixedDeltaTime(1e9);
        std::vector<Sleeper*> sleepers;
        for (int i = 0; i < owners; ++i)
            sleepers.push_back(&engine.createObject("s").addComponent<Sleeper>());
        const int perFrame = routines / 100;
        int started = 0;
        for (int frame = 0; frame < 100; ++frame) {
            for (int i = 0; i < perFrame; ++i, ++started)
                sleepers[static_cast<std::size_t>(started % owners)]->startRoutine(
                    sleepers[0]->sleep());
            engine.runFrame(kFrame);
        }
        for (int i = 0; i < 200; ++i) engine.runFrame(kFrame);  // settle into the rhythm
    }
};

void BM_Frame_100kRoutines1PercentDue(benchmark::State& state) {
    RoutineWorld w(100000);
    for (auto _ : state) w.engine.runFrame(kFrame);
    state.counters["live"] = static_cast<double>(w.engine.scheduler().liveRoutines());
}
BENCHMARK(BM_Frame_100kRoutines1PercentDue);

void BM_Frame_EmptyEngine(benchmark::State& state) {
    Engine e;
    e.createObject("s").addComponent<Sleeper>();
    for (auto _ : state) e.runFrame(kFrame);
}
BENCHMARK(BM_Frame_EmptyEngine);

// 100,000 routines asleep for a long time: what they cost a frame beyond an empty engine.
void BM_Frame_100kSleepingRoutines(benchmark::State& state) {
    struct LongSleeper : Behaviour {
        engine::Routine sleep() { co_await engine::wait(1e6); }
    };
    Engine e;
    e.time().setFixedDeltaTime(1e9);
    auto& s = e.createObject("s").addComponent<LongSleeper>();
    for (int i = 0; i < 100000; ++i) s.startRoutine(s.sleep());
    for (auto _ : state) e.runFrame(kFrame);
}
BENCHMARK(BM_Frame_100kSleepingRoutines);

// Baseline: 100,000 bare coroutines of which the next 1,000 in turn are resumed each time, so
// that the baseline touches as much cold memory per frame as the scheduler does; each does
// what a Sleeper does between waits (nothing).
struct Bare {
    struct promise_type {
        Bare get_return_object() {
            return Bare{std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() {}
    };
    std::coroutine_handle<promise_type> h;
};
Bare bareLoop() {
    for (;;) co_await std::suspend_always{};
}

void BM_Baseline_1kOf100kBareCoroutineResumes(benchmark::State& state) {
    std::vector<Bare> bare;
    for (int i = 0; i < 100000; ++i) bare.push_back(bareLoop());
    std::size_t next = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) bare[next++ % bare.size()].h.resume();
        benchmark::ClobberMemory();
    }
    for (Bare& b : bare) b.h.destroy();
}
BENCHMARK(BM_Baseline_1kOf100kBareCoroutineResumes);

// The same with only 1,000 coroutines, all hot in the cache: the floor of a resume.
void BM_Baseline_1kHotBareCoroutineResumes(benchmark::State& state) {
    std::vector<Bare> bare;
    for (int i = 0; i < 1000; ++i) bare.push_back(bareLoop());
    for (auto _ : state) {
        for (Bare& b : bare) b.h.resume();
        benchmark::ClobberMemory();
    }
    for (Bare& b : bare) b.h.destroy();
}
BENCHMARK(BM_Baseline_1kHotBareCoroutineResumes);

// Starting a routine that runs its first step and goes to sleep; batches of 1,000, stopped
// outside the timing so the queue stays the same size.
void BM_StartRoutine(benchmark::State& state) {
    struct Quick : Behaviour {
        engine::Routine once() { co_await engine::wait(1.0); }
    };
    Engine e;
    auto& q = e.createObject("q").addComponent<Quick>();
    for (auto _ : state) {
        const auto t = std::chrono::steady_clock::now();
        for (int i = 0; i < 1000; ++i) q.startRoutine(q.once());
        state.SetIterationTime(nanosSince(t) / 1e9);
        q.stopAllRoutines();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_StartRoutine)->UseManualTime();

// 1,000 routines all due every frame: the scheduler's own cost per resume, cache-hot.
void BM_Frame_1kRoutinesAllDue(benchmark::State& state) {
    struct EveryFrame : Behaviour {
        engine::Routine loop() {
            for (;;) co_await engine::wait(0.5 * kFrame);
        }
    };
    Engine e;
    e.time().setFixedDeltaTime(1e9);
    auto& s = e.createObject("s").addComponent<EveryFrame>();
    for (int i = 0; i < 1000; ++i) s.startRoutine(s.loop());
    e.runFrame(kFrame);
    for (auto _ : state) e.runFrame(kFrame);
}
BENCHMARK(BM_Frame_1kRoutinesAllDue);

// The same comparisons measured side by side, turn about, so that a busy machine slows both
// sides alike: the counters are the figures to report.

// Runs `a` then `b` once per iteration; the total nanoseconds each took.
template <class A, class B>
std::pair<double, double> turnAbout(benchmark::State& state, A&& a, B&& b) {
    double first = 0, second = 0;
    for (auto _ : state) {
        auto t = std::chrono::steady_clock::now();
        a();
        first += nanosSince(t);
        t = std::chrono::steady_clock::now();
        b();
        benchmark::ClobberMemory();
        second += nanosSince(t);
    }
    return {first, second};
}

void BM_Ratio_FrameOverVirtualLoop(benchmark::State& state) {
    World& w = tenThousand();
    const auto [frame, loop] = turnAbout(
        state, [&] { w.engine.runFrame(kFrame); },
        [&] {
            for (Behaviour* b : w.behaviours) b->update();
        });
    state.counters["ratio"] = frame / loop;
    state.counters["ns_per_behaviour"] = frame / static_cast<double>(state.iterations()) / 10000;
}
BENCHMARK(BM_Ratio_FrameOverVirtualLoop);

void BM_Ratio_HalfDisabledOverHalfAsMany(benchmark::State& state) {
    static World half(10000, 2), fewer(5000);
    const auto [withDisabled, without] = turnAbout(
        state, [&] { half.engine.runFrame(kFrame); }, [&] { fewer.engine.runFrame(kFrame); });
    state.counters["ratio"] = withDisabled / without;
}
BENCHMARK(BM_Ratio_HalfDisabledOverHalfAsMany);

void BM_Ratio_RoutineFrameOverBareResumes(benchmark::State& state) {
    static RoutineWorld w(100000);
    std::vector<Bare> bare;
    for (int i = 0; i < 100000; ++i) bare.push_back(bareLoop());
    std::size_t next = 0;
    const auto [frame, resumes] = turnAbout(
        state, [&] { w.engine.runFrame(kFrame); },
        [&] {
            for (int i = 0; i < 1000; ++i) bare[next++ % bare.size()].h.resume();
        });
    for (Bare& b : bare) b.h.destroy();
    const double n = static_cast<double>(state.iterations());
    state.counters["frame_us"] = frame / n / 1000;
    state.counters["bare_us"] = resumes / n / 1000;
    state.counters["budget_us"] = 1.5 * resumes / n / 1000 + 20;
}
BENCHMARK(BM_Ratio_RoutineFrameOverBareResumes);
}  // namespace
