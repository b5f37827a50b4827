#pragma once
// The item database: the usable items (potions and the like) and the equipment the
// toolkit's inventory, shop and equipment windows read. Each table starts with three empty
// entries until the scene fills them.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "combat/rpg_characters.h"
#include "platform/anim/animation_clip.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/core/type_info.h"
#include "platform/render/texture.h"

namespace outrider {

class ItemDataC : public engine::Behaviour {
public:
    // An item used up from the inventory: what it restores or adds.
    struct Usable {
        std::string itemName;
        engine::Texture icon;
        std::string iconSprite;  // the sprite asset's name
        glm::vec4 spriteColor{1.f, 1.f, 1.f, 1.f};
        engine::Ref<engine::GameObject> model;  // template
        std::string description;
        std::string description2;
        std::string description3;
        int price = 10;
        int hpRecover = 0;
        int mpRecover = 0;
        int atkPlus = 0;
        int defPlus = 0;
        int matkPlus = 0;
        int mdefPlus = 0;
        bool unusable = false;
        std::string sendMsg;  // message sent to the user on use; empty none

        static void describe(engine::TypeInfo<Usable>& t);
    };

    // A piece of equipment: its statistics and, for a weapon, how it attacks.
    struct Equip {
        // Which slot the piece goes in.
        enum class EqType : std::int32_t {
            Weapon = 0,
            Armor = 1,
            Accessory = 2,
            Headgear = 3,
            Gloves = 4,
            Boots = 5
        };
        // How the wearer moves while attacking (the same values as the skills' whileAtk).
        enum class whileAtk : std::int32_t { MeleeFwd = 0, Immobile = 1, WalkFree = 2 };

        std::string itemName;
        engine::Texture icon;
        std::string iconSprite;  // the sprite asset's name
        glm::vec4 spriteColor{1.f, 1.f, 1.f, 1.f};
        engine::Ref<engine::GameObject> model;  // template
        bool assignAllWeapon = true;
        bool canBlock = false;
        std::string description;
        std::string description2;
        std::string description3;
        int price = 10;
        int weaponType = 0;
        int attack = 5;
        int defense = 0;
        int magicAttack = 0;
        int magicDefense = 0;
        int hpBonus = 0;
        int mpBonus = 0;
        EqType EquipmentType = EqType::Weapon;
        engine::Ref<engine::GameObject> attackPrefab;  // template
        std::vector<engine::AnimationClip> attackCombo = std::vector<engine::AnimationClip>(3);
        engine::AnimationClip idleAnimation;
        engine::AnimationClip runAnimation;
        engine::AnimationClip rightAnimation;
        engine::AnimationClip leftAnimation;
        engine::AnimationClip backAnimation;
        engine::AnimationClip jumpAnimation;
        engine::AnimationClip jumpUpAnimation;
        engine::AnimationClip blockingAnimation;
        whileAtk whileAttack = whileAtk::MeleeFwd;
        float attackSpeed = 0.18f;  // seconds
        float attackDelay = 0.12f;  // seconds
        engine::AudioClip soundEffect;
        Resist statusResist;
        bool canDoubleJump = false;
        int autoGuard = 0;
        int drainTouch = 0;
        int mpReduce = 0;
        int requireItemId = 0;

        static void describe(engine::TypeInfo<Equip>& t);
    };

    std::vector<Usable> usableItem = std::vector<Usable>(3);
    std::vector<Equip> equipment = std::vector<Equip>(3);

    static void describe(engine::TypeInfo<ItemDataC>& t);
};

}  // namespace outrider

template <>
struct engine::EnumNames<outrider::ItemDataC::Equip::EqType> {
    static constexpr std::string_view names[] = {"Weapon",   "Armor",  "Accessory",
                                                 "Headgear", "Gloves", "Boots"};
};
template <>
struct engine::EnumNames<outrider::ItemDataC::Equip::whileAtk> {
    static constexpr std::string_view names[] = {"MeleeFwd", "Immobile", "WalkFree"};
};
