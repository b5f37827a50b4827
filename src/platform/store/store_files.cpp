/*
 * Judges from file sizes and a few header bytes whether the journals beside a database can belong
 * to it, and renames a database together with its journals to an unused name. The check only
 * reads, while the move changes names and leaves file contents alone. Neither keeps state between
 * calls, so each answer holds only for the files as they were at that moment.
 */
#include "platform/store/store_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <ctime>
#include <fstream>
#include <string_view>

namespace engine::storefiles {

namespace fs = std::filesystem;

namespace {

// Appends to the whole name and keeps the extension: store.db with -wal gives store.db-wal.
fs::path withSuffix(const fs::path& path, std::string_view suffix) {
    return fs::path(path.string() + std::string(suffix));
}

// Each byte is widened before the shift, since a shifted int could overflow at 0x80 and above.
// Bytes 00 00 10 00 give 4096.
std::uint32_t bigEndian32(const unsigned char* bytes) {
    return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 |
           std::uint32_t{bytes[2]} << 8 | std::uint32_t{bytes[3]};
}

}  // namespace

long long sizeOf(const fs::path& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return -1;
    auto size = fs::file_size(path, ec);
    return ec ? -1 : static_cast<long long>(size);
}

std::string foreignJournal(const fs::path& path, long long dbSize) {
    long long walSize = sizeOf(withSuffix(path, "-wal"));
    if (walSize > 0 && dbSize <= 0) {
        return "its -wal journal holds " + std::to_string(walSize) +
               " bytes but the database file is empty or missing, so the journal belongs to "
               "another database";
    }
    // The store only ever writes a rollback journal while a new, empty file is switched to
    // WAL. Such a journal restores an empty database and sits beside a one-page file.
    fs::path journal = withSuffix(path, "-journal");
    long long journalSize = sizeOf(journal);
    if (journalSize <= 0) return "";
    std::array<unsigned char, 28> header{};
    std::ifstream in(journal, std::ios::binary);
    in.read(reinterpret_cast<char*>(header.data()), header.size());
    constexpr std::array<unsigned char, 8> magic{0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
    bool magicOk = std::equal(magic.begin(), magic.end(), header.begin()) ||
                   std::all_of(header.begin(), header.begin() + 8, [](auto b) { return b == 0; });
    // Offset 16 of the journal header holds the database's page count before the transaction; zero
    // means rolling back leaves it empty. 65536 bytes is SQLite's largest page size, and a missing
    // database (-1) passes too. A header cut short fails the gcount test.
    bool fromNewFile = in.gcount() == static_cast<std::streamsize>(header.size()) && magicOk &&
                       bigEndian32(&header[16]) == 0 && dbSize <= 65536;
    if (fromNewFile) return "";
    return "it has a rollback journal (-journal) that this store never writes, so the journal "
           "belongs to another database";
}

fs::path moveAside(const fs::path& path, std::string& error) {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    std::array<char, 32> stamp{};
    std::strftime(stamp.data(), stamp.size(), "%Y%m%dT%H%M%SZ", &utc);

    auto taken = [](const fs::path& p) {
        std::error_code ec;
        // symlink_status does not follow links, so a dangling link also counts as taken; rename
        // would replace it.
        if (fs::exists(fs::symlink_status(p, ec))) return true;
        for (const char* suffix : journalSuffixes) {
            if (fs::exists(fs::symlink_status(withSuffix(p, suffix), ec))) return true;
        }
        return false;
    };
    fs::path aside = withSuffix(path, std::string(".broken-") + stamp.data());
    // Tries the plain stamp, then -2 up to -1000, before giving up.
    for (int n = 2; taken(aside); ++n) {
        if (n > 1000) {
            error = "no free name beside it";
            return {};
        }
        aside = withSuffix(path, std::string(".broken-") + stamp.data() + "-" + std::to_string(n));
    }

    std::error_code ec;
    auto move = [&](const fs::path& from, const fs::path& to) {
        // A missing file counts as moved, since a store rarely has all three journals.
        if (!fs::exists(fs::symlink_status(from, ec))) return true;
        fs::rename(from, to, ec);
        if (ec) error = "renaming " + from.string() + " failed: " + ec.message();
        return !ec;
    };
    for (const char* suffix : journalSuffixes) {
        if (!move(withSuffix(path, suffix), withSuffix(aside, suffix))) return {};
    }
    if (!move(path, aside)) return {};

    // Make the renames themselves durable.
    fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Best effort: the renames have already happened, so a failure here does not change the
    // result.
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
    return aside;
}

}  // namespace engine::storefiles
