/*
 * Keeps each line in memory, then hands it to the echo callback and to the spdlog sink if they are
 * set. The queries scan the kept lines, so text that was dropped or cleared is no longer found.
 * There is one sink at a time: choosing stderr or a file replaces the one before.
 */
#include "platform/core/log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>
#include <algorithm>

namespace engine {

Log::Log() = default;
Log::~Log() = default;

void Log::write(LogLevel level, std::string_view text) {
    // Trimming comes before the append: with a bound of 100, the write that finds 100 lines drops
    // the oldest 50 and leaves 51.
    if (maxKept_ != 0 && lines_.size() >= maxKept_) {
        lines_.erase(lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(maxKept_ / 2));
    }
    lines_.push_back({level, std::string(text)});
    if (echo_) echo_(lines_.back());
    if (!sink_) return;
    switch (level) {
        case LogLevel::Info:
            // Passed as an argument, not as the format, so braces in the text print as they are.
            sink_->info("{}", text);
            break;
        case LogLevel::Warning:
            sink_->warn("{}", text);
            break;
        case LogLevel::Error:
            sink_->error("{}", text);
            break;
    }
}

bool Log::contains(std::string_view text) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const LogLine& l) { return l.text == text; });
}

std::size_t Log::count(std::string_view text) const {
    return static_cast<std::size_t>(std::count_if(
        lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.text == text; }));
}

bool Log::mentions(std::string_view fragment) const {
    return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& l) {
        return l.text.find(fragment) != std::string::npos;
    });
}

void Log::writeToStderr() {
    auto sink = std::make_shared<spdlog::sinks::stderr_sink_st>();
    sink_ = std::make_shared<spdlog::logger>("outrider", sink);
    sink_->set_pattern("%^%l%$: %v");
    sink_->flush_on(spdlog::level::info);
}

bool Log::writeToFile(const std::string& path) {
    try {
        auto sink = std::make_shared<spdlog::sinks::basic_file_sink_st>(path);
        // Reached only once the file is open; on failure the earlier sink stays and receives the
        // error line below.
        sink_ = std::make_shared<spdlog::logger>("outrider", sink);
        sink_->set_pattern("[%H:%M:%S.%e] %l: %v");
        sink_->flush_on(spdlog::level::info);
        return true;
    } catch (const spdlog::spdlog_ex& e) {
        error(std::string("cannot open log file '") + path + "': " + e.what());
        return false;
    }
}

}  // namespace engine
