/*
 * Enters the combat components and records into the global type registry, one add call per type in
 * a flat list. A component such as HealthBarC supplies its own name, fields and content rules
 * through its static describe, so nothing about a type is repeated here. A type new to the
 * subsystem needs its header included above and an add line of its own.
 */
#include "combat/combat_types.h"

#include "combat/combat_feedback.h"
#include "combat/hazard_areas.h"
#include "combat/health_bar_c.h"
#include "combat/player_effects.h"
#include "combat/projectiles.h"
#include "combat/props.h"
#include "combat/respawn_monster_c.h"
#include "combat/rpg_characters.h"
#include "combat/rpg_crafting.h"
#include "combat/rpg_items.h"
#include "combat/rpg_skills.h"
#include "combat/rpg_widgets.h"
#include "combat/spawn_pet_c.h"
#include "combat/spawn_player_c.h"
#include "combat/world_label.h"
#include "platform/core/type_registry.h"

namespace outrider {

void registerCombatTypes() {
    // The registry is reached through global() and not through an engine, so the function takes no
    // argument.
    [[maybe_unused]] engine::TypeRegistry& r = engine::TypeRegistry::global();
    r.add<SpawnPlayerC>();
    r.add<SpawnPetC>();
    r.add<DamageAreaC>();
    r.add<AvoidObject>();
    r.add<RespawnMonsterC>();
    r.add<IgnorePlayerCollisionC>();
    r.add<GainEXPC>();
    r.add<BulletShotC>();
    r.add<DelayBulletMove>();
    r.add<BulletSetParentC>();
    r.add<Bullet>();
    r.add<BulletChildGetDamageC>();
    r.add<AutoAddForce>();
    r.add<AutoSetRotation>();
    r.add<RotateObjectC>();
    r.add<UpDownObjectC>();
    r.add<DestroyObjectC>();
    r.add<DontDestroyOnloadC>();
    r.add<ShakeCameraC>();
    r.add<CombatFeedbackC>();
    r.add<WorldLabelC>();
    r.add<HealthBarC>();
    r.add<ItemDataC>();
    // The records nested in ItemDataC are entered by lines of their own, beside the type that
    // encloses them.
    r.add<ItemDataC::Usable>();
    r.add<ItemDataC::Equip>();
    r.add<SkillDataC>();
    r.add<SkillSetting>();
    r.add<SkillAdditionHit>();
    r.add<SkillSlot>();
    r.add<CraftingDataC>();
    r.add<CraftData>();
    r.add<Ingredients>();
    r.add<ShopBuyInfo>();
    r.add<CharacterDataC>();
    r.add<PlayerData>();
    r.add<HiddenStat>();
    r.add<Resist>();
    r.add<AttackSequence>();
    r.add<AttackHandle>();
    r.add<SkillShortCutUI>();
    r.add<CraftingButton>();
    r.add<ShopButton>();
    r.add<ConfirmationUI>();
    r.add<BoolRef>();
    r.add<IntRef>();
    r.add<StringRef>();
    r.add<GizmoVisualizer>();
}

}  // namespace outrider
