/*
 * Turns each store entry into a display row, in the order entries() yields them. Visiting the
 * value picks the overload for its type, which supplies the text and the kind.
 */
#include "client/overlay/store_rows.h"

#include "platform/core/number_text.h"
#include "platform/store/store.h"

namespace client {
namespace {

struct Text {
    StoreRow operator()(int v) const { return {{}, std::to_string(v), "int"}; }
    StoreRow operator()(float v) const { return {{}, engine::shortNumber(v), "float"}; }
    StoreRow operator()(const std::string& v) const { return {{}, "\"" + v + "\"", "text"}; }
};

}  // namespace

std::vector<StoreRow> storeRows(const engine::Store& store) {
    std::vector<StoreRow> rows;
    for (const auto& [key, value] : store.entries()) {
        // The visitor sees only the value, so the key is filled in afterwards.
        StoreRow row = std::visit(Text{}, value);
        row.key = key;
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace client
