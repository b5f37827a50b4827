/*
 * Checks option text as it is parsed and keeps the log off the saved game. The validator factories
 * return CLI11 checks that answer with an empty string to accept the text or with a message to
 * refuse it. refuseLogOnStore asks storeFileOf for the store's path, then compares the store's
 * files with the log, by path through sameFile or by inode for redirected output. It has to run
 * before the log is opened, because opening truncates the file.
 */
#include "run_arguments.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <optional>
#include <system_error>

#include <sys/stat.h>

#include "platform/store/store.h"
#include "run_command.h"

namespace outrider {
namespace {

namespace fs = std::filesystem;

// Follows a chain of symbolic links, dangling ones included, then resolves what is left.
fs::path resolved(fs::path p) {
    std::error_code ec;
    // The cap of 40 ends a loop such as a -> b -> a. symlink_status looks at the link itself, so a
    // link with a missing target is still followed.
    for (int hops = 0; hops < 40 && fs::is_symlink(fs::symlink_status(p, ec)); ++hops) {
        fs::path target = fs::read_symlink(p, ec);
        if (ec) break;
        // A relative target counts from the link's own folder: /a/log pointing to ../b/x becomes
        // /a/../b/x.
        p = target.is_absolute() ? target : p.parent_path() / target;
    }
    // weakly_canonical resolves the part that exists and keeps the rest, so a file not created yet
    // still gets a comparable path.
    fs::path full = fs::weakly_canonical(fs::absolute(p, ec), ec);
    return ec ? p.lexically_normal() : full;
}

// The whole of `text` as a finite number, or nothing.
std::optional<double> finiteNumber(const std::string& text) {
    double v = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, v);
    // from_chars stops at the first character it cannot use, so "5s" fails on ptr != end. It does
    // parse "inf" and "nan", which isfinite turns away.
    if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(v)) return std::nullopt;
    return v;
}

bool sameInode(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

CLI::Validator countOption(std::uint64_t most) {
    return CLI::Validator(
        [most](std::string& text) -> std::string {
            std::uint64_t v = 0;
            const char* end = text.data() + text.size();
            const bool digits =
                !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
            auto [ptr, ec] = std::from_chars(text.data(), end, v);
            // Past 2^64-1 from_chars leaves v at 0, which would pass v > most, so the range error
            // is tested by itself.
            if (!digits || ec == std::errc::invalid_argument || ptr != end ||
                ec == std::errc::result_out_of_range || v > most)
                return fmt::format("'{}' is not a whole number from 0 to {}", text, most);
            return "";
        },
        "0 to " + std::to_string(most));
}

CLI::Validator secondsOption(double most) {
    return CLI::Validator(
        [most](std::string& text) -> std::string {
            const std::optional<double> v = finiteNumber(text);
            if (!v) return fmt::format("'{}' is not a number of seconds", text);
            if (*v < 0 || *v > most)
                return fmt::format("'{}' is not a number of seconds from 0 to {:.0f}", text, most);
            return "";
        },
        "SECONDS");
}

CLI::Validator positiveOption() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            const std::optional<double> v = finiteNumber(text);
            if (!v) return fmt::format("'{}' is not a number", text);
            return *v > 0 ? "" : fmt::format("must be more than 0, not {}", text);
        },
        "POSITIVE");
}

CLI::Validator notEmptyOption() {
    return CLI::Validator(
        [](std::string& text) -> std::string { return text.empty() ? "must not be empty" : ""; },
        "NOT EMPTY");
}

bool sameFile(const fs::path& a, const fs::path& b) {
    struct stat sa {
    }, sb{};
    const bool hasA = ::stat(a.c_str(), &sa) == 0;
    const bool hasB = ::stat(b.c_str(), &sb) == 0;
    // Inodes also match two hard links to one file, whose paths differ even when resolved.
    if (hasA && hasB) return sameInode(sa, sb);
    if (hasA != hasB) return false;
    return resolved(a) == resolved(b);
}

fs::path storeFileOf(const RunOptions& o) {
    // The empty path tells refuseLogOnStore that there is no file to protect.
    if (o.store == ":memory:") return {};
    if (!o.store.empty()) return o.store;
    return engine::Store::defaultPath();
}

std::optional<int> refuseLogOnStore(const RunOptions& o, int outputDescriptor,
                                    std::string_view command, std::ostream& err) {
    const fs::path store = storeFileOf(o);
    if (store.empty()) return std::nullopt;
    for (const fs::path& file : engine::Store::filesOf(store)) {
        const std::string what = file == store
                                     ? fmt::format("the store '{}'", file.string())
                                     : fmt::format("the store's journal '{}'", file.string());
        if (!o.logFile.empty() && sameFile(o.logFile, file)) {
            err << command << ": the log '" << o.logFile << "' is " << what
                << ": writing it would destroy the saved game (give --log another file)\n";
            return 2;
        }
        struct stat out {
        }, st{};
        // Without --log the lines go to the output stream, known here only by its descriptor, so
        // inodes are compared. A terminal or a pipe is not a regular file and passes.
        if (o.logFile.empty() && outputDescriptor >= 0 && ::fstat(outputDescriptor, &out) == 0 &&
            S_ISREG(out.st_mode) && ::stat(file.c_str(), &st) == 0 && sameInode(out, st)) {
            err << command << ": standard output, where the log goes, is " << what
                << ": writing it would destroy the saved game (send the output elsewhere)\n";
            return 2;
        }
    }
    return std::nullopt;
}

}  // namespace outrider
