#pragma once
// Writes the engine's log lines to the program's output exactly as game code wrote them: the
// text alone, one line each, no time or level, flushed line by line, so that whoever watches
// a run (a designer, a pipe, a test) sees each line the moment it is written.
#include <ostream>

namespace engine {
class Log;
}

namespace outrider {

// `out` must outlive the echo (until the log goes or `setEcho({})`).
void echoLogTo(engine::Log& log, std::ostream& out);

}  // namespace outrider
