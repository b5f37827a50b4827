#pragma once
// The persistent store's keys and values as text rows for the developer overlay, sorted by
// key: ints as written, floats in their shortest exact form, text in quotes.
#include <string>
#include <vector>

namespace engine {
class Store;
}

namespace client {

struct StoreRow {
    std::string key;
    std::string value;
    const char* kind;  // "int", "float", "text"
};

std::vector<StoreRow> storeRows(const engine::Store& store);

}  // namespace client
