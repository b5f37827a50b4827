#include "platform/content/json_document.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <mutex>
#include <new>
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

bool sameKey(std::string_view a, std::string_view b) {
    return a.size() == b.size() && (a.empty() || (a[0] == b[0] && a == b));
}

// Whether any object in `value` names a key twice: the quick walk every good file takes. It
// recurses once per level, which the parser's depth limit bounds.
bool anyDuplicateKey(simdjson::dom::element value, std::vector<std::string_view>& spill) {
    using simdjson::dom::element_type;
    switch (value.type()) {
        case element_type::OBJECT: {
            // Objects in content files have a handful of keys: compared with each other on the
            // stack; a large one is sorted.
            // (Plain arrays, left uninitialised: zeroing them would cost more than the walk.)
            constexpr std::size_t kFew = 16;
            const char* fewData[kFew];
            std::size_t fewSize[kFew];
            std::size_t count = 0;
            bool many = false;
            for (auto [key, member] : simdjson::dom::object(value)) {
                if (count < kFew) {
                    for (std::size_t j = 0; j < count; ++j)
                        if (sameKey(std::string_view(fewData[j], fewSize[j]), key)) return true;
                    fewData[count] = key.data();
                    fewSize[count++] = key.size();
                } else {
                    many = true;
                }
                const element_type t = member.type();
                if ((t == element_type::OBJECT || t == element_type::ARRAY) &&
                    anyDuplicateKey(member, spill))
                    return true;
            }
            if (!many) return false;
            spill.clear();
            for (auto [key, member] : simdjson::dom::object(value)) spill.push_back(key);
            std::string_view twice;
            return hasDuplicate(spill, twice);
        }
        case element_type::ARRAY:
            for (simdjson::dom::element item : simdjson::dom::array(value)) {
                const element_type t = item.type();
                if ((t == element_type::OBJECT || t == element_type::ARRAY) &&
                    anyDuplicateKey(item, spill))
                    return true;
            }
            return false;
        default:
            return false;
    }
}

bool isContainer(simdjson::dom::element value) {
    const auto t = value.type();
    return t == simdjson::dom::element_type::OBJECT || t == simdjson::dom::element_type::ARRAY;
}

// Fails at the first object in `value` that names a key twice, in file order (an object's own
// keys before what is inside it). It builds pointers as it goes, so it runs only once the
// quick walk has found that there is such an object.
void failAtFirstDuplicate(const JsonDocument& document, simdjson::dom::element value,
                          const std::string& pointer, std::vector<std::string_view>& keys) {
    if (value.type() == simdjson::dom::element_type::OBJECT) {
        const simdjson::dom::object object(value);
        keys.clear();
        for (auto [key, member] : object) keys.push_back(key);
        std::string_view twice;
        if (hasDuplicate(keys, twice))
            document.fail(pointer, "key '" + std::string(twice) + "' is given twice");
        for (auto [key, member] : object)
            if (isContainer(member))
                failAtFirstDuplicate(document, member, pointerAppend(pointer, key), keys);
    } else if (value.type() == simdjson::dom::element_type::ARRAY) {
        std::size_t i = 0;
        for (simdjson::dom::element item : simdjson::dom::array(value)) {
            if (isContainer(item))
                failAtFirstDuplicate(document, item, pointerAppend(pointer, i), keys);
            ++i;
        }
    }
}

// An object that names a key twice is refused: JSON readers disagree on which one counts, and
// for a designer it is nearly always a copy-and-paste slip that would silently lose one of
// the two. Both walks recurse once per level, which the parser's depth limit bounds.
void refuseDuplicateKeys(const JsonDocument& document) {
    std::vector<std::string_view> keys;
    if (anyDuplicateKey(document.root(), keys))
        failAtFirstDuplicate(document, document.root(), "", keys);
}

}  // namespace

// ---- the thread's parsers ----

struct JsonDocument::Pooled {
    simdjson::dom::parser parser;
    std::unique_ptr<char[]> text;  // the file's bytes, with simdjson's padding behind them
    std::size_t textCapacity = 0;

    // Room for `size` bytes of text and the padding; null when there is no memory for it.
    char* textBuffer(std::size_t size) {
        if (!text || textCapacity < size) {
            text.reset(new (std::nothrow) char[size + simdjson::SIMDJSON_PADDING]);
            textCapacity = text ? size : 0;
            if (!text) return nullptr;
        }
        std::memset(text.get() + size, 0, simdjson::SIMDJSON_PADDING);
        return text.get();
    }
};

