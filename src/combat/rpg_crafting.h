#pragma once
// Crafting recipes and shop offers: an item is named by its table (usable or equipment) and
// its index in that table of the item database.
#include <string>
#include <vector>

#include "combat/rpg_enums.h"
#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/core/type_info.h"

namespace outrider {

// One item and how many of it.
struct Ingredients {
    int itemId = 1;
    ItType itemType = ItType::Usable;
    int quantity = 1;

    static void describe(engine::TypeInfo<Ingredients>& t);
};

// One recipe: what it takes and what it makes.
struct CraftData {
    std::string itemName;
    std::vector<Ingredients> ingredient = std::vector<Ingredients>(2);
    Ingredients gotItem;

    static void describe(engine::TypeInfo<CraftData>& t);
};

// The crafting database: three empty recipes until the scene fills them.
class CraftingDataC : public engine::Behaviour {
public:
    std::vector<CraftData> craftingData = std::vector<CraftData>(3);

    static void describe(engine::TypeInfo<CraftingDataC>& t);
};

// One item offered in a shop.
struct ShopBuyInfo {
    int itemId = 0;
    ItType itemType = ItType::Usable;

    static void describe(engine::TypeInfo<ShopBuyInfo>& t);
};

}  // namespace outrider
