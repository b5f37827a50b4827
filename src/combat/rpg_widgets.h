#pragma once
// Records that bind the widgets of the toolkit's skill, crafting and shop windows, and the
// marker components that only tag scene objects.
#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/core/type_info.h"
#include "platform/ui/graphic.h"

namespace outrider {

// One skill on the shortcut bar.
struct SkillShortCutUI {
    engine::Ref<engine::Image> skillIcon;
    engine::Ref<engine::GameObject> coolDownBackground;
    engine::Ref<engine::Text> coolDownText;

    static void describe(engine::TypeInfo<SkillShortCutUI>& t);
};

// One recipe's button in the crafting window.
struct CraftingButton {
    engine::Ref<engine::Image> itemIcons;
    engine::Ref<engine::Text> itemNameText;

    static void describe(engine::TypeInfo<CraftingButton>& t);
};

// One offer's button in the shop window.
struct ShopButton {
    engine::Ref<engine::Image> itemIcons;
    engine::Ref<engine::Text> itemNameText;
    engine::Ref<engine::Text> priceText;

    static void describe(engine::TypeInfo<ShopButton>& t);
};

// The panel that asks how many to buy or sell. The UI has no editable text widget: the
// quantity field is the Text that shows what the player typed.
struct ConfirmationUI {
    engine::Ref<engine::GameObject> basePanel;
    engine::Ref<engine::Text> priceText;
    engine::Ref<engine::Text> inputField;

    static void describe(engine::TypeInfo<ConfirmationUI>& t);
};

// Markers: no fields and no behaviour; they tag the objects the toolkit looks for.
class BoolRef : public engine::Behaviour {
public:
    static void describe(engine::TypeInfo<BoolRef>& t);
};
class IntRef : public engine::Behaviour {
public:
    static void describe(engine::TypeInfo<IntRef>& t);
};
class StringRef : public engine::Behaviour {
public:
    static void describe(engine::TypeInfo<StringRef>& t);
};
class GizmoVisualizer : public engine::Behaviour {
public:
    static void describe(engine::TypeInfo<GizmoVisualizer>& t);
};

}  // namespace outrider
