/*
 * Registers the two item tables and the record type held in each. Usable and Equip are unrelated
 * structs that happen to share their leading fields, such as name, icon, model, descriptions and
 * price, so a field wanted in both has to be added and registered twice. Nothing here runs during
 * play; the tables are plain vectors that other records point into by position.
 */
#include "combat/rpg_items.h"

namespace outrider {

// A fresh entry costs 10 and has no effect, since every recovery and bonus value starts at 0. The
// icon texture and the iconSprite name are registered as two independent fields; setting one does
// not fill the other.
void ItemDataC::Usable::describe(engine::TypeInfo<Usable>& t) {
    t.name("Usable")
        .field("itemName", &Usable::itemName)
        .field("icon", &Usable::icon)
        .field("iconSprite", &Usable::iconSprite)
        .field("spriteColor", &Usable::spriteColor)
        .field("model", &Usable::model)
        .field("description", &Usable::description)
        .field("description2", &Usable::description2)
        .field("description3", &Usable::description3)
        .field("price", &Usable::price)
        .field("hpRecover", &Usable::hpRecover)
        .field("mpRecover", &Usable::mpRecover)
        .field("atkPlus", &Usable::atkPlus)
        .field("defPlus", &Usable::defPlus)
        .field("matkPlus", &Usable::matkPlus)
        .field("mdefPlus", &Usable::mdefPlus)
        .field("unusable", &Usable::unusable)
        .field("sendMsg", &Usable::sendMsg);
}

// A default entry is a weapon with attack 5, so a piece of armour needs both EquipmentType and
// attack set. whileAttack uses the enum nested in Equip, not the namespace-level whileAtk of the
// skills: the values match, but they are distinct types, each with its own name table, and must be
// kept in step by hand. statusResist is a nested Resist record, while the hidden abilities are
// flat fields.
void ItemDataC::Equip::describe(engine::TypeInfo<Equip>& t) {
    t.name("Equip")
        .field("itemName", &Equip::itemName)
        .field("icon", &Equip::icon)
        .field("iconSprite", &Equip::iconSprite)
        .field("spriteColor", &Equip::spriteColor)
        .field("model", &Equip::model)
        .field("assignAllWeapon", &Equip::assignAllWeapon)
        .field("canBlock", &Equip::canBlock)
        .field("description", &Equip::description)
        .field("description2", &Equip::description2)
        .field("description3", &Equip::description3)
        .field("price", &Equip::price)
        .field("weaponType", &Equip::weaponType)
        .field("attack", &Equip::attack)
        .field("defense", &Equip::defense)
        .field("magicAttack", &Equip::magicAttack)
        .field("magicDefense", &Equip::magicDefense)
        .field("hpBonus", &Equip::hpBonus)
        .field("mpBonus", &Equip::mpBonus)
        .field("EquipmentType", &Equip::EquipmentType)
        .field("attackPrefab", &Equip::attackPrefab)
        .field("attackCombo", &Equip::attackCombo)
        .field("idleAnimation", &Equip::idleAnimation)
        .field("runAnimation", &Equip::runAnimation)
        .field("rightAnimation", &Equip::rightAnimation)
        .field("leftAnimation", &Equip::leftAnimation)
        .field("backAnimation", &Equip::backAnimation)
        .field("jumpAnimation", &Equip::jumpAnimation)
        .field("jumpUpAnimation", &Equip::jumpUpAnimation)
        .field("blockingAnimation", &Equip::blockingAnimation)
        .field("whileAttack", &Equip::whileAttack)
        .field("attackSpeed", &Equip::attackSpeed)
        .field("attackDelay", &Equip::attackDelay)
        .field("soundEffect", &Equip::soundEffect)
        .field("statusResist", &Equip::statusResist)
        .field("canDoubleJump", &Equip::canDoubleJump)
        .field("autoGuard", &Equip::autoGuard)
        .field("drainTouch", &Equip::drainTouch)
        .field("mpReduce", &Equip::mpReduce)
        .field("requireItemId", &Equip::requireItemId);
}

// The position in each vector is the item's id within that table. Inserting an entry before index
// 2 makes an existing itemId 2 mean the new item, while the old one moves to 3; appending leaves
// the ids already in use alone.
void ItemDataC::describe(engine::TypeInfo<ItemDataC>& t) {
    t.name("ItemDataC")
        .field("usableItem", &ItemDataC::usableItem)
        .field("equipment", &ItemDataC::equipment);
}

}  // namespace outrider
