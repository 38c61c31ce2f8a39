#pragma once
// The game's one shared random generator.

#include <cstdint>

namespace lr {

/// Seedable pseudo-random generator (PCG32). The shared instance is what every random draw
/// of the game uses, so re-seeding it changes the sequence seen everywhere.
class Random {
  public:
    explicit Random(uint64_t seed = 0x853c49e6748fea9bULL) { Seed(seed); }

    /// The shared generator.
    static Random& Shared();

    /// Restarts the sequence from `seed`; equal seeds give equal sequences.
    void Seed(uint64_t seed);
    /// Uniform integer in [a, b), b excluded; returns a when b <= a.
    int Range(int a, int b);
    /// Uniform float in [a, b], both ends included.
    float Range(float a, float b);
    /// Uniform float in [0, 1], both ends included.
    float Value();
    /// The next raw 32-bit value.
    uint32_t Next();

  private:
    uint64_t state_ = 0;
    uint64_t inc_ = 0;
};

}  // namespace lr
