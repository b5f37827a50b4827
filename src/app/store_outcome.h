#pragma once
// What the store's faults mean for the program's exit status: a `--store` that names
// something other than a store file is a bad argument (2), and a store another outrider
// program has open, or changes that never reached the file, are "changes could not be saved"
// (4). Each says so on standard error, naming the store.
#include <ostream>
#include <string>
#include <string_view>

namespace engine {
class Store;
}

namespace outrider {

// The status for changes that could not be saved.
inline constexpr int kUnsavedStatus = 4;

// The place the store was asked to use, for messages: the option's value, else the default.
std::string storeName(const std::string& option);

// Right after the store opened: 0 to go on, else the status to stop with (2 not a store
// file, 4 in use), the message written to `err`.
int refuseUnusableStore(const engine::Store& store, const std::string& name,
                        std::string_view command, std::ostream& err);

// At the end of a run: saves what is pending (waiting a bounded time for a lock) and returns
// 0, or 4 with a message naming how many changes were lost and why.
int saveBeforeExit(engine::Store& store, const std::string& name, std::string_view command,
                   std::ostream& err);

}  // namespace outrider
