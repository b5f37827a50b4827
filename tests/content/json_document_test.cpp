// Reading content files: every kind of broken text gives its own plain message with the line
// and column of the first byte at fault, and what the parser accepts the fault scanner accepts.
#include "platform/content/json_document.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "platform/content/json_locator.h"
#include "scratch_folder.h"

namespace engine::content {
namespace {

namespace fs = std::filesystem;
// The folder is compiled in through a macro, so the two tests that read good.json and
// bom_crlf_broken.json from it do not depend on the working directory.
const fs::path kFixtures = fs::path(OUTRIDER_CONTENT_FIXTURES) / "json";

// The message a text gives, or "" when it parses.
std::string messageOf(std::string_view text) {
    // A ContentError becomes its message, and any other exception escapes and fails the test.
    // Since "" stands for success, comparing with "" is how the nesting tests assert that a text
    // parses.
    try {
        JsonDocument::parse(text, "t.json");
        return "";
    } catch (const ContentError& e) {
        // These checks run for each refused text, so the callers need not repeat them. They also
        // limit the helper: the pointer must be empty, which holds for faults in the text itself
        // and for a key repeated in the root object, but not for one repeated deeper down.
        EXPECT_EQ(e.problem().file, "t.json");
        EXPECT_EQ(e.problem().pointer, "");
        return e.problem().message;
    }
}

// With 2 levels and "1" this gives [[1]]. The inner text starts at column levels + 1, which is the
// column the depth messages are checked against.
std::string nested(std::size_t levels, std::string_view inner) {
    return std::string(levels, '[') + std::string(inner) + std::string(levels, ']');
}

// One input and its exact message. The text is a std::string so that it can hold a NUL byte; such
// a case must pass its length, as a plain literal would end at the NUL.
struct Broken {
    std::string text;
    std::string message;
};

// A trailing comma is reported at the comma, not at the bracket after it, so "[1,]" gives column
// 3. A text that stops too early is reported one past its last character: "[1, 2" has five
// characters and gives column 6. Bad numbers and words are reported at their first character.
TEST(JsonDocument, BrokenTextSaysWhereAndWhatInPlainWords) {
    // For the rows on columns, take the quoted é followed by a space and x: quote 1, é 2, quote 3,
    // space 4, x 5, although x is the sixth byte. A lone carriage return also starts a new line,
    // as the last row shows.
    const Broken cases[] = {
        {"", "bad JSON at line 1, column 1: the file is empty"},
        {" \n  ", "bad JSON at line 2, column 3: expected a value, found the end of the file"},
        {"[1,]", "bad JSON at line 1, column 3: trailing comma before ']'"},
        {"{\"a\": 1,\n}", "bad JSON at line 1, column 8: trailing comma before '}'"},
        {"{\"a\":}", "bad JSON at line 1, column 6: expected a value, found '}'"},
        {"[1,,2]", "bad JSON at line 1, column 4: expected a value, found ','"},
        {"{\"a\" 1}",
         "bad JSON at line 1, column 6: expected ':' after the member name, found '1'"},
        {"[1 2]", "bad JSON at line 1, column 4: expected ',' or ']', found '2'"},
        {"{\"a\":1 \"b\":2}", "bad JSON at line 1, column 8: expected ',' or '}', found '\"'"},
        {"[1}", "bad JSON at line 1, column 3: expected ',' or ']', found '}'"},
        {"{1:2}",
         "bad JSON at line 1, column 2: expected a member name in double quotes, found '1'"},
        {"]", "bad JSON at line 1, column 1: expected a value, found ']'"},
        {"[\xc3\xa9]", "bad JSON at line 1, column 2: expected a value, found '\xc3\xa9'"},
        {"[1] x", "bad JSON at line 1, column 5: unexpected 'x' after the end of the JSON value"},
        {"{}{}", "bad JSON at line 1, column 3: unexpected '{' after the end of the JSON value"},
        {std::string("{}\0", 3),
         "bad JSON at line 1, column 3: unexpected U+0000 (a control character) after the end "
         "of the JSON value"},
        {"[1, 2",
         "bad JSON at line 1, column 6: the file ends before the '[' at line 1, column 1 is "
         "closed"},
        {"{\"a\": [1,\n",
         "bad JSON at line 2, column 1: the file ends before the '[' at line 1, column 7 is "
         "closed"},
        // Strings: the opening quote of one that never ends, else the byte at fault.
        {"{\"name\": \"abc}",
         "bad JSON at line 1, column 10: unterminated string: its closing '\"' is missing"},
        {"\"a\\", "bad JSON at line 1, column 1: unterminated string: its closing '\"' is missing"},
        {"{\"name\": \"abc,\n\"x\": 1}",
         "bad JSON at line 1, column 15: line break inside a string: is its closing '\"' "
         "missing?"},
        {"[\"a\tb\"]", "bad JSON at line 1, column 4: tab inside a string: write it as \\t"},
        {"[\"a\x01\"]",
         "bad JSON at line 1, column 4: control character U+0001 inside a string: write it as an "
         "escape"},
        {"[\"C:\\x\"]",
         "bad JSON at line 1, column 5: unknown escape '\\x' (a backslash itself is written "
         "'\\\\')"},
        {"[\"\\u12\"]", "bad JSON at line 1, column 3: '\\u' must be followed by four hex digits"},
        {"[\"\\ud800\"]",
         "bad JSON at line 1, column 3: unpaired surrogate '\\ud800': a low surrogate must follow "
         "it"},
        {"[\"\\ud800\\u0041\"]",
         "bad JSON at line 1, column 3: unpaired surrogate '\\ud800': a low surrogate must follow "
         "it"},
        {"[\"\\udc00\"]",
         "bad JSON at line 1, column 3: unpaired surrogate '\\udc00': a high surrogate must come "
         "before it"},
        // Numbers and words are named whole.
        {"[01]", "bad JSON at line 1, column 2: bad number '01': leading zeros are not allowed"},
        {"[1.]", "bad JSON at line 1, column 2: bad number '1.': a digit must follow '.'"},
        {"[-]", "bad JSON at line 1, column 2: bad number '-': a digit must follow '-'"},
        {"[1e+]", "bad JSON at line 1, column 2: bad number '1e+': the exponent has no digits"},
        {"[.5]", "bad JSON at line 1, column 2: bad number '.5': write a digit before the '.'"},
        {"[+1]", "bad JSON at line 1, column 2: bad number '+1': a number cannot start with '+'"},
        {"[0x1F]", "bad JSON at line 1, column 2: bad number '0x1F'"},
        {"[1true]", "bad JSON at line 1, column 2: bad number '1true'"},
        {"[nul]",
         "bad JSON at line 1, column 2: unknown word 'nul': write text in double quotes, or true, "
         "false or null"},
        {"{\"name\": Player}",
         "bad JSON at line 1, column 10: unknown word 'Player': write text in double quotes, or "
         "true, false or null"},
        {"[True]", "bad JSON at line 1, column 2: unknown word 'True': write true in lower case"},
        // Columns count code points; a byte order mark is skipped; CRLF is one line break.
        {"\"\xc3\xa9\" x",
         "bad JSON at line 1, column 5: unexpected 'x' after the end of the JSON value"},
        {"\xEF\xBB\xBF[1,]", "bad JSON at line 1, column 3: trailing comma before ']'"},
        {"{\r\n\"a\":,\r\n}", "bad JSON at line 2, column 5: expected a value, found ','"},
        {"{\r\"a\":,}", "bad JSON at line 2, column 5: expected a value, found ','"},
    };
    // EXPECT rather than ASSERT lets the remaining rows run after a mismatch. The text is printed
    // because the rows share this one line and the message alone may not tell them apart.
    for (const Broken& c : cases) EXPECT_EQ(messageOf(c.text), c.message) << "text: " << c.text;
}

// A repeated key is well-formed JSON text, so the error carries a JSON pointer instead of a line
// and column. The pointer names the object that holds the key twice, not the key itself.
TEST(JsonDocument, AKeyGivenTwiceInOneObjectIsRefusedWhereItIs) {
    struct Case {
        std::string text, pointer, message;
    };
    // In a JSON pointer '~' is written ~0 and '/' is written ~1. The third row goes through
    // element 0, element 0 again and then the key k~/, which gives /0/0/k~0~1. The first row
    // repeats a key of the root object, whose pointer is empty.
    const Case cases[] = {
        {R"({"a": 1, "a": 2})", "", "key 'a' is given twice"},
        {R"({"objects": [{"name": "x"}, {"children": [], "children": [{}]}]})", "/objects/1",
         "key 'children' is given twice"},
        {R"([[{"k~/": {"x": 0, "y": 1, "x": 2}}]])", "/0/0/k~0~1", "key 'x' is given twice"},
    };
    for (const Case& c : cases) {
        try {
            JsonDocument::parse(c.text, "t.json");
            // Reached when parse returns without throwing. ADD_FAILURE records the fault and lets
            // the loop go on to the next text.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const ContentError& e) {
            EXPECT_EQ(e.problem().pointer, c.pointer) << c.text;
            EXPECT_EQ(e.problem().message, c.message) << c.text;
        }
    }
    // The same key in different objects is fine, and so are many keys.
    std::string wide = "{";
    // Builds keys k0 to k99, with a comma before each but the first. The number is followed by the
    // closing quote of the key and its value, as in "k7": 0.
    for (int i = 0; i < 100; ++i) wide += (i ? ",\"k" : "\"k") + std::to_string(i) + "\": 0";
    wide += "}";
    EXPECT_NO_THROW(JsonDocument::parse(R"([{"a": 1}, {"a": 2}])", "t.json"));
    EXPECT_NO_THROW(JsonDocument::parse(wide, "t.json"));
    // Cuts off the closing brace and appends k7 again, 92 keys after its first use. The keys k70
    // to k79 share its beginning, so a match on the prefix alone would not be enough. The repeat
    // is in the root object, as messageOf requires.
    EXPECT_EQ(messageOf(wide.substr(0, wide.size() - 1) + ",\"k7\": 1}"),
              "key 'k7' is given twice");
}

// The column is that of the first byte of the bad sequence, counted in code points. In the row
// with é before \xff, the é takes two bytes but one column, so the bad byte is at column 8 while
// being the ninth byte.
TEST(JsonDocument, InvalidUtf8IsFoundInStringsKeysAndBetweenValues) {
    const Broken cases[] = {
        {"[\"\xff\"]", "invalid UTF-8 at line 1, column 3"},
        {"{\"k\xc3\x28\": 1}", "invalid UTF-8 at line 1, column 4"},       // in a key
        {"[\"\xc0\xaf\"]", "invalid UTF-8 at line 1, column 3"},           // overlong '/'
        {"[\"\xed\xa0\x80\"]", "invalid UTF-8 at line 1, column 3"},       // a surrogate
        {"[\"\xf4\x90\x80\x80\"]", "invalid UTF-8 at line 1, column 3"},   // past U+10FFFF
        {"[\"ok\",\n\"\xe2\x82\"]", "invalid UTF-8 at line 2, column 2"},  // cut short
        {"[\"\xc3\xa9\", \"\xff\"]", "invalid UTF-8 at line 1, column 8"},
        {"[1, \xff]", "invalid UTF-8 at line 1, column 5"},
        {"{\"a\": 1}\xff", "invalid UTF-8 at line 1, column 9"},
    };
    for (const Broken& c : cases) EXPECT_EQ(messageOf(c.text), c.message) << "text: " << c.text;
}

TEST(JsonDocument, NestingUpToTheLimitPassesAndOneDeeperFails) {
    // The limit comes from the class, but the expected messages below spell out 128 and 129, so a
    // change of kMaxDepth means changing those texts too.
    constexpr std::size_t kLimit = JsonDocument::kMaxDepth;
    EXPECT_EQ(messageOf(nested(kLimit, "1")), "");
    // The fault is placed at the first opener beyond the limit: 128 brackets are allowed, and the
    // next one stands at column 129.
    EXPECT_EQ(messageOf(nested(kLimit + 1, "1")),
              "nesting deeper than 128 levels at line 1, column 129");
    // An empty array holds nothing, so it is no level of its own.
    EXPECT_EQ(messageOf(nested(kLimit, "[]")), "");
    // The counterpart of the empty array above: once the innermost array holds a value it counts
    // as level 129, and its bracket is at column 129.
    EXPECT_EQ(messageOf(nested(kLimit, "[1]")),
              "nesting deeper than 128 levels at line 1, column 129");

    // Objects count like arrays; the column is the one of the opener one level too deep.
    std::string open, close;
    // Even levels open an object and odd ones an array. Closers are put in front so that they come
    // out in reverse order: two levels give {"a":[ and ]}.
    for (std::size_t level = 0; level < kLimit; ++level) {
        open += level % 2 ? "[" : "{\"a\":";
        close.insert(0, level % 2 ? "]" : "}");
    }
    EXPECT_EQ(messageOf(open + "1" + close), "");
    // The extra object starts right after the 128 openers. 64 objects of five characters and 64
    // arrays of one make 384, so its column is 385. The text is plain ASCII, which is why a byte
    // size can serve as a column.
    EXPECT_EQ(
        messageOf(open + "{\"b\": 1}" + close),
        "nesting deeper than 128 levels at line 1, column " + std::to_string(open.size() + 1));

    // Far deeper than any stack could recurse: refused at the same place, nothing recursed.
    EXPECT_EQ(messageOf(std::string(200000, '[')),
              "nesting deeper than 128 levels at line 1, column 129");
}

// A whole number written without fraction or exponent must fit in 64 bits; it is refused, not
// turned into a double. The column is that of the number's first character, sign included, so
// -1e400 after {"x": and a space is at column 7.
TEST(JsonDocument, NumbersTheParserCannotHoldAreOutOfRange) {
    const Broken cases[] = {
        {"1e400", "number out of range at line 1, column 1"},
        {"{\"x\": -1e400}", "number out of range at line 1, column 7"},
        {"[1.5e309]", "number out of range at line 1, column 2"},
        {"[18446744073709551616]", "number out of range at line 1, column 2"},  // 2^64
        {"[-9223372036854775809]", "number out of range at line 1, column 2"},  // -2^63 - 1
        {"[1, 2,\n 123456789012345678901234567890]", "number out of range at line 2, column 2"},
    };
    for (const Broken& c : cases) EXPECT_EQ(messageOf(c.text), c.message) << "text: " << c.text;
}

// The spelling decides the type, not the value: 1E5 is a double though it is whole, and the
// 30-digit number that is refused as an integer is accepted once it ends in .0. UINT64 appears for
// a value too large for a signed 64-bit integer.
TEST(JsonDocument, EveryNumberTheParserHoldsReadsWithItsType) {
    using T = simdjson::dom::element_type;
    const struct {
        const char* text;
        T type;
    } cases[] = {
        {"18446744073709551615", T::UINT64},  // 2^64 - 1
        {"-9223372036854775808", T::INT64},   // -2^63
        {"-0", T::INT64},
        {"-0.0", T::DOUBLE},
        {"1E5", T::DOUBLE},
        {"1e-400", T::DOUBLE},  // underflows to 0, which any float field holds
        {"1.7976931348623157e308", T::DOUBLE},
        {"123456789012345678901234567890.0", T::DOUBLE},
        {"0.100000000000000000000000000000000001", T::DOUBLE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The temporary document lives until the end of the full expression, so the element from
        // root() is still valid when type() reads it.
        EXPECT_EQ(JsonDocument::parse(c.text, "t.json").root().type(), c.type);
    }
}

// The scanner runs only after the parser refuses a text, so on every text the parser accepts
// it must find nothing (else it could point at the wrong place in a broken file).
TEST(JsonDocument, FaultScannerAcceptsWhatTheParserAccepts) {
    const std::string cases[] = {
        "{\"a\": [], \"b\": {}, \"c\": [{}, [[]]]}",
        " \t\r\n [ 1 , -2.5e+3 , 0 , 0.0 , 1E-2 ] \r\n ",
        "\"\\\"\\\\\\/\\b\\f\\n\\r\\t\\u00e9\\uD83D\\uDE00\\u0000\"",
        "\"\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\x7f\"",
        "[true, false, null, \"x\"]",
        "18446744073709551615",
        "-9223372036854775808",
        "1e-400",
        nested(JsonDocument::kMaxDepth, "1"),
        nested(JsonDocument::kMaxDepth, "{}"),
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        // Checks the premise first: the row proves something about the scanner only if the parser
        // really accepts the text.
        EXPECT_NO_THROW(JsonDocument::parse(text, "t.json"));
        // The scanner is called directly, since a successful parse would not run it. It gets the
        // parser's own depth limit; with a smaller one the two nested rows would be reported as
        // faults.
        const std::optional<JsonFault> fault = findJsonFault(text, JsonDocument::kMaxDepth);
        EXPECT_FALSE(fault.has_value()) << (fault ? fault->what : "");
    }
}

TEST(JsonDocument, ByteOrderMarkIsSkipped) {
    const JsonDocument document = JsonDocument::parse("\xEF\xBB\xBF{\"a\": 1}", "t.json");
    // value() throws if the element is not a whole number, so a wrong type fails the test as well
    // as a wrong value.
    EXPECT_EQ(document.root()["a"].get_int64().value(), 1);
}

// Parsers are reused from a pool: a document's values stay its own while others are parsed,
// refused and dropped around it, and one that goes on another thread is fine.
TEST(JsonDocument, DocumentsKeepTheirValuesWhileParsersAreReused) {
    // Copies the text out, because get_string gives a view into storage that belongs to the
    // document.
    auto valueOf = [](const JsonDocument& d) {
        return std::string(d.root()["v"].get_string().value());
    };
    // Each slot is optional so that documents can be made one by one in the loop and dropped
    // singly with reset() later.
    std::optional<JsonDocument> kept[6];
    for (int i = 0; i < 6; ++i) {
        // The texts grow from 7 bytes for i = 0 to 25007 for i = 5, so parsers are used for texts
        // of very different sizes while the earlier documents stay alive.
        const std::string v = "value " + std::to_string(i) + std::string(i * 5000, 'x');
        kept[i].emplace(JsonDocument::parse("{\"v\": \"" + v + "\"}", "t.json"));
        { const JsonDocument dropped = JsonDocument::parse(R"({"v": "dropped"})", "t.json"); }
        // Refused for its repeated key, so the failing path also runs between the kept documents,
        // after the successful parse that was dropped.
        EXPECT_THROW(JsonDocument::parse(R"({"v": 1, "v": 2})", "t.json"), ContentError);
    }
    // Read back only after the last parse, when each kept document has had at least one dropped
    // and one refused text after it.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(valueOf(*kept[i]), "value " + std::to_string(i) + std::string(i * 5000, 'x'));

    std::thread([&] { kept[0].reset(); }).join();  // given back from another thread
    // The new document is parsed before kept[1] is dropped, so both are alive on this thread for a
    // moment, and giving one back must leave the other's value intact. Joining at once keeps the
    // threads from touching the slots at the same time.
    std::thread([&] {
        const JsonDocument there = JsonDocument::parse(R"({"v": "there"})", "t.json");
        kept[1].reset();
        EXPECT_EQ(valueOf(there), "there");
    }).join();
    // Slot 2 was never reset. Its tail is 2 * 5000 = 10000 characters, and it must have survived
    // both threads.
    EXPECT_EQ(valueOf(*kept[2]), "value 2" + std::string(10000, 'x'));
}

// The first argument is the path on disk and the second the name used in messages; the two differ
// here, which shows that file() and the error texts use the given name.
TEST(JsonDocument, ReadsAFileWithItsNameInMessages) {
    const JsonDocument good = JsonDocument::read(kFixtures / "good.json", "scenes/Good.scene.json");
    EXPECT_EQ(good.file(), "scenes/Good.scene.json");
    EXPECT_EQ(good.sizeInBytes(), fs::file_size(kFixtures / "good.json"));
    const auto object = good.root()["objects"].at(0);
    EXPECT_EQ(std::string(object["id"].get_string().value()), "caf\xc3\xa9");
    EXPECT_EQ(std::string(object["name"].get_string().value()), "\xc3\xa9t\xc3\xa9");
    // The text of a problem is file, colon, pointer, colon, message. With an empty pointer that
    // part is left out, as the message of the broken file below shows.
    EXPECT_EQ(good.problem("/objects/0", "x").text(), "scenes/Good.scene.json:/objects/0: x");

    try {
        JsonDocument::read(kFixtures / "bom_crlf_broken.json", "scenes/Broken.scene.json");
        FAIL() << "a broken file was read";
    } catch (const ContentError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "scenes/Broken.scene.json: bad JSON at line 3, column 15: trailing comma before "
                  "'}'");
    }
}

// Each row fails for a different reason before any JSON is looked at. The file named locked serves
// twice: as a file without read permission, and as a path component that should have been a
// folder.
TEST(JsonDocument, UnreadableFileSaysWhy) {
    testworld::ScratchFolder scratch;
    const fs::path locked = scratch.write("locked.json", "{}");
    ::chmod(locked.c_str(), 0);
    fs::create_directories(scratch.path() / "folder.json");
    // Sparse: over the cap without writing a byte. Refused from its size, before any read.
    const fs::path huge = scratch.write("huge.json", "{}");
    // One byte over the cap: 64 MiB is 67108864 bytes, hence the 67108865 in the expected message.
    fs::resize_file(huge, JsonDocument::kMaxFileBytes + 1);
    const struct {
        fs::path path;
        std::string message;
    } cases[] = {
        {scratch.path() / "missing.json", "cannot read the file: no such file"},
        {scratch.path() / "folder.json", "cannot read the file: it is a folder"},
        {locked / "below.json", "cannot read the file: a folder on its path is a file"},
        {"/dev/null", "cannot read the file: it is not a regular file"},
        {locked, "cannot read the file: permission denied"},
        {huge,
         "cannot read the file: it is 67108865 bytes, more than the 64 MiB a content file may "
         "hold"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.string());
        if (c.path == locked && ::geteuid() == 0) continue;  // root reads it anyway
        try {
            JsonDocument::read(c.path, "scenes/X.scene.json");
            ADD_FAILURE() << "read";
        } catch (const ContentError& e) {
            // Compares file, pointer and message at once. The parentheses around the Problem are
            // needed because the preprocessor would otherwise take the commas inside its braces as
            // separating macro arguments.
            EXPECT_EQ(e.problem(), (Problem{"scenes/X.scene.json", "", c.message}));
        }
    }
}

// The names are for people, so both integer types read "whole number": 1 is stored signed, while
// 18446744073709551615 fits only the unsigned type.
TEST(JsonDocument, TypeNamesForMessages) {
    const JsonDocument document =
        JsonDocument::parse("[{}, [], \"s\", 1, 18446744073709551615, 1.5, true, null]", "t.json");
    const char* expected[] = {"object",       "array",  "text",       "whole number",
                              "whole number", "number", "true/false", "null"};
    std::size_t i = 0;
    simdjson::dom::array array;
    // ASSERT ends the test here if the root is not an array, as the loop would then have nothing
    // valid to walk.
    ASSERT_EQ(document.root().get(array), simdjson::SUCCESS);
    for (simdjson::dom::element element : array) {
        EXPECT_STREQ(jsonTypeName(element.type()), expected[i]) << "element " << i;
        ++i;
    }
    // Without this count, a loop that stopped early or never ran would pass unnoticed.
    EXPECT_EQ(i, std::size(expected));
}

}  // namespace
}  // namespace engine::content
