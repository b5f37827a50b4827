#pragma once
// One content file read and parsed with simdjson (DOM). The parser refuses nesting deeper
// than `kMaxDepth` while it parses, so no code ever recurses over deeper data, and it checks
// UTF-8. Any fault throws ContentError naming the file; faults of the JSON text itself carry
// the line and column where they are ("bad JSON at line 3, column 14: ..."); the messages are
// listed in README.md ("Reading files").
//
// A document holds its parser, which holds every parsed value (strings included), so the text
// it was parsed from need not outlive it; elements from `root()` live as long as it does.
// Parsers (and the buffer the text is read into) are borrowed from a small pool of the
// process and given back when the document goes: their memory is already sized and touched,
// which is most of what a fresh parser costs. Safe to use on any thread; a document may be
// destroyed on another thread than the one that read it.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <simdjson.h>

#include "platform/content/problem.h"

namespace engine::content {

class JsonDocument {
public:
    // Deep enough for any scene a designer writes (an object in a hierarchy costs two levels),
    // shallow enough that a recursive walk over a document can never exhaust the stack. No
    // value sits inside more than kMaxDepth arrays and objects; an empty [] or {} holds
    // nothing, so it may be the one more.
    static constexpr std::size_t kMaxDepth = 128;

    // The largest file `read` takes. Parsing holds several times the text in memory, so a
    // file over this is refused from its size, before a byte of it is read.
    static constexpr std::uintmax_t kMaxFileBytes = 64u << 20;

    // Reads and parses `path`; `file` is the name used in messages. Throws ContentError.
    static JsonDocument read(const std::filesystem::path& path, std::string file);
    // Parses text already in memory (tests, the fuzzer). Throws ContentError.
    static JsonDocument parse(std::string_view text, std::string file);

    JsonDocument(JsonDocument&&) noexcept;
    JsonDocument& operator=(JsonDocument&&) noexcept;
    ~JsonDocument();

    simdjson::dom::element root() const { return root_; }
    const std::string& file() const { return file_; }
    std::size_t sizeInBytes() const { return size_; }

    // A problem at `pointer` in this file.
    Problem problem(std::string pointer, std::string message) const {
        return {file_, std::move(pointer), std::move(message)};
    }
    [[noreturn]] void fail(std::string pointer, std::string message) const {
        throw ContentError(problem(std::move(pointer), std::move(message)));
    }

    // A parser and its text buffer, from the process's pool (json_document.cpp).
    struct Pooled;
    struct GiveBack {
        void operator()(Pooled* pooled) const noexcept;
    };

private:
    JsonDocument() = default;
    // Parses the first `size` bytes of the pooled buffer, which has simdjson's padding.
    void parsePooled(std::size_t size);
    std::unique_ptr<Pooled, GiveBack> parser_;
    simdjson::dom::element root_;
    std::string file_;
    std::size_t size_ = 0;
};

// What a value is, in the words of messages ("expected a float, found text"): "object",
// "array", "text", "whole number" (a number without fraction or exponent), "number" (one
// with them), "true/false" and "null".
const char* jsonTypeName(simdjson::dom::element_type type);

}  // namespace engine::content
