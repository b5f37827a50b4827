// What the game reads back from the store: types, defaults, deletes, exact round trips
// through the file, and how the frame's writes reach SQLite.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>
#include <variant>

#include "platform/core/log.h"
#include "platform/store/store.h"
#include "scoped_env.h"
#include "store_test_util.h"

namespace {

using engine::Log;
using engine::Store;
using storetest::RawDb;
using storetest::TempDir;

// What reading "k" must give, with the default defaults and with -1 / -1.5 / "none".
struct Reads {
    // A value answers only to the getter of its own type, and the other two give the caller's
    // default. A stored int 42 expects i 42, but f -1.5 and s "none", with has true.
    bool has;
    int i;
    float f;
    std::string s;
};

// `next` ends a frame in the runs that commit between writes, so deletes then undo values
// already on disk; in the other runs all writes share one frame.
using Next = std::function<void()>;
// One script of writes to "k" and the reads it must end in. The end state has to be the same
// whether or not next commits, because one expect serves the runs of both kinds.
struct ValueCase {
    const char* name;
    std::function<void(Store&, const Next&)> write;
    Reads expect;
};

const ValueCase valueCases[] = {
    {"absent", [](Store&, const Next&) {}, {false, -1, -1.5f, "none"}},
    {"int", [](Store& s, const Next&) { s.setInt("k", 42); }, {true, 42, -1.5f, "none"}},
    {"float", [](Store& s, const Next&) { s.setFloat("k", 2.25f); }, {true, -1, 2.25f, "none"}},
    {"text", [](Store& s, const Next&) { s.setString("k", "hello"); }, {true, -1, -1.5f, "hello"}},
    {"int replaced by text",
     [](Store& s, const Next& next) {
         s.setInt("k", 5);
         next();
         s.setString("k", "five");
     },
     {true, -1, -1.5f, "five"}},
    {"deleted",
     [](Store& s, const Next& next) {
         // When next commits, 5 is already a row in the file and the delete has to remove it
         // there. When it does not, the set and the delete meet within a single frame, and the key
         // must still be absent afterwards.
         s.setInt("k", 5);
         next();
         s.deleteKey("k");
     },
     {false, -1, -1.5f, "none"}},
    {"set after delete",
     [](Store& s, const Next& next) {
         s.setFloat("k", 1.f);
         next();
         s.deleteKey("k");
         next();
         s.setInt("k", 9);
     },
     {true, 9, -1.5f, "none"}},
    // The same-value shortcut must not swallow the deletion's undoing: the key is back.
    {"deleted and set back to its value",
     [](Store& s, const Next& next) {
         s.setInt("k", 5);
         next();
         s.deleteKey("k");
         s.setInt("k", 5);
     },
     {true, 5, -1.5f, "none"}},
    {"deleted and set back to its value with all the rest",
     [](Store& s, const Next& next) {
         s.setString("k", "kept");
         next();
         s.deleteAll();
         s.setString("k", "kept");
     },
     {true, -1, -1.5f, "kept"}},
    {"delete all",
     [](Store& s, const Next& next) {
         s.setInt("k", 5);
         s.setInt("other", 6);
         next();
         s.deleteAll();
     },
     {false, -1, -1.5f, "none"}},
    {"set after delete all",
     [](Store& s, const Next& next) {
         s.setInt("k", 6);
         next();
         s.deleteAll();
         // No next() stands between deleteAll and this write, so both are in one frame in every
         // run, and the clearing must not take "back" with it.
         s.setString("k", "back");
     },
     {true, -1, -1.5f, "back"}},
};

void expectReads(const Store& store, const Reads& r, const std::string& when) {
    SCOPED_TRACE(when);
    EXPECT_EQ(store.hasKey("k"), r.has);
    EXPECT_EQ(store.getInt("k", -1), r.i);
    EXPECT_EQ(store.getFloat("k", -1.5f), r.f);
    EXPECT_EQ(store.getString("k", "none"), r.s);
    // With the default defaults, a missing value or one of another type reads as 0 / "".
    EXPECT_EQ(store.getInt("k"), r.i == -1 ? 0 : r.i);
    EXPECT_EQ(store.getFloat("k"), r.f == -1.5f ? 0.f : r.f);
    EXPECT_EQ(store.getString("k"), r.s == "none" ? "" : r.s);
}

TEST(StoreValues, ReadsFollowTheLastWriteInMemoryAndThroughTheFile) {
    for (const ValueCase& c : valueCases) {
        SCOPED_TRACE(c.name);
        Log log;
        auto memory = Store::inMemory(log);
        c.write(*memory, [&] { memory->commitFrame(); });
        expectReads(*memory, c.expect, "in memory");
        EXPECT_TRUE(memory->commitFrame());
        expectReads(*memory, c.expect, "in memory, committed");
        EXPECT_FALSE(memory->persistent());

        for (bool framePerWrite : {false, true}) {
            SCOPED_TRACE(framePerWrite ? "a frame per write" : "one frame");
            TempDir dir;
            {
                auto store = Store::openFile(dir / "store.db", log);
                c.write(*store, [&] {
                    // ASSERT_TRUE returns from this lambda and not from the test, so the script
                    // runs on after a failed commit; the failure is still recorded.
                    if (framePerWrite) {
                        ASSERT_TRUE(store->commitFrame());
                    }
                });
                expectReads(*store, c.expect, "before the commit");
                ASSERT_TRUE(store->commitFrame());
                EXPECT_EQ(store->pendingChanges(), 0u);
                expectReads(*store, c.expect, "after the commit");
            }
            auto reopened = Store::openFile(dir / "store.db", log);
            ASSERT_TRUE(reopened->persistent());
            expectReads(*reopened, c.expect, "after reopening");
        }
        EXPECT_FALSE(log.mentions("store:"));
    }
}

TEST(StoreValues, ValuesSurviveTheFileExactly) {
    const std::string longText(200'000, 'x');
    // The length is given because a string built from the bare literal would stop at the NUL and
    // hold just "nul".
    const std::string binaryText("nul\0inside \xc3\xa9t\xc3\xa9 \xe2\x9c\x93", 19);
    // Pasted into SQL text, this key would close its quotes and drop the table. Reading it back
    // and counting the rows below show that it was treated as plain data.
    const std::string trickyKey = "k'); DROP TABLE kv; --";
    TempDir dir;
    Log log;
    {
        auto store = Store::openFile(dir / "store.db", log);
        store->setInt("min", INT_MIN);
        store->setInt("max", INT_MAX);
        store->setFloat("negativeZero", -0.f);
        store->setFloat("tiny", FLT_TRUE_MIN);
        store->setFloat("huge", FLT_MAX);
        store->setFloat("inf", INFINITY);
        store->setFloat("third", 1.f / 3.f);
        store->setString("long", longText);
        store->setString("binary", binaryText);
        store->setString("empty", "");
        store->setInt("", 7);
        store->setInt(trickyKey, 1);
        store->setFloat("nan", 1.f);
        store->setFloat("nan", NAN);  // refused; keeps 1
        ASSERT_TRUE(store->commitFrame());
    }
    EXPECT_TRUE(log.mentions("setFloat(\"nan\") was given NaN"));

    auto store = Store::openFile(dir / "store.db", log);
    EXPECT_EQ(store->getInt("min"), INT_MIN);
    EXPECT_EQ(store->getInt("max"), INT_MAX);
    // -0 equals 0 under ==, so the sign bit is what tells them apart. The default is a positive 1,
    // so that a missing key fails too.
    EXPECT_TRUE(std::signbit(store->getFloat("negativeZero", 1.f)));
    EXPECT_EQ(store->getFloat("tiny"), FLT_TRUE_MIN);
    EXPECT_EQ(store->getFloat("huge"), FLT_MAX);
    EXPECT_EQ(store->getFloat("inf"), INFINITY);
    EXPECT_EQ(store->getFloat("third"), 1.f / 3.f);
    EXPECT_EQ(store->getString("long"), longText);
    EXPECT_EQ(store->getString("binary"), binaryText);
    EXPECT_TRUE(store->hasKey("empty"));
    EXPECT_EQ(store->getString("empty", "unset"), "");
    EXPECT_EQ(store->getInt(""), 7);
    EXPECT_EQ(store->getInt(trickyKey), 1);
    EXPECT_EQ(store->getFloat("nan"), 1.f);
    // Thirteen distinct keys were set, the empty one included; "nan" was set twice but is one row.
    EXPECT_EQ(RawDb(dir / "store.db").query("SELECT count(*) FROM kv"), "13");

    // The listing tools print: every key once, sorted, with its type; a delete shows at once.
    store->deleteKey("max");
    const auto entries = store->entries();
    ASSERT_EQ(entries.size(), 12u);
    EXPECT_TRUE(std::is_sorted(entries.begin(), entries.end(),
                               [](const auto& a, const auto& b) { return a.first < b.first; }));
    EXPECT_EQ(entries.front().first, "");
    for (const auto& [key, value] : entries) {
        EXPECT_NE(key, "max");
        if (key == "min") {
            // std::get throws when the variant holds another type, so these comparisons also check
            // the type that came back from the file.
            EXPECT_EQ(std::get<int>(value), INT_MIN);
        } else if (key == "third") {
            EXPECT_EQ(std::get<float>(value), 1.f / 3.f);
        } else if (key == "binary") {
            EXPECT_EQ(std::get<std::string>(value), binaryText);
        }
    }
}

// Records the SQL text of every statement SQLite runs on the store's connection.
struct StatementLog {
    std::vector<std::string> sql;
    // Callback for SQLITE_TRACE_STMT: self is the context pointer given at registration, and text
    // is the statement as prepared, with placeholders where values are bound. The text is copied
    // because it belongs to SQLite.
    static int record(unsigned, void* self, void*, void* text) {
        static_cast<StatementLog*>(self)->sql.emplace_back(static_cast<const char*>(text));
        return 0;
    }
    // Empties the log as it hands it over, so the next call returns only what ran since this one.
    std::vector<std::string> take() { return std::exchange(sql, {}); }
};

TEST(StoreValues, AFrameIsOneTransactionOrNothing) {
    TempDir dir;
    Log log;
    auto store = Store::openFile(dir / "store.db", log);
    const std::string key = "score'); DELETE FROM kv; --";
    StatementLog statements;
    // Registered after openFile, so SQL that runs while the file is being opened is not counted.
    sqlite3_trace_v2(store->connection(), SQLITE_TRACE_STMT, &StatementLog::record, &statements);

    for (int i = 0; i < 5; ++i) store->setInt(key + std::to_string(i), i);
    store->setInt(key + "0", 10);  // the same key twice is written once
    ASSERT_TRUE(store->commitFrame());
    std::vector<std::string> frame = statements.take();
    // BEGIN IMMEDIATE, five writes for the keys ending in 0 to 4, and COMMIT. The sixth set
    // replaced a value still waiting for the commit and added no statement.
    ASSERT_EQ(frame.size(), 7u);
    EXPECT_EQ(frame.front(), "BEGIN IMMEDIATE");
    EXPECT_EQ(frame.back(), "COMMIT");
    for (const std::string& sql : frame) {
        EXPECT_EQ(sql.find("score"), std::string::npos) << "key spliced into " << sql;
    }

    // Reads, an idle frame, and writes of the values already held run no SQL at all.
    EXPECT_EQ(store->getInt(key + "0"), 10);
    EXPECT_FALSE(store->hasKey("missing"));
    ASSERT_TRUE(store->commitFrame());
    store->setInt(key + "1", 1);
    ASSERT_TRUE(store->commitFrame());
    EXPECT_EQ(statements.take(), std::vector<std::string>{});

    store->deleteAll();
    store->setInt("after", 1);
    ASSERT_TRUE(store->commitFrame());
    frame = statements.take();
    // BEGIN, one DELETE for all five rows, one write and COMMIT. The DELETE must come before the
    // write, or "after" would be wiped with the rest.
    ASSERT_EQ(frame.size(), 4u);
    EXPECT_EQ(frame[1], "DELETE FROM kv");
    // The trace is removed while its log still exists: statements is declared after store and so
    // is destroyed first, and SQL run by a closing store would otherwise be recorded into a dead
    // object.
    sqlite3_trace_v2(store->connection(), 0, nullptr, nullptr);
    EXPECT_EQ(RawDb(dir / "store.db").query("SELECT group_concat(key) FROM kv"), "after");
}

using testworld::ScopedEnv;

TEST(StoreValues, DefaultFileIsInTheUsersDataDirectory) {
    struct Case {
        const char* name;
        std::optional<std::string> xdg;  // relative to the temp dir unless it starts with '.'
        const char* expected;            // relative to the temp dir; "" for none
        bool withHome = true;
    };
    const Case cases[] = {
        {"XDG_DATA_HOME", "data", "data/outrider/store.db"},
        {"XDG_DATA_HOME unset", std::nullopt, "home/.local/share/outrider/store.db"},
        {"XDG_DATA_HOME relative", "./relative", "home/.local/share/outrider/store.db"},
        {"XDG_DATA_HOME empty", ".", "home/.local/share/outrider/store.db"},
        {"neither", std::nullopt, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        std::optional<std::string> xdg;
        if (c.xdg) {
            // Here "." gives an empty variable, "./relative" is passed on as it stands, and "data"
            // becomes an absolute path in the temp dir. The first two expect the HOME path, since
            // the XDG rules do not accept an empty or relative value.
            xdg = *c.xdg == "." ? "" : (*c.xdg)[0] == '.' ? *c.xdg : (dir / *c.xdg).string();
        }
        ScopedEnv xdgEnv("XDG_DATA_HOME", xdg);
        ScopedEnv homeEnv("HOME",
                          c.withHome ? std::optional((dir / "home").string()) : std::nullopt);
        Log log;
        auto store = Store::openDefault(log);
        if (*c.expected == '\0') {
            EXPECT_TRUE(Store::defaultPath().empty());
            EXPECT_FALSE(store->persistent());
            EXPECT_TRUE(log.mentions("neither XDG_DATA_HOME nor HOME"));
            continue;
        }
        EXPECT_EQ(store->path(), dir / c.expected);
        // The test makes none of the folders on the way to the file, so a persistent store means
        // that opening it created them.
        EXPECT_TRUE(store->persistent());
        store->setInt("k", 1);
        ASSERT_TRUE(store->commitFrame());
        EXPECT_EQ(RawDb(dir / c.expected).value("k"), "1");
    }
}

}  // namespace
