/*
 * Reads JSON text byte by byte to find its first fault and where it stands, for text simdjson has
 * already refused. findJsonFault builds a Scanner for one run, in which a loop over four states
 * walks the text and hands strings, numbers and words to helpers that move a shared position
 * forward. The first fault recorded ends the loop, so helpers need not leave a usable position
 * after failing. Open arrays and objects sit on a vector rather than the call stack, so deep
 * nesting costs no recursion. The offset in the result becomes a line and column through
 * textPosition.
 */
#include "platform/content/json_locator.h"

#include <cstdint>
#include <vector>

#include <simdjson.h>

namespace engine::content {

namespace {

using Byte = unsigned char;

// JSON allows just these four; std::isspace would also take vertical tab and form feed.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
// ASCII only: a letter such as 'é' does not start a word, so run() reports it as an unexpected
// character.
bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// A byte that can belong to a bare token (a number or a word): visible ASCII that is not
// punctuation of the grammar. The scanner reads a whole run so that "1true" or "0x1" is
// named as the one bad token it is.
bool isTokenByte(char c) {
    const Byte b = static_cast<Byte>(c);
    // Spaces and control characters end a run at the low end, DEL and all UTF-8 bytes at the high
    // end, so a token is pure ASCII.
    if (b <= 0x20 || b >= 0x7f) return false;
    switch (c) {
        case ',':
        case ':':
        case '[':
        case ']':
        case '{':
        case '}':
        case '"':
            return false;
        // Signs, dots and slashes stay in the run, so "-1.5e+3" is read whole.
        default:
            return true;
    }
}

// Gives -1 for anything but a hex digit, since 0 is a valid result.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Writes the low 16 bits as four digits, highest first: 0x1F gives "U+001F". Callers pass a single
// byte, so nothing is cut off.
std::string hex4(unsigned value) {
    static const char* digits = "0123456789ABCDEF";
    std::string out = "U+";
    for (int shift = 12; shift >= 0; shift -= 4) out += digits[(value >> shift) & 0xF];
    return out;
}

// A token for a message, cut short when long.
std::string quoted(std::string_view token) {
    // Counted in bytes. The tokens passed in are ASCII, so the cut cannot split a character.
    constexpr std::size_t kShown = 24;
    if (token.size() <= kShown) return "'" + std::string(token) + "'";
    return "'" + std::string(token.substr(0, kShown)) + "...'";
}

// For a second place named inside a message; the fault's own offset is turned into a position by
// the caller.
std::string positionText(std::string_view text, std::size_t offset) {
    const TextPosition p = textPosition(text, offset);
    return "line " + std::to_string(p.line) + ", column " + std::to_string(p.column);
}

// Good for one run: open_ and fault_ are not reset. It keeps a view, so the text must outlive it.
class Scanner {
public:
    Scanner(std::string_view text, std::size_t maxDepth) : t_(text), maxDepth_(maxDepth) {}

    std::optional<JsonFault> run();

private:
    // What the grammar allows next; After means a value has just ended. {"a":1} goes Value, Key,
    // Colon, Value, After, and stays in After once the brace closes.
    enum class State { Value, Key, Colon, After };

    std::size_t skipSpace(std::size_t pos) const {
        while (pos < t_.size() && isSpace(t_[pos])) ++pos;
        return pos;
    }
    // The first fault wins and later ones are dropped, which lets found() record an invalid byte
    // before its caller adds a syntax fault.
    void fail(JsonFault::Kind kind, std::size_t offset, std::string what = {}) {
        if (!fault_) fault_ = JsonFault{kind, offset, std::move(what)};
    }
    // What stands at `pos`, for "expected X, found Y"; an invalid UTF-8 byte there is a fault
    // of its own (and the result is then not used).
    std::string found(std::size_t pos);
    void unexpected(std::size_t pos, const std::string& expected) {
        const std::string what = found(pos);
        fail(JsonFault::Kind::Syntax, pos, "expected " + expected + ", found " + what);
    }
    // The helpers take `pos` at the first byte of their item and, on success, leave it just past
    // the last.
    void string(std::size_t& pos);
    void escape(std::size_t& pos, std::size_t start);
    void number(std::size_t& pos);
    void word(std::size_t& pos);
    void checkRange(std::string_view token, std::size_t start);

