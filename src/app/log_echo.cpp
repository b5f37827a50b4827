/*
 * Installs a log callback that writes and flushes each line, then keeps the first write failure
 * and passes the text on.
 */
#include "log_echo.h"

#include <cerrno>

#include "platform/core/log.h"

namespace outrider {

void echoLogTo(engine::Log& log, std::ostream& out, LogEcho* echo) {
    log.setEcho([&out, echo](const engine::LogLine& line) {
        // Cleared so that writeError cannot pick up an errno left by an earlier call.
        errno = 0;
        out << line.text << '\n' << std::flush;
        if (!echo) return;
        if (!out && !echo->writeFailed) {
            echo->writeFailed = true;
            echo->writeError = errno;
        }
        if (echo->onLine) echo->onLine(line.text);
    });
}

}  // namespace outrider
