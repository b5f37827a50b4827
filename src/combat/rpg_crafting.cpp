/*
 * Registers the recipe and shop records, which refer to items by table and index instead of
 * holding item data themselves.
 */
#include "combat/rpg_crafting.h"

namespace outrider {

// Used both for what a recipe takes and for its gotItem, so a change here affects both sides.
void Ingredients::describe(engine::TypeInfo<Ingredients>& t) {
    t.name("Ingredients")
        .field("itemId", &Ingredients::itemId)
        .field("itemType", &Ingredients::itemType)
        .field("quantity", &Ingredients::quantity);
}

void CraftData::describe(engine::TypeInfo<CraftData>& t) {
    t.name("CraftData")
        .field("itemName", &CraftData::itemName)
        .field("ingredient", &CraftData::ingredient)
        .field("gotItem", &CraftData::gotItem);
}

void CraftingDataC::describe(engine::TypeInfo<CraftingDataC>& t) {
    t.name("CraftingDataC").field("craftingData", &CraftingDataC::craftingData);
}

// Carries no quantity, and its itemId starts at 0 where an ingredient's starts at 1.
void ShopBuyInfo::describe(engine::TypeInfo<ShopBuyInfo>& t) {
    t.name("ShopBuyInfo")
        .field("itemId", &ShopBuyInfo::itemId)
        .field("itemType", &ShopBuyInfo::itemType);
}

}  // namespace outrider
