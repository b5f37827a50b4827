#pragma once
// The files beside a store: its journals, telling foreign ones apart, and moving a broken
// store aside. Not part of the store's public interface.
#include <array>
#include <filesystem>
#include <string>

namespace engine::storefiles {

// The files SQLite keeps beside a database: the WAL journal, its shared-memory index, and
// the rollback journal it uses before a file is switched to WAL.
inline constexpr std::array<const char*, 3> journalSuffixes{"-wal", "-shm", "-journal"};

// Size of a regular file, or -1 when there is none.
long long sizeOf(const std::filesystem::path& path);

// Journal files beside the store in `path` (a file of `dbSize` bytes, -1 when missing) that
// cannot be its own. SQLite would act on them blindly: it deletes a WAL beside an empty
// database, and rolls a hot rollback journal back into whatever database sits beside it.
// Returns why they are foreign, or "" when there are none.
std::string foreignJournal(const std::filesystem::path& path, long long dbSize);

// Moves `path` and its journal files to `<path>.broken-<UTC time>[-n]` plus the same
// suffixes (so SQLite opens the copy with its journal), journals first so that a database
// is never left beside a journal that is not its own. Nothing is overwritten. Returns the
// new name of the database file, or an empty path with `error` set.
std::filesystem::path moveAside(const std::filesystem::path& path, std::string& error);

}  // namespace engine::storefiles
