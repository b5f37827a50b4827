/*
 * Registers the records that hold references to a window's widgets, and four components without
 * data. The references start empty and are exposed as fields; no code here creates, finds or
 * updates a widget.
 */
#include "combat/rpg_widgets.h"

namespace outrider {

void SkillShortCutUI::describe(engine::TypeInfo<SkillShortCutUI>& t) {
    t.name("SkillShortCutUI")
        .field("skillIcon", &SkillShortCutUI::skillIcon)
        .field("coolDownBackground", &SkillShortCutUI::coolDownBackground)
        .field("coolDownText", &SkillShortCutUI::coolDownText);
}

void CraftingButton::describe(engine::TypeInfo<CraftingButton>& t) {
    t.name("CraftingButton")
        .field("itemIcons", &CraftingButton::itemIcons)
        .field("itemNameText", &CraftingButton::itemNameText);
}

// Has the crafting button's two fields plus a price, but is a separate type, so changes to one do
// not reach the other.
void ShopButton::describe(engine::TypeInfo<ShopButton>& t) {
    t.name("ShopButton")
        .field("itemIcons", &ShopButton::itemIcons)
        .field("itemNameText", &ShopButton::itemNameText)
        .field("priceText", &ShopButton::priceText);
}

void ConfirmationUI::describe(engine::TypeInfo<ConfirmationUI>& t) {
    t.name("ConfirmationUI")
        .field("basePanel", &ConfirmationUI::basePanel)
        .field("priceText", &ConfirmationUI::priceText)
        .field("inputField", &ConfirmationUI::inputField);
}

// Only the type name is registered, as there are no fields to list. Despite their names, BoolRef,
// IntRef and StringRef hold no value.
void BoolRef::describe(engine::TypeInfo<BoolRef>& t) {
    t.name("BoolRef");
}
void IntRef::describe(engine::TypeInfo<IntRef>& t) {
    t.name("IntRef");
}
void StringRef::describe(engine::TypeInfo<StringRef>& t) {
    t.name("StringRef");
}
void GizmoVisualizer::describe(engine::TypeInfo<GizmoVisualizer>& t) {
    t.name("GizmoVisualizer");
}

}  // namespace outrider
