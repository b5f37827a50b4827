#pragma once
// Seeded random source with our own generator and distributions, so a seed gives the same
// numbers on every toolchain (the standard library's distributions differ between them).
// The generator is xoshiro128**; ranges follow the engine's usual rules.
#include <array>
#include <cstdint>

namespace engine {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) { reseed(seed); }
    void reseed(std::uint64_t seed);

    std::uint32_t nextU32();
    // An integer in [min, max): the upper bound is excluded. Returns min when max <= min.
    int range(int min, int max);
    // A float in [min, max]: both ends can come up. Works with min > max too.
    float range(float min, float max);
    // A float in [0, 1], both ends included.
    float value();

private:
    std::array<std::uint32_t, 4> s_{};
};

}  // namespace engine
