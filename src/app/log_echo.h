#pragma once
// Writes the engine's log lines to the program's output exactly as game code wrote them: the
// text alone, one line each, no time or level, flushed line by line so that whoever watches
// a run (a designer, a pipe, a test) sees each line as soon as the program has it.
//
// The echo takes the lines out of the log: each `drain` writes the lines written since the
// last one and clears the log, so a long run keeps no more than a frame's worth in memory.
// As a service it drains at every point of the frame the engine calls services (after
// input, the UI pass, each fixed step, the late update and the end of the frame), for every
// component freed (so what `onDestroy` writes at shutdown gets out too) and at shutdown; the
// program also drains between the commands of a script. Lines written by a hook therefore
// appear once that phase of the frame is over.
#include <ostream>

#include "platform/core/service.h"

namespace engine {
class Log;
}

namespace outrider {

class LogEcho : public engine::Service {
public:
    // `log` and `out` must outlive the echo.
    LogEcho(engine::Log& log, std::ostream& out) : log_(log), out_(out) {}

    void drain();

    void beginFrame(engine::Engine&) override { drain(); }
    void uiEvents(engine::Engine&) override { drain(); }
    void fixedStep(engine::Engine&) override { drain(); }
    void afterLateUpdate(engine::Engine&) override { drain(); }
    void endFrame(engine::Engine&) override { drain(); }
    void componentRemoving(engine::Engine&, engine::Component&) override { drain(); }
    void shutdown(engine::Engine&) override { drain(); }

private:
    engine::Log& log_;
    std::ostream& out_;
};

}  // namespace outrider
