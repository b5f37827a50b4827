/*
 * Implements the `store` subcommand, from declaring its arguments to the exit status. Parsing
 * fills one shared options struct and the chosen action's callback records its name there, so
 * runStoreCommand must come after parsing. It turns away a store it cannot use, opens the rest
 * read-only or writable depending on the action, and lets a helper read the entries or make one
 * change and flush it. Values go to `out`; errors and the store's own log lines go to `err`.
 */
#include "store_command.h"

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <variant>
#include <vector>

#include "platform/core/log.h"
#include "platform/store/store.h"
#include "run_arguments.h"
#include "store_outcome.h"

namespace outrider {
namespace {

// A value as dump and get print it: floats in a form that reads back as the same float.
std::string valueText(const engine::Store::StoredValue& value) {
    if (const int* i = std::get_if<int>(&value)) return std::to_string(*i);
    if (const float* f = std::get_if<float>(&value)) return formatFloat(*f);
    return std::get<std::string>(value);
}

// Accepts the text only when the number uses all of it: "12x" stops at the x and fails, as do an
// empty text, a leading space or plus sign, and a value out of T's range.
template <class T>
bool parseWhole(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

void reportStoreLines(const engine::Log& log, std::ostream& err) {
    for (const engine::LogLine& line : log.lines()) err << line.text << '\n';
}

// Returns the exit status: 1 for a key that is not there or a value that does not parse, both
// found before the store is changed, and kUnsavedStatus when the change was made but could not be
// flushed.
int run(const StoreCommandOptions& o, engine::Store& store, std::ostream& out, std::ostream& err) {
    if (o.action == "dump" || o.action == "get") {
        const auto entries = store.entries();
        if (o.action == "dump") {
            for (const auto& [key, value] : entries)
                out << key << " = " << valueText(value) << '\n';
            return 0;
        }
        auto it = std::find_if(entries.begin(), entries.end(),
                               [&](const auto& e) { return e.first == o.key; });
        if (it == entries.end()) {
            err << "outrider store: no value has the key '" << o.key << "'\n";
            return 1;
        }
        out << valueText(it->second) << '\n';
        return 0;
    }
    if (o.action == "delete") {
        // Checked first so that deleting a key that does not exist ends with status 1 instead of
        // passing as a change.
        if (!store.hasKey(o.key)) {
            err << "outrider store: no value has the key '" << o.key << "'\n";
            return 1;
        }
        store.deleteKey(o.key);
    } else if (o.type == "int") {
        int v = 0;
        if (!parseWhole(o.value, v)) {
            err << "outrider store: '" << o.value
                << "' is not a whole number from -2147483648 to 2147483647\n";
            return 1;
        }
        store.setInt(o.key, v);
    } else if (o.type == "float") {
        float v = 0;
        // The parser takes "nan" as a valid float, so it has to be refused separately; "inf" is
        // let through.
        if (!parseWhole(o.value, v) || std::isnan(v)) {
            err << "outrider store: '" << o.value << "' is not a number\n";
            return 1;
        }
        store.setFloat(o.key, v);
    } else {
        // Only "text" is left here, because the option check on TYPE admits just the three names.
        store.setString(o.key, o.value);
    }
    if (!store.flush()) {
        err << "outrider store: the change could not be written to " << store.path().string()
            << " (" << store.saveProblem() << ")\n";
        return kUnsavedStatus;
    }
    return 0;
}

}  // namespace

// fmt gives the shortest text that reads back as the same float. 3 comes out as "3" and gets ".0"
// added, so it cannot be taken for an int; 0.1 and 1e+20 already show a point or an exponent and
// stay as they are.
std::string formatFloat(float value) {
    std::string text = fmt::format("{}", value);
    if (text.find_first_of(".eEn") == std::string::npos) text += ".0";  // "inf" and "nan" have n
    return text;
}

// The options and callbacks keep references into `o`, so it must stay alive until the command line
// has been parsed.
CLI::App* addStoreCommand(CLI::App& cli, StoreCommandOptions& o) {
    CLI::App* store = cli.add_subcommand("store", "Read and change the game's store");
    store->require_subcommand(1);
    store->add_option("--store", o.store, "Store file (default: the user's data directory)")
        ->check(notEmptyOption());
    auto action = [&](const char* name, const char* what) {
        CLI::App* sub = store->add_subcommand(name, what);
        sub->fallthrough();  // --store may come after the action too
        // `name` is copied into the callback because the callback runs after this function has
        // returned; the pointer stays good as it points to a string literal.
        sub->callback([&o, name] { o.action = name; });
        return sub;
    };
    action("dump", "Print every value as 'key = value', sorted by key");
    action("get", "Print the value of KEY")->add_option("KEY", o.key, "Key")->required();
    CLI::App* set = action("set", "Set KEY to a value of a type");
    set->add_option("KEY", o.key, "Key")->required();
    set->add_option("TYPE", o.type, "int, float or text")
        ->required()
        ->check(CLI::IsMember({"int", "float", "text"}));
    set->add_option("VALUE", o.value, "Value")->required();
    action("delete", "Delete KEY")->add_option("KEY", o.key, "Key")->required();
    return store;
}

int runStoreCommand(const StoreCommandOptions& o, std::ostream& out, std::ostream& err) {
    if (o.store == ":memory:") {
        err << "outrider store: an in-memory store holds nothing to read or keep\n";
        return 1;
    }
    if (o.store.empty() && engine::Store::defaultPath().empty()) {
        err << "outrider store: no place for the store (set XDG_DATA_HOME or HOME, or give "
               "--store)\n";
        return 1;
    }
    // Declared outside the block so that it outlives the store. The lines are reported after the
    // store is destroyed, which includes whatever it logs while closing.
    engine::Log log;
    int status;
    {
        // Reading opens the file read-only: nothing is created, locked or moved aside, and a
        // store on a read-only filesystem can be read.
        engine::StoreOptions options;
        options.readOnly = o.action == "dump" || o.action == "get";
        std::unique_ptr<engine::Store> store = o.store.empty()
                                                   ? engine::Store::openDefault(log, options)
                                                   : engine::Store::openFile(o.store, log, options);
        const std::string name = storeName(o.store);
        if (int refused = refuseUnusableStore(*store, name, "outrider store", err)) return refused;
        // Faults the call above let through end here: status 1 for an action that only reads,
        // kUnsavedStatus for one that would have changed something.
        if (store->openFault() != engine::StoreOpenFault::None) {
            reportStoreLines(log, err);
            if (options.readOnly) {
                err << "outrider store: cannot read the store file " << name << '\n';
                return 1;
            }
            err << "outrider store: cannot write to the store file " << name << '\n';
            return kUnsavedStatus;
        }
        status = run(o, *store, out, err);
    }
    reportStoreLines(log, err);
    return status;
}

}  // namespace outrider
