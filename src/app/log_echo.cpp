#include "log_echo.h"

#include "platform/core/log.h"

namespace outrider {

void LogEcho::drain() {
    if (log_.lines().empty()) return;
    for (const engine::LogLine& line : log_.lines()) {
        out_ << line.text << '\n';
        out_.flush();
    }
    log_.clear();
}

}  // namespace outrider