namespace {

// A few parsers are kept for the next documents (a load holds its scene and each prefab file
// at once). The pool is the process's, not a thread's: a background load runs on a thread of
// its own each time and would otherwise start cold. A parser sized for a huge file is let go
// rather than kept: its buffers are some fifteen times the text.
constexpr std::size_t kPooledParsers = 4;
constexpr std::size_t kLargestKept = std::size_t{32} << 20;

struct ParserPool {
    std::mutex lock;
    std::vector<std::unique_ptr<JsonDocument::Pooled>> free;
};
// Never destroyed, so that a document that outlives static destruction can still give back.
ParserPool& pool() {
    static ParserPool* p = new ParserPool();
    return *p;
}

// The pooled parser that fits `size` best: the smallest that holds it, else the largest.
std::unique_ptr<JsonDocument::Pooled, JsonDocument::GiveBack> borrowParser(std::size_t size) {
    ParserPool& p = pool();
    std::unique_ptr<JsonDocument::Pooled> taken;
    {
        std::lock_guard guard(p.lock);
        if (!p.free.empty()) {
            std::size_t best = 0;
            for (std::size_t i = 1; i < p.free.size(); ++i) {
                const std::size_t have = p.free[i]->parser.capacity();
                const std::size_t bestHas = p.free[best]->parser.capacity();
                const bool fits = have >= size, bestFits = bestHas >= size;
                if (fits ? (!bestFits || have < bestHas) : (!bestFits && have > bestHas)) best = i;
            }
            taken = std::move(p.free[best]);
            p.free.erase(p.free.begin() + static_cast<std::ptrdiff_t>(best));
        }
    }
    if (!taken) taken = std::make_unique<JsonDocument::Pooled>();
    return std::unique_ptr<JsonDocument::Pooled, JsonDocument::GiveBack>(taken.release());
}

}  // namespace

void JsonDocument::GiveBack::operator()(Pooled* pooled) const noexcept {
    std::unique_ptr<Pooled> owned(pooled);
    if (owned->parser.capacity() > kLargestKept || owned->textCapacity > kLargestKept) return;
    ParserPool& p = pool();
    std::lock_guard guard(p.lock);
    if (p.free.size() >= kPooledParsers) return;
    try {
        p.free.push_back(std::move(owned));
    } catch (...) {  // no room to keep it: it is freed
    }
}

// ---- documents ----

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
    static_assert(kMaxFileBytes <= simdjson::SIMDJSON_MAXSIZE_BYTES);
    if (size > kMaxFileBytes)
        cannotRead(file, "it is " + std::to_string(size) + " bytes, more than the " +
                             std::to_string(kMaxFileBytes >> 20) + " MiB a content file may hold");

    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        cannotRead(file, errno != 0 ? reasonFor(std::error_code(errno, std::generic_category()))
                                    : "it cannot be opened");
    }
    JsonDocument document;
    document.file_ = std::move(file);
    document.parser_ = borrowParser(static_cast<std::size_t>(size));
    char* text = document.parser_->textBuffer(static_cast<std::size_t>(size));
    if (!text) document.fail("", "cannot read the file: not enough memory to parse it");
    in.read(text, static_cast<std::streamsize>(size));
    if (in.bad()) cannotRead(document.file_, "a read error");
    // A file that shrank since its size was taken is read as far as it goes.
    const auto got = static_cast<std::size_t>(in.gcount());
    document.parsePooled(got);
    return document;
}

JsonDocument JsonDocument::parse(std::string_view text, std::string file) {
    JsonDocument document;
    document.file_ = std::move(file);
    document.parser_ = borrowParser(text.size());
    char* buffer = document.parser_->textBuffer(text.size());
    if (!buffer) document.fail("", "cannot read the file: not enough memory to parse it");
    if (!text.empty()) std::memcpy(buffer, text.data(), text.size());
    document.parsePooled(text.size());
    return document;
}

void JsonDocument::parsePooled(std::size_t size) {
    size_ = size;
    std::string_view text(parser_->text.get(), size);
    // Most editors can write a byte order mark; it says nothing JSON needs, so it is skipped
    // (and lines and columns count from the text after it).
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        text.remove_prefix(kByteOrderMark.size());

    simdjson::dom::parser& parser = parser_->parser;
    // simdjson counts the open arrays and objects around a value and refuses one more than it
    // was given; one more than kMaxDepth lets a value sit inside exactly kMaxDepth of them.
    // A pooled parser already big enough is used as it is.
    constexpr std::size_t kDepth = kMaxDepth + 1;
    constexpr std::size_t kSmallest = 64 * 1024;  // a few small files need no new buffers
    if (parser.capacity() < text.size() || parser.max_depth() != kDepth) {
        if (parser.allocate(std::max(text.size(), kSmallest), kDepth) != simdjson::SUCCESS)
            fail("", "cannot read the file: not enough memory to parse it");
    }
    // The padding simdjson needs is behind the end of the buffer, so the text needs no copy.
    const simdjson::error_code error = parser.parse(text.data(), text.size(), false).get(root_);
    if (error == simdjson::MEMALLOC)
        fail("", "cannot read the file: not enough memory to parse it");
    if (error != simdjson::SUCCESS) fail("", describeFailure(text, error));
    refuseDuplicateKeys(*this);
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