    std::string_view t_;
    std::size_t maxDepth_;
    // The offset also gives the bracket's kind, through t_[offset], and the place to name if it is
    // never closed. The vector's size is the current depth.
    std::vector<std::size_t> open_;  // where each open non-empty array or object starts
    simdjson::dom::parser numbers_;  // for checkRange
    std::optional<JsonFault> fault_;
};

std::string Scanner::found(std::size_t pos) {
    if (pos >= t_.size()) return "the end of the file";
    // Unsigned, because a plain char may be signed and UTF-8 bytes would then compare as below
    // 0x20.
    const Byte b = static_cast<Byte>(t_[pos]);
    if (b < 0x20 || b == 0x7f) return hex4(b) + " (a control character)";
    if (b < 0x80) return "'" + std::string(1, t_[pos]) + "'";
    // The whole character is quoted, not its first byte, so the message stays valid UTF-8.
    const std::size_t length = utf8SequenceLength(t_, pos);
    if (length == 0) {
        fail(JsonFault::Kind::Utf8, pos);
        return {};
    }
    return "'" + std::string(t_.substr(pos, length)) + "'";
}

void Scanner::string(std::size_t& pos) {
    const std::size_t start = pos++;
    while (!fault_) {
        if (pos >= t_.size()) {
            // Blames the opening quote: the end of the file would not show which string was left
            // open.
            fail(JsonFault::Kind::Syntax, start,
                 "unterminated string: its closing '\"' is missing");
            return;
        }
        const char c = t_[pos];
        const Byte b = static_cast<Byte>(c);
        if (c == '"') {
            ++pos;
            return;
        }
        if (c == '\\') {
            // Escapes are consumed whole, so the quote in \" never reaches the test for the
            // closing one.
            escape(pos, start);
        } else if (c == '\n' || c == '\r') {
            // Stopping at the break keeps a missing quote from swallowing the following lines up
            // to the next quote.
            fail(JsonFault::Kind::Syntax, pos,
                 "line break inside a string: is its closing '\"' missing?");
        } else if (c == '\t') {
            fail(JsonFault::Kind::Syntax, pos, "tab inside a string: write it as \\t");
        } else if (b < 0x20) {
            // Line breaks and tabs are below 0x20 too, so their own messages must be tried before
            // this one.
            fail(JsonFault::Kind::Syntax, pos,
                 "control character " + hex4(b) + " inside a string: write it as an escape");
        } else if (b >= 0x80) {
            const std::size_t length = utf8SequenceLength(t_, pos);
            if (length == 0) fail(JsonFault::Kind::Utf8, pos);
            // A length of 0 leaves `pos` in place, but the fault just recorded ends the loop.
            pos += length;
        } else {
            // DEL (0x7F) passes here: inside a string JSON bars only raw control characters below
            // 0x20.
            ++pos;
        }
    }
}

// `pos` is at the backslash; moves past the escape.
void Scanner::escape(std::size_t& pos, std::size_t start) {
    if (pos + 1 >= t_.size()) {
        fail(JsonFault::Kind::Syntax, start, "unterminated string: its closing '\"' is missing");
        return;
    }
    const char e = t_[pos + 1];
    switch (e) {
        case '"':
        case '\\':
        case '/':
        case 'b':
        case 'f':
        case 'n':
        case 'r':
        case 't':
            pos += 2;
            return;
        case 'u':
            break;
        default: {
            const Byte b = static_cast<Byte>(e);
            // A visible character is shown joined to its backslash, as in '\x'; a space, control
            // character or UTF-8 character is described by found().
            const std::string what = b > 0x20 && b < 0x7f ? "'\\" + std::string(1, e) + "'"
                                                          : "'\\' followed by " + found(pos + 1);
            if (!fault_)
                fail(JsonFault::Kind::Syntax, pos,
                     "unknown escape " + what + " (a backslash itself is written '\\\\')");
            return;
        }
    }
    auto codeUnit = [this](std::size_t at) -> int {  // four hex digits at `at`, or -1
        // Keeps the reads in bounds: text that ends after three digits gives -1.
        if (at + 4 > t_.size()) return -1;
        int value = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            const int digit = hexValue(t_[at + i]);
            if (digit < 0) return -1;
            // For "00e9" the value goes 0, 0, 14, then 14 * 16 + 9 = 233, which is 0xE9.
            value = value * 16 + digit;
        }
        return value;
    };
    const int unit = codeUnit(pos + 2);
    if (unit < 0) {
        fail(JsonFault::Kind::Syntax, pos, "'\\u' must be followed by four hex digits");
        return;
    }
    // Six bytes are there, as codeUnit has just read the last four of them.
    const std::string_view written = t_.substr(pos, 6);
    if (unit >= 0xD800 && unit <= 0xDBFF) {
        const bool paired = pos + 7 < t_.size() && t_[pos + 6] == '\\' && t_[pos + 7] == 'u';
        const int low = paired ? codeUnit(pos + 8) : -1;
        // A missing or malformed second escape gives -1, which is below 0xDC00 and so fails the
        // same test.
        if (low < 0xDC00 || low > 0xDFFF) {
            fail(JsonFault::Kind::Syntax, pos,
                 "unpaired surrogate " + quoted(written) + ": a low surrogate must follow it");
            return;
        }
        // Both escapes are passed at once, six bytes each, so a low surrogate met below has no
        // partner before it.
        pos += 12;
        return;
    }
    if (unit >= 0xDC00 && unit <= 0xDFFF) {
        fail(JsonFault::Kind::Syntax, pos,
             "unpaired surrogate " + quoted(written) + ": a high surrogate must come before it");
        return;
    }
    pos += 6;
}

// Takes the whole run first and then matches it against the number grammar, so a fault names the
// full token and points at its start.
void Scanner::number(std::size_t& pos) {
    const std::size_t start = pos;
    while (pos < t_.size() && isTokenByte(t_[pos])) ++pos;
    const std::string_view token = t_.substr(start, pos - start);
    auto bad = [&](const std::string& why) {
        fail(JsonFault::Kind::Syntax, start,
             "bad number " + quoted(token) + (why.empty() ? "" : ": " + why));
    };
    std::size_t i = 0;
    // run() sends '+' and '.' here, though neither can start a JSON number, so that each gets its
    // own advice.
    if (token[0] == '+') return bad("a number cannot start with '+'");
    if (token[0] == '.') return bad("write a digit before the '.'");
    if (token[i] == '-') ++i;
    if (i >= token.size() || !isDigit(token[i])) return bad("a digit must follow '-'");
    // "0", "-0" and "0.5" pass; "01" and "-01" do not.
    if (token[i] == '0' && i + 1 < token.size() && isDigit(token[i + 1]))
        return bad("leading zeros are not allowed");
    while (i < token.size() && isDigit(token[i])) ++i;
    // Leaves out the sign: "-123" stops at i = 4 and has 3 digits.
    const std::size_t integerDigits = i - (token[0] == '-' ? 1 : 0);
    if (i < token.size() && token[i] == '.') {
        ++i;
        if (i >= token.size() || !isDigit(token[i])) return bad("a digit must follow '.'");
        while (i < token.size() && isDigit(token[i])) ++i;
    }
    std::size_t exponentDigits = 0;
    if (i < token.size() && (token[i] == 'e' || token[i] == 'E')) {
        ++i;
        if (i < token.size() && (token[i] == '+' || token[i] == '-')) ++i;
        if (i >= token.size() || !isDigit(token[i])) return bad("the exponent has no digits");
        // Leading zeros count as well, so "1e005" has three digits and goes to the parser, which
        // accepts it.
        for (; i < token.size() && isDigit(token[i]); ++i) ++exponentDigits;
    }
    // Bytes left over mean the token only began as a number: "1true" stops at i = 1 of 5.
    if (i != token.size()) return bad("");
    // Up to 18 digits before the point and an exponent under 100 always fit (a whole number
    // in 64 bits, anything else in a double, where what is too small reads as 0).
    if (integerDigits > 18 || exponentDigits > 2) checkRange(token, start);
}

// A number that is JSON may still be more than the parser holds: ask the parser itself, so
// that the two can never disagree about it.
void Scanner::checkRange(std::string_view token, std::size_t start) {
    // simdjson reads a little past the end of its input, so the token is copied into a buffer with
    // padding. 18446744073709551615 still fits 64 unsigned bits and passes; one more is refused.
    const simdjson::padded_string padded(token.data(), token.size());
    simdjson::dom::element element;
    if (numbers_.parse(padded).get(element) != simdjson::SUCCESS)
        fail(JsonFault::Kind::Range, start);
}

void Scanner::word(std::size_t& pos) {
    const std::size_t start = pos;
    while (pos < t_.size() && isTokenByte(t_[pos])) ++pos;
    const std::string_view token = t_.substr(start, pos - start);
    if (token == "true" || token == "false" || token == "null") return;
    std::string lower(token);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    // Wrong only in case, such as "True": the message can give the exact spelling. Anything else,
    // such as "yes", gets the general advice.
    if (lower == "true" || lower == "false" || lower == "null") {
        fail(JsonFault::Kind::Syntax, start,
             "unknown word " + quoted(token) + ": write " + lower + " in lower case");
        return;
    }
    fail(JsonFault::Kind::Syntax, start,
         "unknown word " + quoted(token) + ": write text in double quotes, or true, false or null");
}

std::optional<JsonFault> Scanner::run() {
    std::size_t pos = skipSpace(0);
    // Must come before the loop, which relies on a first value being there when nothing is open
    // yet.
    if (pos == t_.size()) {
        fail(JsonFault::Kind::Syntax, pos,
             t_.empty() ? "the file is empty" : "expected a value, found the end of the file");
        return fault_;
    }
    State state = State::Value;
    std::size_t comma = std::string_view::npos;  // the comma just read, for "trailing comma"
    while (!fault_) {
        pos = skipSpace(pos);
        // The one successful way out: the outermost value has ended and only white space follows.
        // It must be tested before the next check, which treats the end of the text as a fault.
        if (state == State::After && open_.empty()) {
            if (pos == t_.size()) return std::nullopt;
            const std::string what = found(pos);
            fail(JsonFault::Kind::Syntax, pos,
                 "unexpected " + what + " after the end of the JSON value");
            break;
        }
        if (pos == t_.size()) {
            // open_ cannot be empty here: with nothing open, the state is either After, handled
            // above, or the first Value, whose first byte is known to exist.
            const std::size_t opened = open_.back();
            fail(JsonFault::Kind::Syntax, pos,
                 "the file ends before the '" + std::string(1, t_[opened]) + "' at " +
                     positionText(t_, opened) + " is closed");
            break;
        }
        const char c = t_[pos];
        // The '\0' is a filler: `close` is used only after a comma or in After, and both mean
        // something is open by then.
        const char close = open_.empty() ? '\0' : (t_[open_.back()] == '[' ? ']' : '}');
        const bool afterComma = comma != std::string_view::npos;
        switch (state) {
            case State::Value:
                if (c == '[' || c == '{') {
                    const std::size_t next = skipSpace(pos + 1);
                    // Looking ahead for the closing bracket means the Value state meets a matching
                    // ']' only after a comma.
                    if (next < t_.size() && t_[next] == (c == '[' ? ']' : '}')) {
                        pos = next + 1;  // empty: holds nothing, so adds no level
                        state = State::After;
                        // Leaves `comma` as it was, which does no harm: After does not read it,
                        // and the next comma overwrites it.
                        break;
                    }
                    // With a limit of 2, [[1]] and [[[]]] pass, while [[[1]]] fails at its third
                    // bracket.
                    if (open_.size() >= maxDepth_) {
                        fail(JsonFault::Kind::Depth, pos);
                        break;
                    }
                    open_.push_back(pos++);
                    state = c == '[' ? State::Value : State::Key;
                } else if (c == '"') {
                    string(pos);
                    state = State::After;
                } else if (isDigit(c) || c == '-' || c == '+' || c == '.') {
                    number(pos);
                    state = State::After;
                } else if (isLetter(c)) {
                    word(pos);
                    state = State::After;
                } else if (afterComma && c == close) {
                    // Points at the comma, the byte to delete, not at the bracket that exposed it.
                    fail(JsonFault::Kind::Syntax, comma,
                         "trailing comma before '" + std::string(1, close) + "'");
                } else {
                    unexpected(pos, "a value");
                }
                // Forgotten once something follows it; otherwise a later bracket could be blamed
                // on an old comma.
                comma = std::string_view::npos;
                break;
            case State::Key:
                if (c == '"') {
                    string(pos);
                    state = State::Colon;
                } else if (afterComma && c == '}') {
                    fail(JsonFault::Kind::Syntax, comma, "trailing comma before '}'");
                } else {
                    unexpected(pos, "a member name in double quotes");
                }
                // Without this, {"a":1,"b":} would be reported as a trailing comma and not as a
                // missing value.
                comma = std::string_view::npos;
                break;
            case State::Colon:
                if (c == ':') {
                    ++pos;
                    state = State::Value;
                } else {
                    unexpected(pos, "':' after the member name");
                }
                break;
            case State::After:
                if (c == ',') {
                    comma = pos++;
                    // `close` tells the container's kind: an array goes on with a value, an object
                    // with a key.
                    state = close == ']' ? State::Value : State::Key;
                } else if (c == close) {
                    // The state stays After, because the closed container is itself a finished
                    // value of the one around it.
                    open_.pop_back();
                    ++pos;
                } else {
                    unexpected(pos, "',' or '" + std::string(1, close) + "'");
                }
                break;
        }
    }
    return fault_;
}

}  // namespace

