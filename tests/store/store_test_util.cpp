#include "store_test_util.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace storetest {

namespace fs = std::filesystem;

TempDir::TempDir() {
    std::string pattern = (fs::path(testing::TempDir()) / "outrider-store-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so the pattern holds the real path
    // afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed for " + pattern);
    path_ = pattern;
}

TempDir::~TempDir() {
    // The error_code overloads report failures without throwing, which matters in a destructor.
    std::error_code ec;
    // Undo permission changes a test made, then remove everything.
    for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::end(it);
         it.increment(ec)) {
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
    fs::remove_all(path_, ec);
}

RawDb::RawDb(const fs::path& path, bool readOnly) {
    int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) == SQLITE_OK) {
        // Closing the last connection would normally checkpoint the -wal file; turning that off
        // keeps a look at the file from changing it.
        sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        // Waits up to 5 seconds for a lock, as the store may have the file open too.
        sqlite3_busy_timeout(db_, 5000);
    }
}

RawDb::~RawDb() {
    sqlite3_close_v2(db_);
}

std::string RawDb::query(const std::string& sql) const {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
        return std::string("<error: ") + sqlite3_errmsg(db_) + ">";
    }
    std::string result;
    int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        const auto* text = static_cast<const char*>(sqlite3_column_blob(stmt, 0));
        result = sqlite3_column_type(stmt, 0) == SQLITE_NULL
                     ? "<null>"
                     : std::string(text ? text : "",
                                   static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
    } else if (rc == SQLITE_DONE) {
        result = "<none>";
    } else {
        result = std::string("<error: ") + sqlite3_errmsg(db_) + ">";
    }
    sqlite3_finalize(stmt);
    return result;
}

std::string RawDb::exec(const std::string& sql) const {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) == SQLITE_OK) return "";
    std::string text = error ? error : "error";
    // The message was allocated by SQLite, so it is copied first and then released with
    // sqlite3_free.
    sqlite3_free(error);
    return text;
}

std::string RawDb::value(const std::string& key) const {
    // Test keys are plain words, so writing one into the SQL here is harmless.
    return query("SELECT value FROM kv WHERE key = '" + key + "'");
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace storetest
