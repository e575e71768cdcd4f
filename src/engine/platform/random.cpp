/*
 * Expands one seed into four state words and steps them once per raw draw. Both ranges and value01
 * take their bits from nextU64, so an added or reordered draw changes what later callers get. An
 * empty range returns its minimum without drawing.
 */
#include "engine/platform/random.h"

namespace engine {
namespace {

uint64_t splitMix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

uint64_t rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

}  // namespace

void Random::reseed(uint64_t seed) {
    // Successive splitMix outputs differ, so even seed 0 cannot give an all-zero state, which
    // nextU64 would never leave.
    for (auto& s : state_) s = splitMix(seed);
}

uint64_t Random::nextU64() {
    const uint64_t result = rotl(state_[1] * 5, 7) * 9;
    const uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = rotl(state_[3], 45);
    return result;
}

int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened before subtracting, since INT_MAX - INT_MIN overflows int.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Rejection keeps every value equally likely.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t draw;
    do {
        draw = nextU64();
    } while (draw >= limit);
    return static_cast<int>(minInclusive + static_cast<int64_t>(draw % span));
}

double Random::value01() {
    return static_cast<double>(nextU64() >> 11) * 0x1.0p-53;
}

float Random::range(float min, float max) {
    if (max <= min) return min;
    // The divisor is 2^53 - 1, the largest 53-bit draw, so max itself can come up.
    return static_cast<float>(
        min + (max - min) * (static_cast<double>(nextU64() >> 11) / 0x1.fffffffffffffp+52));
}

}  // namespace engine
