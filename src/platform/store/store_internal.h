#pragma once
// Pieces shared by the store's sources: the file layout, a prepared-statement handle and
// the statements a commit runs. Not part of the store's public interface.
#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

namespace storefile {

// Written to the database header so a store is told apart from any other SQLite file.
inline constexpr std::int32_t applicationId = 0x4f545244;  // "OTRD"
// The layout version in `PRAGMA user_version`; a file with another one is not read.
inline constexpr int formatVersion = 1;
// The one table. Values keep their SQLite type (INTEGER, REAL or TEXT), which is the type
// the game stored; NOT NULL and the CHECK keep anything else out. (Written without IN: an
// IN list makes SQLite build a temporary table on every write, five times the cost.)
inline constexpr std::string_view tableSql =
    "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value NOT NULL "
    "CHECK (typeof(value) <> 'blob')) WITHOUT ROWID";

}  // namespace storefile

// "database or disk is full (SQLITE_FULL)" with the connection's detail when it has one.
std::string sqliteError(sqlite3* db, int code);

// A prepared statement, finalized on destruction.
class Statement {
public:
    Statement() = default;
    Statement(sqlite3* db, std::string_view sql);
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement(Statement&& other) noexcept : stmt_(other.stmt_) { other.stmt_ = nullptr; }

    bool ok() const { return stmt_ != nullptr; }
    sqlite3_stmt* get() const { return stmt_; }
    // Runs the statement to its end and resets it (bindings are cleared). Returns the
    // SQLite result: SQLITE_DONE on success.
    int run();

private:
    sqlite3_stmt* stmt_ = nullptr;
};

// The statements a commit runs, prepared once when the store opens.
struct StoreStatements {
    explicit StoreStatements(sqlite3* db);
    bool ok() const;

    Statement begin;
    Statement commit;
    Statement rollback;
    Statement upsert;  // ?1 key, ?2 value
    Statement remove;  // ?1 key
    Statement clear;
};

}  // namespace engine
