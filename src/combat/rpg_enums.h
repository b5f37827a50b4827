#pragma once
// The role-playing records' enumerations that stand on their own (the equipment's own kinds
// live inside ItemDataC::Equip). Scenes give a value by its name or its number.
#include <cstdint>
#include <string_view>

#include "platform/core/field_codec.h"

namespace outrider {

// How a character moves while its attack or skill plays.
enum class whileAtk : std::int32_t { MeleeFwd = 0, Immobile = 1, WalkFree = 2 };

// Where a skill's effect is spawned.
enum class BSpawnType : std::int32_t { FromPlayer = 0, AtMouse = 1 };

// Which item table an item id refers to.
enum class ItType : std::int32_t { Usable = 0, Equipment = 1 };

}  // namespace outrider

template <>
struct engine::EnumNames<outrider::whileAtk> {
    static constexpr std::string_view names[] = {"MeleeFwd", "Immobile", "WalkFree"};
};
template <>
struct engine::EnumNames<outrider::BSpawnType> {
    static constexpr std::string_view names[] = {"FromPlayer", "AtMouse"};
};
template <>
struct engine::EnumNames<outrider::ItType> {
    static constexpr std::string_view names[] = {"Usable", "Equipment"};
};
