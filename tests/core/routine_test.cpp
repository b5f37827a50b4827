// Routines and scheduled calls: when they resume under every time scale the game uses, what
// ends them, and how each awaitable fits into the frame.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "recorder.h"
#include "test_world.h"

namespace testworld {
namespace {

using engine::Behaviour;
using engine::GameObject;
using engine::Routine;

// Steps until `done` holds; returns the number of frames stepped (or -1 after `limit`).
template <class F>
long framesUntil(TestWorld& w, F&& done, long limit) {
    // A step comes before each check, so a condition that already holds still gives 1, and a
    // result of n means that the n-th frame from here made it true.
    for (long n = 1; n <= limit; ++n) {
        w.step();
        if (done()) return n;
    }
    return -1;
}

struct Waiter : Behaviour {
    double seconds = 1;
    bool realtime = false;
    int resumed = 0;
    Routine waitOnce() {
        // Both values are read when the routine first runs, which is inside startRoutine, so a
        // test sets seconds and realtime before starting it.
        co_await (realtime ? engine::waitRealtime(seconds) : engine::wait(seconds));
        ++resumed;
    }
};

struct Ticker : Behaviour {
    int ticks = 0;
    void Tick() { ++ticks; }
    // Scheduled calls find a method by the text registered here: invoke("Tick") works because of
    // this line, while the unregistered "Tock" only gets an error line, which also shows the type
    // name given here.
    static void describe(engine::TypeInfo<Ticker>& t) {
        t.name("Ticker").method("Tick", &Ticker::Tick);
    }
};

struct TimingCase {
    double scale;
    double frameTime;
    double seconds;
    // Worked out as seconds / (scale * frameTime): 1 second at scale 0.001 and 60 frames a second
    // is 1 / (0.001 / 60) = 60000 frames.
    long frames;  // frames from the start of the wait to the frame it ends in
};

class ScaledTiming : public ::testing::TestWithParam<TimingCase> {};

TEST_P(ScaledTiming, WaitsScheduledCallsAndFixedStepsStretchExactly) {
    const TimingCase c = GetParam();
    TestWorld w({.frameTime = c.frameTime});
    w.engine().time().setTimeScale(c.scale);
    w.step();  // a frame at the new scale before anything waits
    auto& waiter = w.make("Waiter").addComponent<Waiter>();
    waiter.seconds = c.seconds;
    auto& ticker = waiter.gameObject().addComponent<Ticker>();
    waiter.startRoutine(waiter.waitOnce());
    // The delay goes in as a float while the wait keeps its double. 0.05 grows by less than 1e-9
    // that way, far below the 1.7e-7 scaled seconds that a frame adds in that case, so the tick
    // must still come in time.
    ticker.invoke("Tick", static_cast<float>(c.seconds));
    // Fixed time divided by the 0.02 step gives the number of steps so far; rounding to the
    // nearest whole keeps a quotient such as 49.9999999 from counting as 49.
    const std::uint64_t fixedBefore =
        static_cast<std::uint64_t>(std::llround(w.engine().time().fixedTime() / 0.02));

    // The five spare frames let a slightly late wait show its real frame count in the failure
    // instead of a bare -1.
    long n = framesUntil(
        w, [&] { return waiter.resumed > 0; }, c.frames + 5);
    EXPECT_EQ(n, c.frames);
    // Looked at right after the frame that resumed the routine, so the scheduled call may come no
    // later than the wait of the same length.
    EXPECT_EQ(ticker.ticks, 1);
    // Fixed steps kept pace with the same scaled clock: one per 0.02 scaled seconds.
    const double scaled = w.engine().time().time();
    const auto fixedNow =
        static_cast<std::uint64_t>(std::llround(w.engine().time().fixedTime() / 0.02));
    // The 1e-9 covers sums that fall just short of a multiple: a clock at 1.99999999999 would
    // otherwise floor to 99 steps where 100 are due.
    EXPECT_EQ(fixedNow, static_cast<std::uint64_t>(std::floor(scaled / 0.02 + 1e-9)));
    // Keeps the pace check from passing on a clock that stands still; even the shortest wait, 0.05
    // scaled seconds, spans two fixed steps.
    EXPECT_GT(fixedNow, fixedBefore);
}

INSTANTIATE_TEST_SUITE_P(TimeScales, ScaledTiming,
                         ::testing::Values(TimingCase{1.0, 1.0 / 60, 1.0, 60},
                                           TimingCase{1.0, 1.0 / 60, 2.5, 150},
                                           TimingCase{0.001, 1.0 / 60, 1.0, 60000},
                                           TimingCase{0.001, 0.5, 2.0, 4000},
                                           TimingCase{0.00001, 1.0 / 60, 0.05, 300000},
                                           TimingCase{0.00001, 1.0, 2.0, 200000}),
                         [](const ::testing::TestParamInfo<TimingCase>& param) {
                             // 0.001 -> "0p001": the case's numbers, readable in a test name
                             auto number = [](double v) {
                                 std::string s = std::to_string(v);
                                 // to_string prints six decimals, so 0.00001 goes from "0.000010"
                                 // to "0.00001", and 1.0 to "1.", whose dot the next line drops.
                                 // The dot also stops the trimming before it can reach zeros of
                                 // the whole part.
                                 s.erase(s.find_last_not_of('0') + 1);
                                 if (s.back() == '.') s.pop_back();
                                 for (char& c : s)
                                     if (c == '.') c = 'p';
                                 return s;
                             };
                             const TimingCase& c = param.param;
                             // GoogleTest needs a unique name for each case, made of letters,
                             // digits and underscores. The first two cases differ only in the
                             // wait, so all three numbers go in.
                             return "scale_" + number(c.scale) + "_frame_" + number(c.frameTime) +
                                    "s_wait_" + number(c.seconds) + "s";
                         });

TEST(Routines, FirstStepRunsInsideStartRoutineAndAWaitNeverEndsInItsOwnFrame) {
    TestWorld w;
    struct Steps : Behaviour {
        std::vector<int> seen;
        Routine run() {
            seen.push_back(0);
            // A wait of zero is already over when it begins, yet the routine goes on only in the
            // next frame, not within startRoutine.
            co_await engine::wait(0);
            seen.push_back(1);
            co_await engine::nextFrame();
            seen.push_back(2);
        }
    };
    auto& s = w.make("S").addComponent<Steps>();
    s.startRoutine(s.run());
    EXPECT_EQ(s.seen, (std::vector<int>{0}));
    w.step();
    EXPECT_EQ(s.seen, (std::vector<int>{0, 1}));
    w.step();
    EXPECT_EQ(s.seen, (std::vector<int>{0, 1, 2}));
}

TEST(Routines, DeactivationAndRemovalEndRoutinesButDisablingDoesNot) {
    struct Case {
        const char* what;
        void (*act)(TestWorld&, Waiter&);
        bool resumes;
    };
    const Case cases[] = {
        {"disabled", [](TestWorld&, Waiter& b) { b.setEnabled(false); }, true},
        {"deactivated", [](TestWorld&, Waiter& b) { b.gameObject().setActive(false); }, false},
        {"parent deactivated",
         [](TestWorld&, Waiter& b) { b.transform().parent()->gameObject().setActive(false); },
         false},
        {"deactivated and back",
         [](TestWorld&, Waiter& b) {
             // Deactivation ends the routine for good; activating the object again within the same
             // frame does not bring it back.
             b.gameObject().setActive(false);
             b.gameObject().setActive(true);
         },
         false},
        {"removed", [](TestWorld& w, Waiter& b) { w.engine().destroy(b.gameObject()); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestWorld w;
        GameObject& parent = w.make("Parent");
        auto& b = w.make("Child", &parent).addComponent<Waiter>();
        b.seconds = 0.5;
        // The removed case destroys the waiter, so the result is read through a handle that turns
        // empty, and an empty handle counts as not resumed.
        engine::Ref<Waiter> ref(b);
        b.startRoutine(b.waitOnce());
        c.act(w, b);
        // Twice the 0.5 second wait, so a routine that is still alive has surely had its turn.
        w.advance(1.0);
        EXPECT_EQ(ref ? ref->resumed : 0, c.resumes ? 1 : 0);
    }
}

// A scheduled call hangs on the component's life, not on its object being active: the deactivated
// case still ticks once, where the same act ends a routine.
TEST(ScheduledCalls, SurviveDeactivationEndWithRemovalAndCanBeCancelled) {
    struct Case {
        const char* what;
        void (*act)(TestWorld&, Ticker&);
        int ticks;
    };
    const Case cases[] = {
        {"left alone", [](TestWorld&, Ticker&) {}, 1},
        {"deactivated", [](TestWorld&, Ticker& t) { t.gameObject().setActive(false); }, 1},
        {"cancelled", [](TestWorld&, Ticker& t) { t.cancelInvoke("Tick"); }, 0},
        {"all cancelled", [](TestWorld&, Ticker& t) { t.cancelInvoke(); }, 0},
        {"removed", [](TestWorld& w, Ticker& t) { w.engine().destroy(t); }, 0},
        {"object removed", [](TestWorld& w, Ticker& t) { w.engine().destroy(t.gameObject()); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestWorld w;
        auto& t = w.make("T").addComponent<Ticker>();
        engine::Ref<Ticker> ref(t);
        t.invoke("Tick", 0.5f);
        EXPECT_TRUE(t.isInvoking("Tick"));
        c.act(w, t);
        w.advance(1.0);
        EXPECT_EQ(ref ? ref->ticks : 0, c.ticks);
        // Whether it fired or was cancelled, a single call must no longer count as pending; a
        // removed ticker cannot be asked.
        if (ref) {
            EXPECT_FALSE(ref->isInvoking("Tick"));
        }
    }
}

TEST(ScheduledCalls, RepeatingCallsKeepTheirRateAndUnknownNamesAreLogged) {
    TestWorld w;
    auto& t = w.make("Clock").addComponent<Ticker>();
    t.invokeRepeating("Tick", 1.0f, 0.5f);
    // The fifth call is due at 1.0 + 4 * 0.5 = 3.0 and the sixth at 3.5, so the extra 0.01 takes
    // in the fifth without coming near the sixth.
    w.advance(3.01);  // at 1.0, 1.5, 2.0, 2.5, 3.0
    EXPECT_EQ(t.ticks, 5);
    t.invoke("Tock", 1.0f);
    EXPECT_TRUE(w.logged("error in Ticker.invoke on 'Clock': there is no method named 'Tock'"));
}

TEST(Routines, EveryAwaitableResumesInItsPhase) {
    Journal j;
    TestWorld w;
    struct Phases : Recorder {
        bool flag = false;
        Routine atEnd() {
            co_await engine::endOfFrame();
            note("end of frame");
        }
        Routine afterFixed() {
            co_await engine::nextFixedStep();
            note("after fixed step");
        }
        Routine untilFlag() {
            co_await engine::until([this] { return flag; });
            note("flag seen");
        }
    };
    GameObject& o = w.make("P");
    w.engine().beginWakeBatch();
    auto& p = o.addComponent<Phases>();
    p.journal = &j;
    w.engine().endWakeBatch();
    w.step(2);  // started, and on the fixed-step rhythm
    j.clear();
    p.startRoutine(p.atEnd());
    p.startRoutine(p.afterFixed());
    p.startRoutine(p.untilFlag());
    // With 0.02 second steps only five fall into six frames of 1/60 second, so a frame could pass
    // without its fixedUpdate and the expected journal would depend on which frame was looked at.
    w.engine().time().setFixedDeltaTime(1.0 / 60.0);  // one fixed step per frame from now
    w.step();
    EXPECT_EQ(j,
              (Journal{"fixedUpdate", "after fixed step", "update", "lateUpdate", "end of frame"}));
    j.clear();
    // The other two routines have finished, so this frame adds only the flag line. The condition
    // is looked at between update and lateUpdate, and sees a flag set before the frame.
    p.flag = true;
    w.step();
    EXPECT_EQ(j, (Journal{"fixedUpdate", "update", "flag seen", "lateUpdate"}));
}

TEST(Routines, AwaitedRoutineRunsAsAStepAndAnErrorEndsTheWholeRoutine) {
    TestWorld w;
    struct Nested : Behaviour {
        std::vector<std::string> seen;
        // Never assigned, so the use of it in outer is the error under test.
        engine::Ref<GameObject> gone;
        Routine inner() {
            seen.push_back("inner starts");
            co_await engine::wait(0.5);
            seen.push_back("inner ends");
        }
        Routine outer() {
            // The awaited routine starts at once, without waiting for a frame, and outer goes on
            // only when inner has run to its end.
            co_await inner();
            seen.push_back("outer goes on");
            co_await engine::wait(0.5);
            gone->setActive(true);  // a dead handle: the routine ends here
            seen.push_back("never");
        }
    };
    auto& n = w.make("N").addComponent<Nested>();
    n.startRoutine(n.outer());
    EXPECT_EQ(n.seen, (std::vector<std::string>{"inner starts"}));
    // Past the end of the inner wait at 0.5 but short of the outer one at about 1.0; the second
    // advance goes past that as well.
    w.advance(0.6);
    EXPECT_EQ(n.seen, (std::vector<std::string>{"inner starts", "inner ends", "outer goes on"}));
    w.advance(0.6);
    EXPECT_EQ(n.seen.size(), 3u);
    EXPECT_TRUE(w.loggedPart("error in Nested.routine on 'N': a dead handle was used"));
    EXPECT_EQ(w.engine().scheduler().liveRoutines(), 0u);
}

TEST(Routines, RealtimeWaitsIgnoreTheTimeScaleAndStoppedRoutinesFreeEverything) {
    TestWorld w;
    auto& b = w.make("B").addComponent<Waiter>();
    // At scale 0 the scaled clock stands still, so only a realtime wait can end.
    w.engine().time().setTimeScale(0.f);
    b.realtime = true;
    b.seconds = 0.5;
    b.startRoutine(b.waitOnce());
    w.advance(0.51);
    EXPECT_EQ(b.resumed, 1);

    // Back on the stopped clock these waits cannot end by themselves, so each drop in the live
    // count below comes from a stop call.
    b.realtime = false;
    auto id = b.startRoutine(b.waitOnce());
    b.startRoutine(b.waitOnce());
    EXPECT_EQ(w.engine().scheduler().liveRoutines(), 2u);
    b.stopRoutine(id);
    EXPECT_EQ(w.engine().scheduler().liveRoutines(), 1u);
    b.stopAllRoutines();
    EXPECT_EQ(w.engine().scheduler().liveRoutines(), 0u);
}

TEST(Routines, StartingOnAnInactiveObjectIsRefusedWithAnErrorLine) {
    TestWorld w;
    GameObject& o = w.make("Sleeper");
    auto& b = o.addComponent<Waiter>();
    o.setActive(false);
    // A refused start returns an id that tests as false.
    EXPECT_FALSE(b.startRoutine(b.waitOnce()));
    EXPECT_TRUE(w.loggedPart("a routine cannot start while the object 'Sleeper' is inactive"));
}

}  // namespace
}  // namespace testworld
