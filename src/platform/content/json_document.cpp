#include "platform/content/json_document.h"

#include <cerrno>
#include <fstream>
#include <system_error>

#include "platform/content/json_locator.h"

namespace engine::content {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// A file system error in the plain words of the other messages.
std::string reasonFor(const std::error_code& error) {
    if (error == std::errc::no_such_file_or_directory) return "no such file";
    if (error == std::errc::not_a_directory) return "a folder on its path is a file";
    if (error == std::errc::permission_denied) return "permission denied";
    if (error == std::errc::is_a_directory) return "it is a folder";
    std::string text = error.message();
    if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z')
        text[0] = static_cast<char>(text[0] - 'A' + 'a');
    return text;
}

[[noreturn]] void cannotRead(const std::string& file, const std::string& reason) {
    throw ContentError(Problem{file, "", "cannot read the file: " + reason});
}

// Why simdjson refused `text`, with the line and column of the first byte at fault.
std::string describeFailure(std::string_view text, simdjson::error_code error) {
    const std::optional<JsonFault> fault = findJsonFault(text, JsonDocument::kMaxDepth);
    if (!fault) return std::string("bad JSON: ") + simdjson::error_message(error);
    const TextPosition p = textPosition(text, fault->offset);
    const std::string at =
        "at line " + std::to_string(p.line) + ", column " + std::to_string(p.column);
    switch (fault->kind) {
        case JsonFault::Kind::Utf8:
            return "invalid UTF-8 " + at;
        case JsonFault::Kind::Depth:
            return "nesting deeper than " + std::to_string(JsonDocument::kMaxDepth) + " levels " +
                   at;
        case JsonFault::Kind::Range:
            return "number out of range " + at;
        case JsonFault::Kind::Syntax:
            break;
    }
    return "bad JSON " + at + ": " + fault->what;
}

}  // namespace

JsonDocument::JsonDocument(JsonDocument&&) noexcept = default;
JsonDocument& JsonDocument::operator=(JsonDocument&&) noexcept = default;
JsonDocument::~JsonDocument() = default;

JsonDocument JsonDocument::read(const fs::path& path, std::string file) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (error) cannotRead(file, reasonFor(error));
    if (fs::is_directory(status)) cannotRead(file, "it is a folder");
    if (!fs::is_regular_file(status)) cannotRead(file, "it is not a regular file");
    const std::uintmax_t size = fs::file_size(path, error);
    if (error) cannotRead(file, reasonFor(error));
    if (size > simdjson::SIMDJSON_MAXSIZE_BYTES)
        cannotRead(file, "it is larger than " + std::to_string(simdjson::SIMDJSON_MAXSIZE_BYTES) +
                             " bytes");

    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        cannotRead(file, errno != 0 ? reasonFor(std::error_code(errno, std::generic_category()))
                                    : "it cannot be opened");
    }
    simdjson::padded_string text(static_cast<std::size_t>(size));
    in.read(text.data(), static_cast<std::streamsize>(size));
    if (in.bad()) cannotRead(file, "a read error");
    // A file that shrank since its size was taken is read as far as it goes.
    const auto got = static_cast<std::size_t>(in.gcount());
    return fromPadded(text.data(), got, std::move(file));
}

JsonDocument JsonDocument::parse(std::string_view text, std::string file) {
    const simdjson::padded_string padded(text.data(), text.size());
    return fromPadded(padded.data(), padded.size(), std::move(file));
}

JsonDocument JsonDocument::fromPadded(const char* data, std::size_t size, std::string file) {
    JsonDocument document;
    document.file_ = std::move(file);
    document.size_ = size;
    std::string_view text(data, size);
    // Most editors can write a byte order mark; it says nothing JSON needs, so it is skipped
    // (and lines and columns count from the text after it).
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        text.remove_prefix(kByteOrderMark.size());

    document.parser_ = std::make_unique<simdjson::dom::parser>();
    // simdjson counts the open arrays and objects around a value and refuses one more than it
    // was given; one more than kMaxDepth lets a value sit inside exactly kMaxDepth of them.
    if (document.parser_->allocate(text.size(), kMaxDepth + 1) != simdjson::SUCCESS)
        document.fail("", "cannot read the file: not enough memory to parse it");
    // The padding simdjson needs is behind the end of the buffer, so the text needs no copy.
    const simdjson::error_code error =
        document.parser_->parse(text.data(), text.size(), false).get(document.root_);
    if (error == simdjson::MEMALLOC)
        document.fail("", "cannot read the file: not enough memory to parse it");
    if (error != simdjson::SUCCESS) document.fail("", describeFailure(text, error));
    return document;
}

const char* jsonTypeName(simdjson::dom::element_type type) {
    using T = simdjson::dom::element_type;
    switch (type) {
        case T::OBJECT:
            return "object";
        case T::ARRAY:
            return "array";
        case T::STRING:
            return "text";
        case T::INT64:
        case T::UINT64:
            return "whole number";
        case T::DOUBLE:
            return "number";
        case T::BOOL:
            return "true/false";
        case T::NULL_VALUE:
            return "null";
    }
    return "value";
}

}  // namespace engine::content
