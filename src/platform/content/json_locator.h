#pragma once
// Where a JSON text that the parser refused goes wrong, and why, in plain words. simdjson says
// only what kind of fault it met; this scanner walks the text once more (only after a refusal,
// so it costs nothing on good files) and finds the first byte at fault.
//
// It accepts exactly what the parser accepts: strict JSON (RFC 8259), valid UTF-8 (no overlong
// forms, no surrogates, nothing past U+10FFFF), numbers the parser can hold (whole numbers
// from -2^63 to 2^64-1, the rest as finite doubles) and no value inside more than `maxDepth`
// arrays and objects (an empty [] or {} holds nothing, so it adds no level). It never
// recurses: open arrays and objects are kept on an explicit stack of at most `maxDepth`.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine::content {

struct JsonFault {
    enum class Kind {
        Syntax,  // not JSON: `what` says why
        Utf8,    // a byte sequence that is not UTF-8
        Depth,   // an array or object that opens one level too deep
        Range,   // a number JSON can write but the parser cannot hold (1e400)
    };
    Kind kind = Kind::Syntax;
    std::size_t offset = 0;  // the first byte at fault (text.size() for the end of the text)
    std::string what;        // Syntax only: "trailing comma before ']'"
};

// The first fault in `text`, or nullopt when the scanner finds none.
std::optional<JsonFault> findJsonFault(std::string_view text, std::size_t maxDepth);

// 1-based line and column of the byte at `offset`. Lines end at "\n", "\r\n" or a lone "\r";
// columns count code points (a tab is one column, so is "é"), as text editors show them.
struct TextPosition {
    std::size_t line = 1;
    std::size_t column = 1;
};
TextPosition textPosition(std::string_view text, std::size_t offset);

// The length of the UTF-8 sequence at `pos` (1 to 4), or 0 when the bytes there are not UTF-8.
std::size_t utf8SequenceLength(std::string_view text, std::size_t pos);

}  // namespace engine::content
