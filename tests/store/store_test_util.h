#pragma once
// Helpers for the store tests: a scratch directory, and a second, raw SQLite connection that
// reads a store file the way an outside tool would, to see what really is on disk.
#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <string>

#include "folder_snapshot.h"

namespace storetest {

// A fresh directory under the test temp dir, removed with everything in it afterwards.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// An outside connection to a store file. Closing it never checkpoints, so whatever journal
// the store left stays as it was.
class RawDb {
public:
    explicit RawDb(const std::filesystem::path& path, bool readOnly = true);
    ~RawDb();
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    sqlite3* get() const { return db_; }
    // The first column of the first row as text; "<none>" without a row, "<error: ...>" on
    // failure.
    std::string query(const std::string& sql) const;
    // Runs statements; returns "" or the error.
    std::string exec(const std::string& sql) const;
    // The stored value of `key` as text, as query() reports it.
    std::string value(const std::string& key) const;

private:
    sqlite3* db_ = nullptr;
};

std::string readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, const std::string& bytes);
// Every file under `dir` (relative name -> bytes), directories as "<dir>", links and
// special files (fifos, sockets) by kind.
using testworld::snapshot;

}  // namespace storetest