// An empty result means this scan found nothing wrong; describeFailure then falls back on
// simdjson's own message.
std::optional<JsonFault> findJsonFault(std::string_view text, std::size_t maxDepth) {
    return Scanner(text, maxDepth).run();
}

TextPosition textPosition(std::string_view text, std::size_t offset) {
    TextPosition p;
    // An offset past the end is treated as the end of the text.
    const std::size_t end = offset < text.size() ? offset : text.size();
    for (std::size_t i = 0; i < end; ++i) {
        const char c = text[i];
        // "\r\n" is one line break, counted at its '\n'; a lone '\r' counts as a break of its own.
        if (c == '\n' || (c == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) {
            ++p.line;
            p.column = 1;
        } else if (c != '\r' && (static_cast<Byte>(c) & 0xC0) != 0x80) {
            ++p.column;
        }
    }
    return p;
}

// Gives the length in bytes, 1 to 4, of the character at `pos`, or 0 when the bytes there are not
// valid UTF-8.
std::size_t utf8SequenceLength(std::string_view text, std::size_t pos) {
    auto at = [&](std::size_t i) -> unsigned {
        // Past the end reads as 0x100, which lies outside every range below, so a sequence cut off
        // by the end fails without bounds checks of its own.
        return pos + i < text.size() ? static_cast<Byte>(text[pos + i]) : 0x100u;
    };
    auto tail = [&](std::size_t i) { return at(i) >= 0x80 && at(i) <= 0xBF; };
    const unsigned b = at(0);
    if (b < 0x80) return 1;
    // C0 and C1 are left out, as they could only spell ASCII in two bytes.
    if (b >= 0xC2 && b <= 0xDF) return tail(1) ? 2 : 0;
    if (b >= 0xE0 && b <= 0xEF) {
        const unsigned lo = b == 0xE0 ? 0xA0 : 0x80;  // E0: no overlong forms
        const unsigned hi = b == 0xED ? 0x9F : 0xBF;  // ED: no surrogates
        // Only the second byte has a special range; '€' (E2 82 AC) passes and gives 3.
        return at(1) >= lo && at(1) <= hi && tail(2) ? 3 : 0;
    }
    if (b >= 0xF0 && b <= 0xF4) {
        const unsigned lo = b == 0xF0 ? 0x90 : 0x80;  // F0: no overlong forms
        const unsigned hi = b == 0xF4 ? 0x8F : 0xBF;  // F4: nothing past U+10FFFF
        return at(1) >= lo && at(1) <= hi && tail(2) && tail(3) ? 4 : 0;
    }
    // Reached by stray continuation bytes, by C0, C1 and F5 to FF, and by a `pos` at or past the
    // end.
    return 0;
}

}  // namespace engine::content
