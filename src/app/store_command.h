#pragma once
// `outrider store`: reads and edits the game's store (the same SQLite file that `run` uses,
// the user's data directory unless --store says otherwise).
//
//   outrider store dump                  every value, "key = value", sorted by key
//   outrider store get KEY               the value alone; exit 1 when there is none
//   outrider store set KEY int|float|text VALUE
//   outrider store delete KEY            exit 1 when there is no such key
//
// Floats are printed so that they read back as the same float and always show a decimal
// point or an exponent ("3.0", "0.1", "1e+20"); texts are printed as they are. A change is
// committed before the command returns; exit 4 when it could not be, 2 when --store is not a
// store file. dump and get open the file read-only. What the store itself says (a broken file
// moved aside, say) goes to standard error.
#include <ostream>
#include <string>

namespace CLI {
class App;
}

namespace outrider {

struct StoreCommandOptions {
    std::string action;  // dump, get, set, delete
    std::string key;
    std::string type;  // int, float, text (set)
    std::string value;
    std::string store;  // empty: the user's data directory
};

CLI::App* addStoreCommand(CLI::App& cli, StoreCommandOptions& options);
int runStoreCommand(const StoreCommandOptions& options, std::ostream& out, std::ostream& err);

// How `dump` and `get` print a float.
std::string formatFloat(float value);

}  // namespace outrider
