#pragma once
// The engine's debug log: every line is kept in order (tests and tools read them back) and,
// when a sink is attached, also written out as it happens (stderr or a file, through spdlog).
//
// Main thread only, like the rest of the engine. Game code writes developer messages with
// `info`; engine faults that must not stop the game (a dead handle used, a message without a
// receiver, a failed store commit) are `error` lines.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace spdlog {
class logger;
}

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    Log();
    ~Log();
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    void info(std::string_view text) { write(LogLevel::Info, text); }
    void warning(std::string_view text) { write(LogLevel::Warning, text); }
    void error(std::string_view text) { write(LogLevel::Error, text); }
    void write(LogLevel level, std::string_view text);

    const std::vector<LogLine>& lines() const { return lines_; }
    // True when some line's text equals `text` exactly.
    bool contains(std::string_view text) const;
    // How many lines have exactly this text.
    std::size_t count(std::string_view text) const;
    // True when some line's text contains `fragment`.
    bool mentions(std::string_view fragment) const;
    void clear() { lines_.clear(); }

    // Kept lines are bounded so a long headless run cannot grow without end; the oldest
    // half is dropped when the bound is reached. 0 means unbounded (the default, for tests).
    void setMaxKeptLines(std::size_t max) { maxKept_ = max; }

    // Sinks: lines are also written to stderr or appended to a file from now on.
    void writeToStderr();
    // Returns false (and logs an error) when the file cannot be opened.
    bool writeToFile(const std::string& path);
    // Hands every line from now on to `echo` as it is written (the headless program prints
    // the text alone). Empty stops echoing.
    void setEcho(std::function<void(const LogLine&)> echo) { echo_ = std::move(echo); }

private:
    std::vector<LogLine> lines_;
    std::size_t maxKept_ = 0;
    std::shared_ptr<spdlog::logger> sink_;
    std::function<void(const LogLine&)> echo_;
};

}  // namespace engine
