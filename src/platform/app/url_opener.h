#pragma once
// Where `App::openURL` sends a web address once it has passed the check (app.h).
//
// `DesktopUrlOpener` hands the address to the desktop's opener program (`xdg-open` by default)
// as one argument of an argument vector, through posix_spawnp: no shell ever sees the text, so
// quotes, `;` or `$(...)` in an address are just characters of it. The launch does not wait
// for the program; `poll` (called once a frame by `App`) reaps the ones that have finished and
// logs a failed one.
//
// `RecordingUrlOpener` is for headless runs and tests: it keeps and logs each address and
// launches nothing.
//
// Main thread only.
#include <sys/types.h>
#include <string>
#include <vector>

#include "platform/core/log.h"

namespace engine {

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // `url` has passed the check. Returns false when it could not be handed on.
    virtual bool open(const std::string& url) = 0;
    // Once a frame: finish whatever earlier opens left running. Never blocks.
    virtual void poll() {}
};

class DesktopUrlOpener : public UrlOpener {
public:
    // `program` is looked up on PATH unless it contains a '/'. `log` must outlive the opener.
    explicit DesktopUrlOpener(Log& log, std::string program = "xdg-open");
    // Reaps what has finished; a program still running is left to run.
    ~DesktopUrlOpener() override;

    bool open(const std::string& url) override;
    void poll() override;

    // Launched programs not yet reaped.
    std::size_t running() const { return running_.size(); }
    // Blocks until every launched program has exited, then reaps them (tools, tests).
    void waitAll();

private:
    struct Launch {
        pid_t pid;
        std::string url;
    };
    void reaped(const Launch& launch, int status);
    void reap(bool block);

    Log& log_;
    std::string program_;
    std::vector<Launch> running_;
};

class RecordingUrlOpener : public UrlOpener {
public:
    explicit RecordingUrlOpener(Log& log) : log_(log) {}
    bool open(const std::string& url) override;
    // Every address handed on, oldest first.
    const std::vector<std::string>& opened() const { return opened_; }

private:
    Log& log_;
    std::vector<std::string> opened_;
};

}  // namespace engine
