/*
 * Turns script text into a list of commands and refuses the whole script at the first bad line,
 * with its file and line number. readScript checks the kind and size of the file, reads it in
 * chunks and hands the text to parseScript, which cuts off comments and gives each line to a
 * LineParser. The parser splits the line into words but keeps their offsets, because object paths
 * and key names may hold spaces. Errors travel as ScriptError, with control bytes escaped.
 * framesFor turns seconds into a count of frames for fixed-step runs.
 */
#include "script.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/input/key_names.h"

namespace outrider {
namespace {

using Kind = ScriptCommand::Kind;

// A view into the line, valid only as long as the line's text. The offset lets the parser cut a
// stretch of several words from the line with its inner spaces unchanged.
struct Word {
    std::string_view text;
    std::size_t offset;  // where it starts in the line
};

// '\r' counts as space, so a script with Windows line ends parses the same. '\n' is absent because
// lines are split before this is used.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// "  tap a" gives "tap" at offset 2 and "a" at offset 6. A blank line gives an empty list.
std::vector<Word> words(std::string_view line) {
    std::vector<Word> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && isSpace(line[i])) ++i;
        const std::size_t start = i;
        while (i < line.size() && !isSpace(line[i])) ++i;
        // Trailing spaces leave start at the end of the line; without this test they would add an
        // empty word and upset the word counts in parse.
        if (i > start) out.push_back({line.substr(start, i - start), start});
    }
    return out;
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

// True only when the whole word is a finite number: "1e3" and "-2.5" pass, while "3s", "+1", "inf"
// and "nan" do not.
bool parseNumber(std::string_view text, double& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

// The type is unsigned, so "-1" fails, as do "1.5", which stops at the dot, and a count that does
// not fit in 64 bits.
bool parseCount(std::string_view text, std::uint64_t& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// "Canvas/Pause Menu/Resume": names that are not empty, joined by "/".
bool isObjectPath(std::string_view path) {
    // A slash at either end, or two in a row, would mean an empty name somewhere in the path.
    if (path.empty() || path.front() == '/' || path.back() == '/') return false;
    return path.find("//") == std::string_view::npos;
}

// Read in both directions: parse looks up the kind by its word, commandName the word by its kind.
// A new kind needs an entry here and a case in parse.
const std::pair<std::string_view, Kind> kCommands[] = {
    {"wait", Kind::Wait},
    {"frames", Kind::Frames},
    {"press", Kind::Press},
    {"release", Kind::Release},
    {"tap", Kind::Tap},
    {"click", Kind::Click},
    {"move", Kind::Move},
    {"turn", Kind::Turn},
    {"load", Kind::Load},
    {"expect", Kind::Expect},
    {"screenshot", Kind::Screenshot},
};

// Screenshot names become file names: no separators, dots or anything a shell would read.
bool isScreenshotName(std::string_view name) {
    return !name.empty() && name.size() <= 64 &&
           name.find_first_not_of(
               "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_") ==
               std::string_view::npos;
}

// Made anew for each line. It keeps the script only to name the file in errors, and parse writes
// its result into the caller's command.
class LineParser {
public:
    LineParser(const Script& script, int line) : script_(script), line_(line) {}

    // Always throws, and [[noreturn]] tells the compiler so; key relies on it to end without
    // returning a value. The message may quote the script, so control bytes in it are shown as
    // text.
    [[noreturn]] void fail(const std::string& message) const {
        throw ScriptError(script_.where(line_) + ": " + escapeControlBytes(message));
    }

    // One command from a line with its comment cut off; false for a line with no command.
    bool parse(std::string_view text, ScriptCommand& c) const {
        const std::vector<Word> w = words(text);
        if (w.empty()) return false;
        const std::string_view name = w[0].text;
        const auto* found = std::find_if(std::begin(kCommands), std::end(kCommands),
                                         [&](const auto& entry) { return entry.first == name; });
        if (found == std::end(kCommands)) fail(fmt::format("unknown command '{}'", name));
        c.kind = found->second;
        // The line is kept with the command, so that a fault found after parsing, such as a
        // missing scene, can still point to it.
        c.line = line_;
        // Everything after the command word: keys and paths may hold spaces.
        const std::string_view rest = trimmed(text.substr(w[0].offset + name.size()));
        switch (c.kind) {
            case Kind::Wait:
                // The count includes the command word itself, so 2 means exactly one argument.
                if (w.size() != 2) fail("'wait' takes one number of seconds");
                if (!parseNumber(w[1].text, c.seconds))
                    fail(fmt::format("'wait': '{}' is not a number of seconds", w[1].text));
                if (c.seconds < 0)
                    fail(fmt::format("'wait': seconds cannot be negative ({})", w[1].text));
                break;
            case Kind::Frames:
                if (w.size() != 2) fail("'frames' takes one whole number of frames");
                if (!parseCount(w[1].text, c.frames))
                    fail(fmt::format("'frames': '{}' is not a whole number of frames", w[1].text));
                break;
            case Kind::Press:
            case Kind::Release:
            case Kind::Tap:
                c.text = key(name, rest);
                break;
            case Kind::Click:
                if (rest.empty()) fail("'click' takes an object path");
                c.text = path(name, rest);
                break;
            case Kind::Move: {
                // Five words at least: the command, one word of path and three numbers.
                if (w.size() < 5) fail("'move' takes an object path and three numbers (x y z)");
                // The numbers are counted from the end, because the path may hold spaces. "move
                // Level 1/Player 0 1.5 -3" has 6 words, so first is 3 and the path is "Level
                // 1/Player".
                const std::size_t first = w.size() - 3;
                for (std::size_t i = 0; i < 3; ++i) {
                    double v = 0;
                    if (!parseNumber(w[first + i].text, v))
                        fail(fmt::format("'move': '{}' is not a number", w[first + i].text));
                    // A double beyond the range of float has no defined conversion to it, so it is
                    // refused before the cast.
                    if (std::abs(v) > std::numeric_limits<float>::max())
                        fail(fmt::format("'move': {} is too large for a position",
                                         w[first + i].text));
                    c.position[static_cast<int>(i)] = static_cast<float>(v);
                }
                const std::size_t pathEnd = w[first].offset;
                // Offsets count from the start of the line. Cutting the end off first leaves them
                // valid, so w[1].offset still finds the start of the path.
                c.text = path(name, trimmed(text.substr(0, pathEnd).substr(w[1].offset)));
                break;
            }
            case Kind::Turn: {
                if (w.size() < 3) fail("'turn' takes an object path and an angle in degrees");
                double v = 0;
                // Only the last word is the angle; what lies between it and the command is the
                // path. Angles beyond a million degrees either way are refused.
                if (!parseNumber(w.back().text, v) || std::abs(v) > 1e6)
                    fail(fmt::format("'turn': '{}' is not an angle in degrees", w.back().text));
                c.yawDegrees = static_cast<float>(v);
                c.text = path(name, trimmed(text.substr(0, w.back().offset).substr(w[1].offset)));
                break;
            }
            case Kind::Expect: {
                // "near" is looked for at a fixed place from the end, so a path may hold that word
                // too. In "expect Player near 1 2 3 0.5" there are 7 words and index 2 is "near";
                // the position starts at index 3 and the distance comes last.
                if (w.size() >= 7 && w[w.size() - 5].text == "near") {
                    c.near = true;
                    const std::size_t first = w.size() - 4;
                    c.position =
                        glm::vec3(number(name, w[first].text), number(name, w[first + 1].text),
                                  number(name, w[first + 2].text));
                    c.radius = number(name, w.back().text);
                    if (c.radius < 0)
                        fail(fmt::format("'expect': the distance cannot be negative ({})",
                                         w.back().text));
                    // w[first - 1] is the word "near", so the path ends just before it.
                    c.text = path(name,
                                  trimmed(text.substr(0, w[first - 1].offset).substr(w[1].offset)));
                    break;
                }
                // Reached by lines that are not of the "near" form. The last word must be the
                // state, and the test for three words makes sure a path stands before it.
                if (w.size() < 3 || (w.back().text != "active" && w.back().text != "inactive"))
                    fail(
                        "'expect' takes an object path and 'active' or 'inactive', or 'near' "
                        "and x y z and a distance");
                c.active = w.back().text == "active";
                c.text = path(name, trimmed(text.substr(0, w.back().offset).substr(w[1].offset)));
                break;
            }
            case Kind::Load:
                if (rest.empty()) fail("'load' takes a scene name");
                c.text = std::string(rest);
                break;
            case Kind::Screenshot:
                // An empty name fails this check as well, so a bare 'screenshot' needs no test of
                // its own.
                if (!isScreenshotName(rest))
                    fail(
                        fmt::format("'screenshot' takes a name of letters, digits, '-' and '_' "
                                    "(up to 64), not '{}'",
                                    rest));
                c.text = std::string(rest);
                break;
        }
        return true;
    }

private:
    // Returns the name as written when the input layer knows it. Otherwise it fails, and the
    // lowercase spelling is tried only to give a better hint: a wrong case is explained, not
    // accepted.
    std::string key(std::string_view command, std::string_view name) const {
        if (name.empty()) fail(fmt::format("'{}' takes a key name", command));
        if (engine::keyIndex(name) >= 0) return std::string(name);
        std::string lower(name);
        for (char& ch : lower)
            if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
        if (engine::keyIndex(lower) >= 0)
            fail(fmt::format("'{}': unknown key '{}' (key names are lowercase: '{}')", command,
                             name, lower));
        fail(fmt::format("'{}': unknown key '{}'", command, name));
    }

    // For the numbers of 'expect ... near'. The range is checked before narrowing, for the same
    // reason as in 'move'.
    float number(std::string_view command, std::string_view word) const {
        double v = 0;
        if (!parseNumber(word, v) || std::abs(v) > std::numeric_limits<float>::max())
            fail(fmt::format("'{}': '{}' is not a number", command, word));
        return static_cast<float>(v);
    }

    // Copies the path into a string of its own, since `p` is a view into text that the command
    // will outlive.
    std::string path(std::string_view command, std::string_view p) const {
        if (!isObjectPath(p))
            fail(fmt::format("'{}': '{}' is not an object path (names joined by '/')", command, p));
        return std::string(p);
    }

    // A reference, so a parser must not outlive its script; parseScript uses each one within a
    // single expression.
    const Script& script_;
    int line_;
};

}  // namespace

// The prefix of error messages, such as "level1.txt:12". The file name is escaped here, so callers
// pass it on as it is.
std::string Script::where(int line) const {
    return fmt::format("{}:{}", escapeControlBytes(file), line);
}

// The names are views of string literals, so data() ends in a zero byte and can be returned as a C
// string.
const char* commandName(ScriptCommand::Kind kind) {
    for (const auto& [name, k] : kCommands)
        if (k == kind) return name.data();
    return "?";
}

Script parseScript(std::string_view text, std::string file) {
    Script script;
    script.file = std::move(file);
    // Without a newline find gives npos, and substr then takes the whole text as the first line.
    const std::string_view first = trimmed(text.substr(0, text.find('\n')));
    // The headings are comments themselves, so they are read before the loop below cuts comments
    // off. "# wins: Level 1" sets wins to "Level 1"; on a later line the same words are an
    // ordinary comment.
    for (auto [heading, level] : {std::pair{std::string_view("# wins: "), &script.wins},
                                  std::pair{std::string_view("# loses: "), &script.loses}})
        if (first.substr(0, heading.size()) == heading)
            *level = std::string(trimmed(first.substr(heading.size())));
    int lineNumber = 0;
    // Empty text still gets one pass, which adds no command. A newline at the very end does not
    // start another line, because the text left after it is empty.
    while (!text.empty() || lineNumber == 0) {
        ++lineNumber;
        const std::size_t newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
        if (const std::size_t hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        // Fresh for each line, so that fields such as `near` and `radius` do not carry over from
        // the line before.
        ScriptCommand command;
        if (LineParser(script, lineNumber).parse(line, command))
            script.commands.push_back(std::move(command));
    }
    return script;
}

// Throws ScriptError for whatever keeps the file from being read or parsed, so a caller has one
// type to catch.
Script readScript(const std::filesystem::path& path) {
    // Escaped for the messages made here. parseScript gets the raw path instead, because
    // Script::where escapes it and would otherwise do so a second time.
    const std::string name = escapeControlBytes(path.string());
    auto refuse = [&](const std::string& why) { return ScriptError(name + ": " + why); };
    // Only a file or a pipe holds a script: a directory cannot be read as one, and a device
    // (/dev/zero, a terminal) could give bytes without end.
    struct stat st {};
    // stat follows links, so a link to an ordinary file is accepted.
    if (::stat(path.c_str(), &st) != 0)
        throw refuse(fmt::format("cannot read the script: {}", std::strerror(errno)));
    auto kindRefused = [&](const struct stat& s) {
        if (S_ISDIR(s.st_mode)) return refuse("cannot read the script: it is a directory");
        return refuse("cannot read the script: it is a device or a socket, not a file");
    };
    if (!S_ISREG(st.st_mode) && !S_ISFIFO(st.st_mode)) throw kindRefused(st);
    // Opening a pipe for reading waits until something opens it for writing. O_CLOEXEC keeps the
    // descriptor from passing to programs started later.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw refuse(fmt::format("cannot read the script: {}", std::strerror(errno)));
    // Closes the descriptor on the normal return and on the throws below alike.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    // Checked again on the file opened: the path may have changed in between.
    if (::fstat(fd, &st) != 0 || (!S_ISREG(st.st_mode) && !S_ISFIFO(st.st_mode)))
        throw kindRefused(st);
    const auto tooLarge = [&] {
        return refuse(fmt::format("the script is larger than {} MiB; no script is that long",
                                  kMaxScriptBytes >> 20));
    };
    // A large file is refused before a byte is read. The size means nothing for a pipe, and a file
    // can grow while it is read, so the loop counts the bytes again.
    if (S_ISREG(st.st_mode) && static_cast<std::uint64_t>(st.st_size) > kMaxScriptBytes)
        throw tooLarge();
    std::string text;
    // lineStart and lineNumber live outside the loop, so a line spread over two chunks is still
    // measured from its true beginning.
    std::size_t lineStart = 0;
    int lineNumber = 1;
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        // A signal arrived before any byte was read. Nothing is lost, so the read is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw refuse(fmt::format("cannot read the script: {}", std::strerror(errno)));
        if (n == 0) break;
        // Tested before the append, so `text` never grows past the limit.
        if (text.size() + static_cast<std::size_t>(n) > kMaxScriptBytes) throw tooLarge();
        const std::size_t from = text.size();
        text.append(chunk, static_cast<std::size_t>(n));
        const auto lineTooLong = [&] {
            return ScriptError(fmt::format("{}:{}: the line is longer than {} KiB", name,
                                           lineNumber, kMaxScriptLine >> 10));
        };
        // Only the bytes just added are searched for newlines; starting from 0 would count the
        // earlier lines again.
        for (std::size_t i = from; i < text.size(); ++i) {
            if (text[i] != '\n') continue;
            // i is the position of the newline, so the difference is the line's length without it.
            if (i - lineStart > kMaxScriptLine) throw lineTooLong();
            lineStart = i + 1;
            ++lineNumber;
        }
        // Measures the line that has no newline yet. This catches an overlong line while it is
        // still arriving, and also a last line without a newline.
        if (text.size() - lineStart > kMaxScriptLine) throw lineTooLong();
    }
    return parseScript(text, path.string());
}

// A tab becomes \x09 and a newline \x0a, so a quoted text stays on one line of the message.
std::string escapeControlBytes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        // Where char is signed, bytes from 0x80 up are negative and would pass for control bytes.
        // As unsigned values they are left alone, which keeps UTF-8 names readable.
        const auto byte = static_cast<unsigned char>(ch);
        if (byte < 0x20 || byte == 0x7f)
            out += fmt::format("\\x{:02x}", byte);
        else
            out += ch;
    }
    return out;
}

// Rounds up, so that the frames cover the time asked for: 0.02 s of 1/60 s frames is 1.2 frames,
// which gives 2.
std::uint64_t framesFor(double seconds, double frameTime) {
    // Written as "not greater" so that NaN, for which every comparison is false, also gives 0
    // frames.
    if (!(seconds > 0) || !(frameTime > 0)) return 0;
    // A little slack, so that 1 s of 1/60 s frames is 60 frames and not 61 by a rounding.
    const double frames = std::ceil(seconds / frameTime - 1e-6);
    constexpr double kMax = 9.0e18;  // below 2^63: the conversion cannot overflow
    // The negated test also catches an infinite or NaN quotient, which must not reach the cast:
    // converting such a value to an integer is undefined.
    if (!(frames < kMax)) return static_cast<std::uint64_t>(kMax);
    return frames < 0 ? 0 : static_cast<std::uint64_t>(frames);
}

}  // namespace outrider
