/*
 * Starts one child process per opened address and keeps its pid in `running_` until `waitpid` has
 * collected it. `poll`, `waitAll` and the destructor share `reap`, which drops finished entries
 * and passes their status to `reaped`, where failures are logged. The recording opener only stores
 * and logs the address.
 */
#include "platform/app/url_opener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>

namespace engine {

DesktopUrlOpener::DesktopUrlOpener(Log& log, std::string program)
    : log_(log), program_(std::move(program)) {}

DesktopUrlOpener::~DesktopUrlOpener() {
    reap(false);
}

bool DesktopUrlOpener::open(const std::string& url) {
    // `argv` needs writable `char*` entries, so the texts are copied into locals that outlive the
    // spawn call.
    std::string program = program_;
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};

    // The program gets /dev/null for input so it can never wait on the game's terminal.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, program_.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);

    // `posix_spawnp` returns the error number itself, so `rc` goes to `strerror` rather than
    // `errno`.
    if (rc != 0) {
        log_.error("app: cannot start " + program_ + " to open " + url + ": " + std::strerror(rc));
        return false;
    }
    running_.push_back({pid, url});
    log_.info("app: open URL " + url + " with " + program_);
    return true;
}

void DesktopUrlOpener::poll() {
    reap(false);
}

void DesktopUrlOpener::waitAll() {
    reap(true);
}

void DesktopUrlOpener::reap(bool block) {
    std::erase_if(running_, [&](const Launch& launch) {
        int status = 0;
        pid_t r = 0;
        // A signal can interrupt the wait before any child has changed state; without the retry,
        // the entry would be dropped as if it were gone.
        do {
            r = waitpid(launch.pid, &status, block ? 0 : WNOHANG);
        } while (r < 0 && errno == EINTR);
        if (r == 0) return false;  // still running
        // On an error such as ECHILD, `status` was never filled in, so the entry goes without a
        // report.
        if (r == launch.pid) reaped(launch, status);
        return true;  // reaped, or no longer ours to wait for
    });
}

void DesktopUrlOpener::reaped(const Launch& launch, int status) {
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return;
    // Without WUNTRACED or WCONTINUED, `waitpid` reports only ended children, so one that did not
    // exit was killed by a signal.
    const std::string how = WIFEXITED(status)
                                ? "exited with status " + std::to_string(WEXITSTATUS(status))
                                : "was killed by signal " + std::to_string(WTERMSIG(status));
    log_.error("app: " + program_ + " " + how + " opening " + launch.url);
}

bool RecordingUrlOpener::open(const std::string& url) {
    opened_.push_back(url);
    log_.info("app: open URL " + url + " (recorded, not launched)");
    return true;
}

}  // namespace engine
