// `outrider store` on a real store file: values set by type read back the same (floats too),
// dump lists them sorted by key, delete removes, and absent keys and bad values are refused
// with status 1 and nothing changed.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>

#include "cli_support.h"
#include "store_command.h"

namespace {

using namespace clitest;

// Drives the store subcommand against a file in the test's folder. The helper puts "store" in
// front of the arguments and the --store option behind them, and each call is a separate
// runOutrider run, so a value set in one call reaches a later get or dump through the file.
// FloatFormat at the end calls the formatting function directly, without a store.
class StoreCommand : public CliTest {
protected:
    Result store(std::vector<std::string> args) {
        args.insert(args.begin(), "store");
        args.insert(args.end(), {"--store", (dir_ / "store.db").string()});
        return runOutrider(args);
    }
};

TEST_F(StoreCommand, SetValuesReadBackAndDumpSortedByKey) {
    struct Set {
        const char* key;
        const char* type;
        const char* value;
        const char* printed;
    };
    const Set sets[] = {
        {"Score", "int", "-2147483648", "-2147483648"},
        {"Volume", "float", "0.1", "0.1"},
        {"Speed", "float", "3", "3.0"},
        {"Far", "float", "1e20", "1e+20"},
        {"Name", "text", "Rider of the = plains", "Rider of the = plains"},
        {"Empty", "text", "", ""},
        {"Level", "int", "3", "3"},
        {"Level", "text", "three", "three"},  // a key takes the type it is set with
    };
    // Each value is read back right after it is set, because the second "Level" replaces the
    // first. The dump therefore has 7 lines for 8 sets, with Level as text.
    for (const Set& s : sets) {
        const Result r = store({"set", s.key, s.type, s.value});
        EXPECT_EQ(r.status, 0) << s.key << ": " << r.err;
        const Result got = store({"get", s.key});
        EXPECT_EQ(got.status, 0) << got.err;
        EXPECT_EQ(got.out, std::string(s.printed) + "\n") << s.key;
    }
    const Result dump = store({"dump"});
    EXPECT_EQ(dump.status, 0) << dump.err;
    EXPECT_EQ(dump.out,
              "Empty = \n"
              "Far = 1e+20\n"
              "Level = three\n"
              "Name = Rider of the = plains\n"
              "Score = -2147483648\n"
              "Speed = 3.0\n"
              "Volume = 0.1\n");

    EXPECT_EQ(store({"delete", "Name"}).status, 0);
    const Result gone = store({"get", "Name"});
    EXPECT_EQ(gone.status, 1);
    EXPECT_EQ(gone.out, "");
    EXPECT_EQ(gone.err, "outrider store: no value has the key 'Name'\n");
    EXPECT_EQ(store({"dump"}).out.find("Name"), std::string::npos);
}

// Coins starts as 5 and must still be 5 after every refusal. 2147483648 is one above the largest
// accepted whole number, and 5.5 is refused, not cut down to 5.
TEST_F(StoreCommand, RefusesBadValuesAndAbsentKeysChangingNothing) {
    ASSERT_EQ(store({"set", "Coins", "int", "5"}).status, 0);
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* err;
    };
    const Case cases[] = {
        {{"set", "Coins", "int", "2147483648"},
         1,
         "outrider store: '2147483648' is not a whole number from -2147483648 to 2147483647\n"},
        {{"set", "Coins", "int", "5.5"},
         1,
         "outrider store: '5.5' is not a whole number from -2147483648 to 2147483647\n"},
        {{"set", "Coins", "float", "nan"}, 1, "outrider store: 'nan' is not a number\n"},
        {{"set", "Coins", "float", "lots"}, 1, "outrider store: 'lots' is not a number\n"},
        {{"delete", "Gems"}, 1, "outrider store: no value has the key 'Gems'\n"},
        {{"get", "Gems"}, 1, "outrider store: no value has the key 'Gems'\n"},
    };
    for (const Case& c : cases) {
        const Result r = store(c.args);
        EXPECT_EQ(r.status, c.status) << c.args[0] << " " << c.args[1];
        EXPECT_EQ(r.err, c.err);
    }
    // A type that is not one is refused by the command line itself.
    EXPECT_NE(store({"set", "Coins", "bool", "1"}).status, 0);
    // One dump after all the refusals shows both that Coins kept its value and that no key was
    // added.
    EXPECT_EQ(store({"dump"}).out, "Coins = 5\n");
}

// Also shows that -3 is taken as the value and not as an option.
TEST_F(StoreCommand, TheStoreOptionMayComeBeforeTheAction) {
    const std::string file = (dir_ / "other.db").string();
    ASSERT_EQ(runOutrider({"store", "--store", file, "set", "Lives", "int", "-3"}).status, 0);
    EXPECT_EQ(runOutrider({"store", "--store", file, "dump"}).out, "Lives = -3\n");
}

// The values include the smallest and largest positive floats, a third, and 16777216, which is 2
// to the 24th power.
TEST(FloatFormat, ReadsBackAsTheSameFloat) {
    for (float f : {0.1f, 1.f / 3.f, 3.f, -0.f, 1e-45f, 3.4028235e38f, 16777216.f, 123456.79f}) {
        const std::string text = outrider::formatFloat(f);
        // from_chars leaves its target unchanged when it cannot parse, so text that is not a
        // number leaves 0 here and fails a check below.
        float back = 0;
        std::from_chars(text.data(), text.data() + text.size(), back);
        EXPECT_EQ(back, f) << text;
        // -0 and 0 compare equal, so only the sign bit shows whether the minus sign was kept.
        EXPECT_EQ(std::signbit(back), std::signbit(f)) << text;
        // A point or an exponent marks the text as a float: 3 has to come out as "3.0", unlike the
        // int 3.
        EXPECT_NE(text.find_first_of(".e"), std::string::npos) << text;
    }
}

}  // namespace
