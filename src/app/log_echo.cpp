/*
 * Hooks a log's echo to a stream, which the lambda holds by reference.
 */
#include "log_echo.h"

#include "platform/core/log.h"

namespace outrider {

void echoLogTo(engine::Log& log, std::ostream& out) {
    log.setEcho([&out](const engine::LogLine& line) { out << line.text << '\n' << std::flush; });
}

}  // namespace outrider
