#pragma once
// Where a collider stands with the physics world: the slot of its entry there, whether it is
// waiting to go in, the order in which it first went in (contact events of a step are sorted
// by it), and how many ignored pairs name it. Kept inside the collider so that finding its
// entry costs nothing; the physics world owns every other piece of state.
#include <cstdint>

namespace engine {

struct PhysicsLink {
    static constexpr std::int32_t kOut = -1;      // not in the world
    static constexpr std::int32_t kPending = -2;  // enabled; goes in at the next step or query
    std::int32_t slot = kOut;
    std::uint32_t serial = 0;   // 0 until it first goes in
    std::uint32_t ignores = 0;  // ignored pairs that name it
};

}  // namespace engine
