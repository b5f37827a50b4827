#pragma once
// The checks on `run`'s and `play`'s arguments that the command line parser cannot make alone:
// the value checks for the numeric and path options (readable messages, sane ranges, no empty
// paths that would fall back to a default), and, before anything is opened, that the log never
// goes to the store's own file (by the same name, another name for it, a link, or standard
// output redirected onto it).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include <CLI/CLI.hpp>

namespace outrider {

struct RunOptions;

// The longest run `--frames` and `--seconds` may ask for: far beyond any play-through, and
// small enough that a mistyped number is an error rather than a run without end.
inline constexpr std::uint64_t kMostFrames = 1'000'000'000;
inline constexpr double kMostSeconds = 10'000'000;  // about 116 days

// A whole number from 0 to `most`, written in digits alone ("-1", "1e3" and "0x10" are not).
CLI::Validator countOption(std::uint64_t most);
// A finite number from 0 to `most`.
CLI::Validator secondsOption(double most);
// A finite number above 0.
CLI::Validator positiveOption();
// Not an empty text: an empty path or name must not quietly mean the default.
CLI::Validator notEmptyOption();

// True when `a` and `b` are one file: the same device and inode where both exist, else the
// same path once links (dangling ones too) and "." and ".." are resolved.
bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b);

// The store file a run would open (empty for one in memory or when there is no place).
std::filesystem::path storeFileOf(const RunOptions& options);

// Refuses a log that would write over the store or its journal; prints why and returns the
// exit status (2), or nullopt when the log and the store are apart. `outputDescriptor` is the
// file behind the output stream (standard output in the program; -1: none).
std::optional<int> refuseLogOnStore(const RunOptions& options, int outputDescriptor,
                                    std::string_view command, std::ostream& err);

}  // namespace outrider
