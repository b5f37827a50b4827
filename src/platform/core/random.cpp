/*
 * Expands a 64-bit seed into four 32-bit words of state and draws integers and floats from them.
 * Every draw goes through nextU32, so the same seed and the same order of calls repeat the same
 * results.
 */
#include "platform/core/random.h"

namespace engine {
namespace {
// `k` must be 1 to 31, as a shift by 32 is undefined.
std::uint32_t rotl(std::uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}
std::uint64_t splitmix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
}  // namespace

void Random::reseed(std::uint64_t seed) {
    // Each call advances `seed`, the local copy, so the two halves differ.
    std::uint64_t a = splitmix64(seed), b = splitmix64(seed);
    s_ = {static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(a >> 32),
          static_cast<std::uint32_t>(b), static_cast<std::uint32_t>(b >> 32)};
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;  // the all-zero state never moves
}

std::uint32_t Random::nextU32() {
    const std::uint32_t result = rotl(s_[1] * 5, 7) * 9;
    const std::uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 11);
    return result;
}

// `max` is excluded, and an empty or reversed range returns `min` without using up a draw.
int Random::range(int min, int max) {
    if (max <= min) return min;
    // Lemire's unbiased bounded integer: multiply, and reject the small biased band.
    const std::uint32_t span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
    // The high half is the offset: for 10 to 15 the span is 5, and a draw of 2^31 gives 2, so 12.
    std::uint64_t m = std::uint64_t{nextU32()} * span;
    std::uint32_t low = static_cast<std::uint32_t>(m);
    if (low < span) {
        // For a span of 5 this is 1, so only a low half of 0 is redrawn.
        const std::uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            m = std::uint64_t{nextU32()} * span;
            low = static_cast<std::uint32_t>(m);
        }
    }
    return static_cast<int>(min + static_cast<std::int64_t>(m >> 32));
}

float Random::value() {
    // 24 random bits over 2^24 - 1 steps: 0 and 1 are both reachable, evenly spaced between.
    return static_cast<float>(nextU32() >> 8) / static_cast<float>((1u << 24) - 1);
}

float Random::range(float min, float max) {
    return min + (max - min) * value();
}

}  // namespace engine
