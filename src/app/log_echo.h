#pragma once
// Writes the engine's log lines to the program's output exactly as game code wrote them: the
// text alone, one line each, no time or level, flushed line by line, so that whoever watches
// a run (a designer, a pipe, a test) sees each line the moment it is written.
//
// A line that cannot be written (a full disk, a closed file) is remembered with its reason, so
// that the run ends with a failing status instead of reporting a record it did not keep.
#include <functional>
#include <ostream>
#include <string_view>

namespace engine {
class Log;
}

namespace outrider {

struct LogEcho {
    bool writeFailed = false;
    int writeError = 0;  // errno at the first line that could not be written
    // Sees every line's text too, after it is written (the demo's summary watches for the win).
    std::function<void(std::string_view)> onLine;
};

// `out` and `echo` must outlive the echo (until the log goes or `setEcho({})`).
void echoLogTo(engine::Log& log, std::ostream& out, LogEcho* echo = nullptr);

}  // namespace outrider
