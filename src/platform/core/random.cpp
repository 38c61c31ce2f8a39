/*
 * Generates pseudo-random numbers by stepping a 64-bit linear congruential state and scrambling
 * its previous value into 32 bits; integer and float draws both consume this one sequence.
 */
#include "platform/core/random.h"

namespace lr {

Random& Random::Shared() {
    static Random shared;
    return shared;
}

void Random::Seed(uint64_t seed) {
    state_ = 0;
    // The increment must be odd for the state to pass through all 2^64 values before repeating.
    inc_ = (seed << 1u) | 1u;
    Next();
    state_ += seed;
    Next();
}

uint32_t Random::Next() {
    uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int Random::Range(int a, int b) {
    // The upper end is excluded: Range(0, 3) gives 0, 1 or 2. An empty span returns a without
    // drawing.
    if (b <= a) return a;
    auto span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
    // Rejection sampling keeps every value equally likely.
    uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
    uint64_t r;
    do {
        r = Next();
    } while (r >= limit);
    return static_cast<int>(a + static_cast<int64_t>(r % span));
}

float Random::Value() {
    // 2^24 + 1 equally likely steps, so both 0 and 1 can come out.
    constexpr uint32_t kSteps = 1u << 24;
    uint32_t r;
    do {
        r = Next() >> 7;  // 25 bits
    } while (r > kSteps);
    return static_cast<float>(r) / static_cast<float>(kSteps);
}

float Random::Range(float a, float b) {
    return a + (b - a) * Value();
}

}  // namespace lr
