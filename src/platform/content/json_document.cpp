#include "platform/content/json_document.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <system_error>
#include <vector>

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

// Whether `keys` names one key twice; `twice` gets it.
bool hasDuplicate(std::vector<std::string_view>& keys, std::string_view& twice) {
    if (keys.size() <= 16) {
        for (std::size_t i = 1; i < keys.size(); ++i)
            for (std::size_t j = 0; j < i; ++j)
                if (keys[i] == keys[j]) return twice = keys[i], true;
        return false;
    }
    std::sort(keys.begin(), keys.end());
    auto it = std::adjacent_find(keys.begin(), keys.end());
    if (it == keys.end()) return false;
    twice = *it;
    return true;
}

// An object that names a key twice is refused: JSON readers disagree on which one counts, and
// for a designer it is nearly always a copy-and-paste slip that would silently lose one of
// the two. The walk keeps its own stack (the parser has already bounded the depth).
void refuseDuplicateKeys(const JsonDocument& document) {
    using simdjson::dom::element;
    using simdjson::dom::element_type;
    struct Frame {
        bool isObject = false;
        simdjson::dom::object::iterator member, memberEnd;
        simdjson::dom::array::iterator item, itemEnd;
        std::size_t index = 0;  // of the array item being visited
        bool visiting = false;  // a child container of this frame is on the stack above it
    };
    std::vector<Frame> stack;
    std::vector<std::string_view> keys;
    auto pointerOfStack = [&] {
        std::string pointer;
        for (const Frame& f : stack) {
            if (f.isObject)
                pointer = pointerAppend(pointer, f.member.key());
            else
                pointer = pointerAppend(pointer, f.index);
        }
        return pointer;
    };
    auto enter = [&](element value) {
        if (value.type() == element_type::OBJECT) {
            simdjson::dom::object object(value);
            keys.clear();
            for (auto [key, member] : object) keys.push_back(key);
            std::string_view twice;
            if (hasDuplicate(keys, twice))
                document.fail(pointerOfStack(), "key '" + std::string(twice) + "' is given twice");
            Frame f;
            f.isObject = true;
            f.member = object.begin();
            f.memberEnd = object.end();
            stack.push_back(f);
        } else if (value.type() == element_type::ARRAY) {
            simdjson::dom::array array(value);
            Frame f;
            f.item = array.begin();
            f.itemEnd = array.end();
            stack.push_back(f);
        }
    };
    enter(document.root());
    while (!stack.empty()) {
        Frame& f = stack.back();
        // A frame stays on a child container until that child is done, so that the pointer
        // built from the stack names where a fault is.
        if (f.visiting) {
            f.visiting = false;
            if (f.isObject)
                ++f.member;
            else
                ++f.item, ++f.index;
        }
        const bool atEnd = f.isObject ? f.member == f.memberEnd : f.item == f.itemEnd;
        if (atEnd) {
            stack.pop_back();
            continue;
        }
        const element child = f.isObject ? f.member.value() : *f.item;
        const element_type type = child.type();
        if (type == element_type::OBJECT || type == element_type::ARRAY) {
            f.visiting = true;
            enter(child);  // may grow the stack: `f` is not used after this
        } else if (f.isObject) {
            ++f.member;
        } else {
            ++f.item, ++f.index;
        }
    }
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
    refuseDuplicateKeys(document);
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
